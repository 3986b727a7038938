/*
 * Checks pointer, key and screen state as game code sees it in a frame. Events are queued on a
 * scripted source, one frame is run, and the state is read by a hook placed just after input has
 * been handled. Down and up last for a single frame, while held lasts until the release.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

class InputTest : public rftest::EngineFixture {
protected:
    ScriptedInputSource& script() { return *engine->input().scripted(); }
    Input& input() { return engine->input(); }
    // Runs one frame and samples the input as game code sees it during that frame.
    struct Sample {
        bool down, held, up;
        glm::vec2 pos, delta;
    };
    // The hook writes to the local s by reference, so it must be removed before returning; left in
    // place, it would write to a dead variable in the next frame.
    Sample Step() {
        Sample s{};
        const int id = engine->AddHook(FramePhase::AfterInput, [&](float) {
            s = {input().GetPointerDown(), input().GetPointer(), input().GetPointerUp(), input().pointerPosition(),
                 input().pointerDelta()};
        });
        Frames(1);
        engine->RemoveHook(id);
        return s;
    }
};

TEST_F(InputTest, PointerEdgesLastOneFrameAndHoldLastsUntilRelease) {
    script().PointerDown({100, 200});
    Sample a = Step();
    EXPECT_TRUE(a.down);
    EXPECT_TRUE(a.held);
    EXPECT_EQ(a.delta, glm::vec2(0, 0));  // a new touch has no motion yet
    script().PointerMove({130, 200});
    Sample b = Step();
    EXPECT_FALSE(b.down);
    EXPECT_TRUE(b.held);
    // The delta is the movement since the last frame: 130 - 100 = 30 in X.
    EXPECT_EQ(b.delta, glm::vec2(30, 0));
    script().PointerUp();
    Sample c = Step();
    EXPECT_TRUE(c.up);
    EXPECT_FALSE(c.held);
    // PointerUp takes no position, so the release is reported where the pointer was last moved to.
    EXPECT_EQ(c.pos, glm::vec2(130, 200));
    EXPECT_FALSE(Step().up);
}

TEST_F(InputTest, ATapPressesThenReleasesOnTheNextFrame) {
    script().Tap({5, 5});
    // Press and release are spread over two frames; in one frame, code that polls for held would
    // miss the tap.
    EXPECT_TRUE(Step().down);
    Sample s = Step();
    EXPECT_TRUE(s.up);
    EXPECT_FALSE(s.held);
}

TEST_F(InputTest, KeysAndScreenSize) {
    script().KeyDown(Key::Space);
    script().Resize(1080, 2340);
    bool down = false, held = false;
    const int id = engine->AddHook(FramePhase::AfterInput, [&](float) {
        down = input().GetKeyDown(Key::Space);
        held = input().GetKey(Key::Space);
    });
    Frames(1);
    EXPECT_TRUE(down && held);
    Frames(1);
    // No key release was scripted, so the second frame drops the down edge and keeps the key held.
    EXPECT_FALSE(down);
    EXPECT_TRUE(held);
    // The hook refers to down and held, so it goes before they do.
    engine->RemoveHook(id);
    EXPECT_EQ(input().screenWidth(), 1080);
    EXPECT_EQ(input().screenHeight(), 2340);
}

}  // namespace
