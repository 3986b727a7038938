/*
 * Switches between two scene backgrounds; a reference that is unset is skipped.
 */
#include "game/tower/BgRefs.h"

#include "engine/core/GameObject.h"

void BgRefs::ShowEvent(bool isEvent) {
    if (rf::GameObject* normal = GameBG.Get()) normal->SetActive(!isEvent);
    if (rf::GameObject* event = EventGameBG.Get()) event->SetActive(isEvent);
}
