#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/tower/GamePlatformItemType.h"

// An item on a layer (coin, breakable tile, pickup, obstacle). It reports every touch by
// the ball, solid contact or trigger entry alike; its layer decides what counts.
class GamePlatformItemView : public rf::Component {
public:
    GamePlatformItemType Type = GamePlatformItemType::Breakable;
    // Objects shown in place of the item while its kind is locked.
    std::vector<rf::Ref<rf::GameObject>> Versus;
    // Raised with the item on each touch.
    rf::Event<GamePlatformItemView&> OnItemHitted;

    // Shows (true) or hides every object of `Versus`.
    void SetVersus(bool toggle);
    // Raises `OnItemHitted`; the physics events call it, so may tests.
    void Hit() { OnItemHitted.Raise(*this); }

    void OnCollisionEnter(const rf::Collision&) override { Hit(); }
    void OnTriggerEnter(rf::Collider&) override { Hit(); }
};
