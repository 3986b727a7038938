#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

// The boxer's glove: it waits `PunchWait` seconds with its collider off, punches out to
// (0.5, 0, 0) over one second (OutElastic) with the collider on, comes back over half a
// second, and starts again.
class PuncherAnchor : public rf::Component {
public:
    rf::Ref<rf::GameObject> Glove;
    // The glove's collider, switched off while it rests.
    rf::Ref<rf::Collider> Collider;
    float PunchWait = 1.0f;
    // Progress of the wait, 0 to 1.
    float elapsed = 0.0f;

protected:
    // Puts the glove home and starts the cycle.
    void OnFirstEnable() override;

private:
    rf::Routine Cycle();
};
