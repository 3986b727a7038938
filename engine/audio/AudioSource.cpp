/*
 * Connects a scene component to voices in the shared mixer, holding only voice ids and never the
 * voices themselves. Play and PlayOneShot start voices, Update pushes the current public fields to
 * them each time it runs and forgets ids that have finished, and OnDisable stops them all.
 * Starting a sound creates the audio system if needed, while stopping and querying only use one
 * that already exists.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace rf {

VoiceSettings AudioSource::Settings(float scale, bool looping) const {
    VoiceSettings s;
    s.volume = volume * scale;
    s.pitch = pitch;
    s.loop = looping;
    s.mute = mute;
    return s;
}

Mixer* AudioSource::ExistingMixer() const {
    AudioSystem* system = AudioSystem::Find();
    return system ? &system->mixer() : nullptr;
}

void AudioSource::SetClip(const std::string& relativePath) {
    clip = AudioSystem::Get().LoadClip(relativePath);
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[AudioSource:Play] '" + gameObject().name() +
                          "' is disabled or inactive; enable it before playing");
        return;
    }
    if (!clip) {
        Debug::LogWarning("[AudioSource:Play] '" + gameObject().name() +
                          "' has no clip; set clip or call SetClip first");
        return;
    }
    Mixer& mixer = AudioSystem::Get().mixer();
    // Stopping the old voice first keeps a restart from layering over itself. An id of 0 matches
    // no voice, so the first play needs no special case.
    mixer.Stop(m_Voice);
    m_Voice = mixer.Play(clip, Settings(1.0f, loop));
}

void AudioSource::Stop() {
    if (Mixer* mixer = ExistingMixer()) mixer->Stop(m_Voice);
    m_Voice = 0;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    Mixer& mixer = AudioSystem::Get().mixer();
    // Drops finished ids here as well, so many shots between two updates do not pile up.
    std::erase_if(m_OneShots, [&](const OneShot& s) { return !mixer.IsPlaying(s.id); });
    const float scale = std::max(0.0f, volumeScale);
    // The scale is stored beside the id so that Update can recompute the volume later: volume 0.8
    // with scale 0.5 gives 0.4, and changing volume to 0.4 then gives 0.2.
    m_OneShots.push_back({mixer.Play(std::move(oneShot), Settings(scale, false)), scale});
}

bool AudioSource::isPlaying() const {
    const Mixer* mixer = ExistingMixer();
    if (!mixer) return false;
    if (mixer->IsPlaying(m_Voice)) return true;
    return std::any_of(m_OneShots.begin(), m_OneShots.end(), [&](const OneShot& s) { return mixer->IsPlaying(s.id); });
}

float AudioSource::time() const {
    const Mixer* mixer = ExistingMixer();
    return mixer ? static_cast<float>(mixer->TimeOf(m_Voice)) : 0.0f;
}

void AudioSource::Update() {
    if (m_Voice == 0 && m_OneShots.empty()) return;
    Mixer* mixer = ExistingMixer();
    if (!mixer) return;
    if (m_Voice != 0) {
        if (mixer->IsPlaying(m_Voice)) {
            mixer->Set(m_Voice, Settings(1.0f, loop));
        } else {
            // The clip ran out or its voice was displaced by a newer one; clearing the id lets the
            // early return above apply again.
            m_Voice = 0;
        }
    }
    std::erase_if(m_OneShots, [&](const OneShot& s) { return !mixer->IsPlaying(s.id); });
    for (const OneShot& s : m_OneShots) mixer->Set(s.id, Settings(s.scale, false));
}

void AudioSource::OnDisable() {
    if (Mixer* mixer = ExistingMixer()) {
        mixer->Stop(m_Voice);
        for (const OneShot& s : m_OneShots) mixer->Stop(s.id);
    }
    m_Voice = 0;
    m_OneShots.clear();
}

}  // namespace rf
