/*
 * Checks AudioSource from the game's side: playing, looping, one-shots, pausing, clip loading and
 * the choice of output device. Sources start voices in the shared AudioSystem, and running engine
 * frames moves those voices along, so durations are counted in frames and not in real time.
 * AudioListener's volume and pause are static and apply to all sources.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

class AudioSourceTest : public rftest::EngineFixture {
protected:
    // Both listener settings are static; a test that stops half-way must not leave the next one
    // muted or paused.
    void TearDown() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        EngineFixture::TearDown();
    }
    // 0.1 s at 44.1 kHz: exactly six 1/60 s frames of the silent device.
    static AudioClipPtr TenthOfASecond() {
        return AudioClip::FromSamples("tick", std::vector<float>(4410, 0.25f), 1, 44100);
    }
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOnTheSilentDevice) {
    auto* source = Make("Sound")->AddComponent<AudioSource>();
    source->clip = TenthOfASecond();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(AudioSystem::Get().device().name(), "null");
    Frames(5);
    EXPECT_TRUE(source->isPlaying());
    // One frame at 60 per second takes 44100 / 60 = 735 samples. Five make 3675, and the sixth
    // reaches the clip's 4410.
    EXPECT_NEAR(source->time(), 5 * 735 / 44100.0, 1e-4);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // Five times the clip's length, so without looping it would have ended long ago.
    Frames(30);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SettingsReachThePlayingVoice) {
    auto* source = Make("Sound")->AddComponent<AudioSource>();
    source->clip = TenthOfASecond();
    source->Play();
    source->pitch = 2.0f;  // takes effect at the next update: 5 frames of 735 at double speed
    // At double speed three frames use 3 × 735 × 2 = 4410 samples, just the clip's length.
    Frames(3);
    EXPECT_FALSE(source->isPlaying());

    // Master volume and muting silence, but time runs on.
    AudioListener::volume = 0.0f;
    source->pitch = 1.0f;
    source->mute = true;
    source->Play();
    Frames(6);
    EXPECT_FALSE(source->isPlaying());

    // Paused, voices hold their place.
    AudioListener::pause = true;
    // Started while paused, the voice counts as playing but stays at 0, so it needs all six frames
    // once the pause is lifted.
    source->Play();
    Frames(20);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    AudioListener::pause = false;
    Frames(6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndDisablingSilencesEverything) {
    auto* source = Make("Sound")->AddComponent<AudioSource>();
    source->clip = TenthOfASecond();
    source->PlayOneShot(TenthOfASecond(), 0.5f);
    source->PlayOneShot(TenthOfASecond(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // One-shots take a voice each instead of replacing one another.
    EXPECT_EQ(AudioSystem::Get().mixer().voiceCount(), 2);
    source->Play();
    source->Stop();
    EXPECT_TRUE(source->isPlaying());  // Stop leaves one-shots alone
    source->gameObject().SetActive(false);
    // Unlike Stop, deactivating the object ends the one-shots too.
    EXPECT_EQ(AudioSystem::Get().mixer().voiceCount(), 0);

    LogCapture log;
    // On an inactive object Play only warns.
    source->Play();
    EXPECT_EQ(log.Count("[AudioSource:Play]", LogLevel::Warning), 1);
    source->gameObject().SetActive(true);
    source->clip = nullptr;
    source->Play();
    EXPECT_EQ(log.Count("has no clip", LogLevel::Warning), 1);
}

TEST_F(AudioSourceTest, ShippedClipsLoadOnceAndBadPathsAreRefused) {
    auto* source = Make("Sound")->AddComponent<AudioSource>();
    source->SetClip("sounds/click.wav");
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "click");
    EXPECT_EQ(source->clip->frequency(), AudioSystem::Get().mixer().sampleRate());
    // The second request returns the same clip, not a fresh copy.
    EXPECT_EQ(AudioSystem::Get().LoadClip("sounds/click.wav"), source->clip);

    LogCapture log;
    EXPECT_FALSE(AudioSystem::Get().LoadClip("sounds/missing.wav"));
    EXPECT_FALSE(AudioSystem::Get().LoadClip("sounds/missing.wav"));
    // Two failed loads log one error, so a missing sound requested again and again does not flood
    // the log.
    EXPECT_EQ(log.Count("cannot read", LogLevel::Error), 1);
    EXPECT_FALSE(AudioSystem::Get().LoadClip("../CMakeLists.txt"));
    EXPECT_FALSE(AudioSystem::Get().LoadClip("/etc/passwd"));
    EXPECT_EQ(log.Count("not a path inside the assets folder", LogLevel::Error), 2);
}

TEST_F(AudioSourceTest, SdlDummyDriverOpensAndAMissingDeviceFallsBackToSilence) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied now, because the later setenv calls may invalidate the text that getenv pointed to.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The reference is used again after the second Open, which relies on Open working on the same
    // AudioSystem object.
    AudioSystem& system = AudioSystem::Open(AudioBackend::Device);
    EXPECT_EQ(system.device().name(), "sdl:dummy");
    auto* source = Make("Sound")->AddComponent<AudioSource>();
    source->clip = TenthOfASecond();
    source->Play();
    Frames(3);  // tops the queue up without a callback thread

    LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem::Open(AudioBackend::Device);
    EXPECT_EQ(system.device().name(), "null");
    EXPECT_EQ(log.Count("[AudioSystem:Open] no audio device", LogLevel::Warning), 1);
    // A source made before the switch must still play to its end on the silent device.
    source->Play();
    Frames(6);
    EXPECT_FALSE(source->isPlaying());
    // The variable belongs to the whole process. If it was unset it is removed again, since an
    // empty value is not the same as none.
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

TEST_F(AudioSourceTest, TheAudioSystemEndsWithItsEngine) {
    auto* source = Make("Sound")->AddComponent<AudioSource>();
    source->clip = TenthOfASecond();
    source->Play();
    EXPECT_EQ(&AudioSystem::Get(), AudioSystem::Find());
    // The old engine is gone before the new one is built, so the two never overlap.
    engine.reset();
    rf::EngineOptions options;
    engine = std::make_unique<rf::Engine>(options);
    // A new engine has no audio system of its own accord, and Find reports that with null. The
    // fixture's TearDown also finds an engine in place.
    EXPECT_EQ(AudioSystem::Find(), nullptr);
}

}  // namespace
