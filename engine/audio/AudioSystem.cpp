#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace rf {

namespace {
// More than this many frames in one pump means the game stalled: mix no more than the
// device can hold rather than catching up on sound nobody hears.
constexpr int kMaxFramesPerPump = 8192;
}  // namespace

AudioSystem* AudioSystem::Find() {
    AudioSystem* s = s_Instance.Get();
    // A system from an engine that is no longer the running one does not count.
    if (s && &s->engine() != Engine::Current()) return nullptr;
    return s;
}

AudioSystem& AudioSystem::Get() {
    if (AudioSystem* s = Find()) return *s;
    Engine* engine = Engine::Current();
    GameObject* host = engine->scenes().persistentScene().CreateObject("AudioSystem");
    AudioSystem* s = host->AddComponent<AudioSystem>();
    // Inside a scene build Awake waits for the build to end; the mixer is needed now.
    if (!s->m_Device) s->UseDevice(std::make_unique<NullAudioDevice>(kDefaultRate, 2));
    s_Instance = s;
    return *s;
}

AudioSystem& AudioSystem::Open(AudioBackend backend) {
    AudioSystem& s = Get();
    if (backend == AudioBackend::Device) {
        std::string error;
        if (std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(kDefaultRate, error)) {
            Debug::Log("[AudioSystem:Open] sound on " + device->name() + " at " + std::to_string(device->sampleRate()) +
                       " Hz");
            s.UseDevice(std::move(device));
            return s;
        }
        Debug::LogWarning("[AudioSystem:Open] no audio device (" + error +
                          "); playing silently. Set SDL_AUDIODRIVER (for example to dummy) or run with --headless");
    }
    s.UseDevice(std::make_unique<NullAudioDevice>(kDefaultRate, 2));
    return s;
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
    const bool sameFormat =
        m_Mixer && m_Mixer->sampleRate() == device->sampleRate() && m_Mixer->channels() == device->channels();
    m_Device = std::move(device);
    if (!sameFormat) {
        // Voices and cached clips are tied to the old rate; clips reload at the new one.
        m_Mixer = std::make_unique<Mixer>(m_Device->sampleRate(), m_Device->channels());
        m_Clips.clear();
    }
}

void AudioSystem::Awake() {
    if (!m_Device) UseDevice(std::make_unique<NullAudioDevice>(kDefaultRate, 2));
    m_Hook = engine().AddHook(FramePhase::Render, [this](float dt) { Pump(dt); });
}

void AudioSystem::OnDestroy() {
    if (m_Hook >= 0) engine().RemoveHook(m_Hook);
    m_Hook = -1;
    if (m_Mixer) m_Mixer->StopAll();
}

AudioClipPtr AudioSystem::LoadClip(const std::string& relativePath) {
    if (auto it = m_Clips.find(relativePath); it != m_Clips.end()) return it->second;
    AudioClipPtr clip = AudioClip::Load(relativePath, m_Mixer->sampleRate());
    // Failures are cached too, so a missing file is reported once, not every play.
    m_Clips[relativePath] = clip;
    return clip;
}

void AudioSystem::Pump(float realDeltaSeconds) {
    int frames = std::min(m_Device->FramesWanted(realDeltaSeconds), kMaxFramesPerPump);
    if (frames <= 0) return;
    m_Buffer.resize(static_cast<size_t>(frames) * static_cast<size_t>(m_Mixer->channels()));
    if (AudioListener::pause) {
        std::fill(m_Buffer.begin(), m_Buffer.end(), 0.0f);
    } else {
        m_Mixer->Mix(m_Buffer.data(), frames, AudioListener::volume);
    }
    m_Device->Submit(m_Buffer.data(), frames);
}

}  // namespace rf
