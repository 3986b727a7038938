#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace rf {

// A sound player on an object: one clip played, stopped and looped, plus fire-and-forget
// one-shots. Volume, pitch and mute changes reach the playing sound the next frame.
// Disabling or destroying it silences everything it started.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;  // [0, 1]
    float pitch = 1.0f;   // playback speed, [0, 8]
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    // Sets `clip` to a shipped sound ("sounds/splash.wav"), decoded once and cached.
    void SetClip(const std::string& relativePath);
    // Plays `clip` from its start (restarting it when already playing).
    void Play();
    // Stops `clip`; one-shots play on.
    void Stop();
    // Plays another clip once over whatever is playing, at volume × volumeScale.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    // `clip` or a one-shot of this source is sounding.
    bool isPlaying() const;
    // Seconds into `clip` while it plays, else 0.
    float time() const;

protected:
    // Plays `clip` when playOnAwake.
    void Awake() override;
    // Hands changed settings to the playing voices.
    void Update() override;
    void OnDisable() override;

private:
    struct OneShot {
        Mixer::VoiceId id;
        float scale;
    };
    VoiceSettings Settings(float scale, bool looping) const;
    Mixer* ExistingMixer() const;

    Mixer::VoiceId m_Voice = 0;
    std::vector<OneShot> m_OneShots;
};

}  // namespace rf
