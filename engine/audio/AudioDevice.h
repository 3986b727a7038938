#pragma once
#include <string>

namespace rf {

// Where mixed sound goes. The audio system asks once a frame how many frames the device
// wants and hands it that many; nothing runs on another thread.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // "sdl", "null": for logs and tests.
    virtual std::string name() const = 0;
    // Frames to mix now, after a frame that lasted `realDeltaSeconds`.
    virtual int FramesWanted(float realDeltaSeconds) = 0;
    // Takes `frames` interleaved frames.
    virtual void Submit(const float* samples, int frames) = 0;
};

}  // namespace rf
