#pragma once
#include "engine/audio/AudioDevice.h"

namespace rf {

// A device that listens in silence: it takes as many frames as real time passes, so
// voices start, play and end on time when headless or when no sound card opens.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = 44100, int channels = 2) : m_Rate(sampleRate), m_Channels(channels) {}
    int sampleRate() const override { return m_Rate; }
    int channels() const override { return m_Channels; }
    std::string name() const override { return "null"; }
    int FramesWanted(float realDeltaSeconds) override;
    void Submit(const float*, int) override {}

private:
    int m_Rate;
    int m_Channels;
    double m_Owed = 0.0;  // fractions of a frame carried to the next call
};

}  // namespace rf
