#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace rf {

// How one voice sounds; may change while it plays.
struct VoiceSettings {
    float volume = 1.0f;  // linear gain, clamped to [0, 1]
    float pitch = 1.0f;   // playback speed (2 = an octave up and half as long), clamped to [0, 8]
    bool loop = false;
    bool mute = false;  // silent, but keeps its place
};

// Our software mixer: sums voices with their volume and pitch (linear interpolation
// between samples) into an interleaved float buffer, then passes the sum through a soft
// knee so that any number of loud voices stays inside [-1, 1] without wrapping or a hard
// edge. It runs on the main thread; the audio system calls Mix as the device asks.
class Mixer {
public:
    using VoiceId = uint32_t;  // 0 is never a voice
    // The level up to which the output is the plain sum; above it the knee bends softly.
    static constexpr float kKnee = 0.75f;

    explicit Mixer(int sampleRate = 44100, int channels = 2, int maxVoices = 64);

    int sampleRate() const { return m_SampleRate; }
    int channels() const { return m_Channels; }

    // Starts a voice `startSeconds` into the clip. When all voices are busy the oldest one
    // gives way. Returns 0 for a missing or empty clip.
    VoiceId Play(AudioClipPtr clip, const VoiceSettings& settings, double startSeconds = 0.0);
    void Stop(VoiceId id);
    void StopAll() { m_Voices.clear(); }
    // Changes a playing voice; unknown or finished ids are ignored.
    void Set(VoiceId id, const VoiceSettings& settings);
    bool IsPlaying(VoiceId id) const;
    // Seconds into the clip of a playing voice, or 0.
    double TimeOf(VoiceId id) const;
    int voiceCount() const { return static_cast<int>(m_Voices.size()); }

    // Mixes `frames` frames into `out` (frames × channels floats, overwritten), scaled by
    // `masterVolume`, and advances every voice; finished voices are dropped.
    void Mix(float* out, int frames, float masterVolume = 1.0f);

    // The output curve: the identity up to kKnee, then a smooth shoulder that approaches 1.
    static float SoftClip(float x);

private:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        VoiceSettings settings;
        double position;  // in clip frames
    };
    // Adds one voice into m_Sum; returns false when it reached its end.
    bool MixVoice(Voice& v, int frames, float gain);

    int m_SampleRate;
    int m_Channels;
    int m_MaxVoices;
    VoiceId m_NextId = 1;
    std::vector<Voice> m_Voices;
    std::vector<float> m_Sum;
};

}  // namespace rf
