#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>

namespace rf {

namespace {
// Queue depth kept ahead of the speaker, in frames of the game loop.
constexpr float kLatencyFrames = 3.0f;
constexpr float kNominalFrame = 1.0f / 60.0f;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;  // the queue API: we push from the main thread
    SDL_AudioSpec have{};
    // Stereo float is fixed (SDL converts for surround or integer outputs); the rate may
    // follow the device, and the mixer runs at whatever rate it got.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->m_Device = id;
    device->m_Rate = have.freq;
    device->m_Channels = have.channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->m_Driver = driver ? driver : "unknown";
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (m_Device != 0) {
        SDL_CloseAudioDevice(m_Device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudioDevice::QueuedFrames() const {
    return static_cast<int>(SDL_GetQueuedAudioSize(m_Device) / (sizeof(float) * static_cast<unsigned>(m_Channels)));
}

int SdlAudioDevice::FramesWanted(float realDeltaSeconds) {
    // Keep about three game frames queued: enough to ride out one slow frame, short
    // enough that a bounce is heard with its splash.
    const float frame = std::clamp(realDeltaSeconds, kNominalFrame, 4.0f * kNominalFrame);
    const int target = static_cast<int>(kLatencyFrames * frame * static_cast<float>(m_Rate));
    return std::max(0, target - QueuedFrames());
}

void SdlAudioDevice::Submit(const float* samples, int frames) {
    if (frames <= 0) return;
    SDL_QueueAudio(m_Device, samples, static_cast<Uint32>(frames) * sizeof(float) * static_cast<Uint32>(m_Channels));
}

}  // namespace rf
