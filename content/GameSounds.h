#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace rf {
class AudioSource;
}

namespace content {

// The scene's interface sounds: the win jingle when a level is passed and a click on
// every button of the screens. The ball plays its own sounds.
class GameSounds : public rf::Component {
public:
    rf::Ref<rf::AudioSource> win, click;

protected:
    // When first enabled: listens to the phase machine and to every button in the scene.
    void OnFirstEnable() override;

private:
    std::vector<rf::Subscription> m_Subs;
};

}  // namespace content
