/*
 * Feeds hand-made SDL events to the input source and checks the engine events that come out of
 * Poll. SDL measures from the top left, the mouse in window units and fingers in fractions of the
 * window, while the engine wants pixels from the bottom left. The fixture's window has two pixels
 * per unit, so a mix-up of units or a missing flip of Y shows in the expected positions.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/SdlInputSource.h"

using namespace rf;

namespace {

// SDL events made by hand: the translation needs no SDL_Init and no window.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the type may be filled: motion for
    // moves, button for presses and releases.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// x and y run from 0 to 1 across the window, as SDL gives them for touches. The id tells fingers
// apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A high-DPI window: 540 x 960 window units, 1080 x 1920 pixels.
        source.SetWindowSize(540, 960, 1080, 1920);
        // Empties the queue after the size is set, so that the tests count only the events they
        // send themselves.
        Poll();
    }
    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> out;
        source.Poll(out);
        return out;
    }
    SdlInputSource source;
};

TEST_F(SdlInputSourceTest, TheMouseBecomesThePointerInPixelsFromTheBottomLeft) {
    source.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    source.Handle(Mouse(SDL_MOUSEMOTION, 100, 960));
    source.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 960));
    const auto events = Poll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    // Window point (10, 20) is pixel (20, 40) from the top, which is 1920 - 40 = 1880 from the
    // bottom.
    EXPECT_EQ(events[0].position, glm::vec2(20, 1920 - 40));
    EXPECT_EQ(events[1].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(events[1].position, glm::vec2(200, 0));
    EXPECT_EQ(events[2].type, InputEvent::Type::PointerUp);
    EXPECT_TRUE(Poll().empty());  // each event is handed over once
}

TEST_F(SdlInputSourceTest, TheFirstFingerIsThePointerAndMouseCopiesOfTouchesAreDropped) {
    source.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    source.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    source.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                    // a second finger
    source.Handle(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    source.Handle(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f));
    // Lifting the second finger must not end the drag, as the first one is still down.
    source.Handle(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    source.Handle(Finger(SDL_FINGERUP, 7, 0.75f, 0.5f));
    const auto events = Poll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    // Half of 1080 is 540, and a quarter of the way down 1920 is 480, which leaves 1440 from the
    // bottom.
    EXPECT_EQ(events[0].position, glm::vec2(540, 1440));
    EXPECT_EQ(events[1].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(events[1].position, glm::vec2(810, 1440));
    EXPECT_EQ(events[2].type, InputEvent::Type::PointerUp);
    // The release carries its own position: Y has moved from 0.25 to 0.5 since the last motion, so
    // it ends at 960.
    EXPECT_EQ(events[2].position, glm::vec2(810, 960));
}

TEST_F(SdlInputSourceTest, KeysMapToEngineKeysWithoutRepeats) {
    source.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    source.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, true));
    source.Handle(KeyEvent(SDL_KEYDOWN, SDLK_q));
    source.Handle(KeyEvent(SDL_KEYUP, SDLK_F5));
    source.Handle(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK));  // not a key the game reads
    const auto events = Poll();
    // Five events go in and three come out: the repeated Space and the unmapped Caps Lock are
    // dropped.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key, Key::Space);
    EXPECT_EQ(events[1].key, Key::Q);
    EXPECT_EQ(events[2].type, InputEvent::Type::KeyUp);
    EXPECT_EQ(events[2].key, Key::F5);
    EXPECT_EQ(SdlInputSource::KeyFromSdl(SDLK_7), Key::Num7);
}

TEST_F(SdlInputSourceTest, AResizeReportsTheDrawableSizeToTheInputModel) {
    source.SetWindowSize(400, 800, 800, 1600);
    Input input;
    // Input takes ownership of its source, so it gets a copy of the fixture's one, made after the
    // resize so that the new size goes with it.
    input.SetSource(std::make_unique<SdlInputSource>(source));
    input.BeginFrame();
    EXPECT_EQ(input.screenWidth(), 800);
    EXPECT_EQ(input.screenHeight(), 1600);
}

}  // namespace
