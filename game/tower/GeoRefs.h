#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rf {
class GameObject;
}

// The scene's normal and event (bonus round) geometry around the tower; the bonus round
// hides the first and shows the second.
class GeoRefs : public rf::Component {
public:
    rf::Ref<rf::GameObject> GameGeo;
    rf::Ref<rf::GameObject> EventGameGeo;

    // Shows the event geometry instead of the normal one, or back.
    void ShowEvent(bool isEvent);
};
