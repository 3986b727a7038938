/*
 * Hands this layer's own object to the shared falling-apart routine and runs it here.
 */
#include "game/tower/SwitchPlatformView.h"

#include "engine/core/GameObject.h"
#include "game/tower/LayerBreak.h"
#include "game/tower/mc.h"

void SwitchPlatformView::Break() {
    StartRoutine(destroyLayerRoutine(rf::Ref<rf::GameObject>(&gameObject()), mc::GravityY()));
}
