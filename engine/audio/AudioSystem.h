#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rf {

enum class AudioBackend {
    Null,    // silent; voices still keep time (headless runs, tests)
    Device,  // the sound card through SDL2; falls back to Null with a log line
};

// The engine's sound output: the mixer, the device it feeds and the clip cache. It lives
// on an object of the persistent scene, so it lasts as long as the engine. Once a frame,
// at the render point, it tops the device up with mixed sound scaled by
// AudioListener::volume.
class AudioSystem : public Component {
public:
    static constexpr int kDefaultRate = 44100;

    // The running engine's audio system; made on first use with a silent device.
    static AudioSystem& Get();
    // The running engine's audio system if one exists (never makes one).
    static AudioSystem* Find();
    // Makes or re-opens the audio system with a backend. A device that does not open logs
    // one line and leaves the system silent; play goes on.
    static AudioSystem& Open(AudioBackend backend);

    Mixer& mixer() { return *m_Mixer; }
    AudioDevice& device() { return *m_Device; }

    // The shipped clip at `relativePath`, decoded at the mixer's rate and cached; nullptr
    // (logged) when it cannot be read.
    AudioClipPtr LoadClip(const std::string& relativePath);

    // Mixes what the device wants after a frame of `realDeltaSeconds` and hands it over.
    void Pump(float realDeltaSeconds);

protected:
    // Hooks the pump into the frame.
    void Awake() override;
    // Unhooks the pump and stops every voice.
    void OnDestroy() override;

private:
    void UseDevice(std::unique_ptr<AudioDevice> device);

    static inline Ref<AudioSystem> s_Instance;
    std::unique_ptr<AudioDevice> m_Device;
    std::unique_ptr<Mixer> m_Mixer;
    std::map<std::string, AudioClipPtr> m_Clips;
    std::vector<float> m_Buffer;
    int m_Hook = -1;
};

}  // namespace rf
