/*
 * Toggles two geometry roots in opposition, one shown while the other hides; empty references are
 * skipped.
 */
#include "game/tower/GeoRefs.h"

#include "engine/core/GameObject.h"

void GeoRefs::ShowEvent(bool isEvent) {
    if (rf::GameObject* normal = GameGeo.Get()) normal->SetActive(!isEvent);
    if (rf::GameObject* event = EventGameGeo.Get()) event->SetActive(isEvent);
}
