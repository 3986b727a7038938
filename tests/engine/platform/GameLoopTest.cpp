/*
 * Runs the real game loop against a scripted window and a null graphics device, so that no display
 * is needed. The script changes focus or asks to close at chosen pump counts. The loop reads those
 * flags, runs engine frames and presents, and the tests check the frame count it returns, the
 * engine's clock and the order of the journal entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/GameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

// A window driven by the test: a script of focus and close per pump, and a journal.
class ScriptedWindow : public Window {
public:
    GraphicsDevice& device() override { return m_Device; }
    void PumpEvents() override {
        // Counted before the comparisons, so the first pump is number 1 and a script value of -1
        // never matches.
        ++pumps;
        if (pumps == unfocusAt) m_Focused = false;
        if (pumps == refocusAt) m_Focused = true;
        if (pumps == closeAt) m_Close = true;
    }
    void WaitEvents(int) override {
        ++waits;
        // Waiting pumps as well, so the script moves on while the loop is paused and can give the
        // focus back.
        PumpEvents();
    }
    void Present() override { journal.push_back("present"); }
    bool closeRequested() const override { return m_Close; }
    bool focused() const override { return m_Focused; }
    int pixelWidth() const override { return 300; }
    int pixelHeight() const override { return 600; }

    int pumps = 0, waits = 0, unfocusAt = -1, refocusAt = -1, closeAt = -1;
    std::vector<std::string> journal;

private:
    NullGraphicsDevice m_Device;
    bool m_Focused = true, m_Close = false;
};

class GameLoopTest : public rftest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        pipeline = std::make_unique<RenderPipeline>(window.device());
        pipeline->Attach(*engine);
    }
    void TearDown() override {
        // The pipeline is attached to the engine, so it goes first, while the engine and the
        // window's device still exist.
        pipeline.reset();
        EngineFixture::TearDown();
    }
    ScriptedWindow window;
    std::unique_ptr<RenderPipeline> pipeline;
};

TEST_F(GameLoopTest, ACountedRunUsesFixedFramesAndShootsTheLastOneBeforePresenting) {
    LoopOptions options;
    options.frames = 3;
    // Three frames of 0.25 s put the clock at exactly 0.75, whatever the real time taken.
    options.fixedDelta = 0.25f;
    const int ran =
        GameLoop(*engine, window, *pipeline)
            .Run(
                options, [&] { window.journal.push_back("frame"); }, [&] { window.journal.push_back("shot"); });
    EXPECT_EQ(ran, 3);
    EXPECT_DOUBLE_EQ(engine->clock().time, 0.75);
    EXPECT_EQ(window.journal,
              (std::vector<std::string>{"frame", "present", "frame", "present", "frame", "shot", "present"}));
    EXPECT_EQ(pipeline->width(), 300);  // the drawable's size reaches the renderer
    EXPECT_EQ(pipeline->height(), 600);
}

TEST_F(GameLoopTest, AnUnfocusedWindowPausesTheGameAndClosingItEndsTheLoop) {
    window.unfocusAt = 3;
    window.refocusAt = 8;
    window.closeAt = 10;
    const int ran = GameLoop(*engine, window, *pipeline).Run(LoopOptions{});
    // Pumps 1 and 2 run frames; from 3 the loop waits (each wait pumps once more) until
    // pump 8 gives focus back; pump 9 runs a frame; pump 10 closes.
    EXPECT_EQ(ran, 3);
    // Pumps 3, 5 and 7 find the window unfocused, and each is followed by a wait that makes pump
    // 4, 6 or 8.
    EXPECT_EQ(window.waits, 3);
    EXPECT_EQ(engine->clock().frameCount, 3u);
}

TEST_F(GameLoopTest, QuittingTheEngineEndsTheLoopAfterThatFrame) {
    int frames = 0;
    const int ran = GameLoop(*engine, window, *pipeline).Run(LoopOptions{}, [&] {
        if (++frames == 5) engine->Quit();
    });
    // Quit is called from within the fifth frame's callback, and that frame still counts.
    EXPECT_EQ(ran, 5);
}

}  // namespace
