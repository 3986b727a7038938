#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace rf {

// The sound card through SDL2's queue: each frame the audio system tops the queue up to
// about three frames of sound, so there is no callback thread. Honors SDL_AUDIODRIVER
// (`dummy` opens a device that plays nowhere).
class SdlAudioDevice final : public AudioDevice {
public:
    // Opens the default output (float samples, stereo preferred, `sampleRate` preferred);
    // nullptr and a reason in `error` when none opens.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sampleRate() const override { return m_Rate; }
    int channels() const override { return m_Channels; }
    std::string name() const override { return "sdl:" + m_Driver; }
    int FramesWanted(float realDeltaSeconds) override;
    void Submit(const float* samples, int frames) override;
    // Frames waiting in SDL's queue.
    int QueuedFrames() const;

private:
    SdlAudioDevice() = default;
    uint32_t m_Device = 0;
    int m_Rate = 44100;
    int m_Channels = 2;
    std::string m_Driver;
};

}  // namespace rf
