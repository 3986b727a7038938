/*
 * Breaks the linked layer, then hides the button, skipping whichever reference is empty.
 */
#include "game/tower/SwitchLayerTrigger.h"

#include "engine/core/GameObject.h"

void SwitchLayerTrigger::Press() {
    if (SwitchPlatformView* p = Platform.Get()) p->Break();
    if (rf::GameObject* b = Button.Get()) b->SetActive(false);
}
