#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "game/screens/UI.h"
#include "tests/support/GameFixture.h"

namespace {

class UITest : public rftest::GameFixture {
protected:
    void TearDown() override {
        rf::AudioListener::volume = 1.0f;
        GameFixture::TearDown();
    }
};

// The saved switch sets the master volume when the scene starts: absent or 1 is on,
// anything else off.
TEST_F(UITest, TheSavedSoundSwitchSetsTheMasterVolume) {
    struct Case {
        int stored;  // -1: no key
        float volume;
    };
    for (const Case c : {Case{-1, 1.0f}, Case{1, 1.0f}, Case{0, 0.0f}, Case{5, 0.0f}}) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        rf::AudioListener::volume = 0.5f;
        if (c.stored >= 0) store().SetInt("soundsOn", c.stored);
        Start();
        EXPECT_EQ(rf::AudioListener::volume, c.volume);
    }
}

// The switch flips: from absent to off, then on, then off; the key follows.
TEST_F(UITest, TheSoundSwitchFlipsAndIsSaved) {
    Start();
    UI* ui = UI::Instance();
    ASSERT_NE(ui, nullptr);
    for (const int expected : {0, 1, 0}) {
        ui->SoundsClicked();
        EXPECT_EQ(store().GetInt("soundsOn", -1), expected);
        EXPECT_EQ(rf::AudioListener::volume, expected ? 1.0f : 0.0f);
    }
}

}  // namespace
