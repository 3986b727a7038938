#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rf {
class GameObject;
}

// The scene's normal and event (bonus round) backgrounds; the bonus round hides the first
// and shows the second.
class BgRefs : public rf::Component {
public:
    rf::Ref<rf::GameObject> GameBG;
    rf::Ref<rf::GameObject> EventGameBG;

    // Shows the event background instead of the normal one, or back.
    void ShowEvent(bool isEvent);
};
