#pragma once
#include "engine/core/Component.h"

namespace rf {

// The ears of the scene, and the master controls of all sound.
class AudioListener : public Component {
public:
    // Master volume in [0, 1] applied to everything the mixer plays (the sound setting
    // sets it to 1 or 0). Static: it outlives scenes.
    static inline float volume = 1.0f;
    // While true the mixer is silent and voices hold their place.
    static inline bool pause = false;
};

}  // namespace rf
