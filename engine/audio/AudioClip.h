#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

// A decoded sound: float samples in [-1, 1], interleaved by channel (1 or 2), at
// `frequency` frames per second. Immutable once made; voices share it.
class AudioClip {
public:
    // What parsing a WAV file gives: a clip, or nullptr and a message that names the fault.
    struct ParseResult {
        std::shared_ptr<AudioClip> clip;
        std::string error;
    };

    // Decodes a RIFF/WAVE file (PCM 8, 16, 24 or 32-bit, or 32-bit float; mono or stereo;
    // any rate) and converts it to `targetRate` (0 keeps the file's rate). Truncated files,
    // bad headers and unsupported formats fail with a message.
    static ParseResult ParseWav(std::string_view bytes, int targetRate, std::string name);
    // Reads a shipped file ("sounds/splash.wav") through Resources and decodes it; logs the
    // fault and returns nullptr when it cannot.
    static std::shared_ptr<AudioClip> Load(const std::string& relativePath, int targetRate);
    // A clip from samples made in code (interleaved when stereo).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency);

    const std::string& name() const { return m_Name; }
    int channels() const { return m_Channels; }
    int frequency() const { return m_Frequency; }
    // Frames (one sample per channel).
    int samples() const { return m_Frames; }
    float length() const {
        return m_Frequency > 0 ? static_cast<float>(m_Frames) / static_cast<float>(m_Frequency) : 0.0f;
    }
    const std::vector<float>& data() const { return m_Data; }

    // Linear resampling of interleaved samples from one rate to another.
    static std::vector<float> Resample(const std::vector<float>& in, int channels, int fromRate, int toRate);

private:
    std::string m_Name;
    std::vector<float> m_Data;
    int m_Channels = 1;
    int m_Frequency = 44100;
    int m_Frames = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rf
