#pragma once
#include <functional>

namespace rf {

class Engine;
class Window;
class RenderPipeline;

struct LoopOptions {
    int frames = -1;          // stop after this many frames (-1: until quit or close)
    float fixedDelta = 0.0f;  // > 0: every frame lasts this long (scripted, repeatable runs)
    float maxDelta = 0.1f;    // a long stall counts as this much time, not more
    bool pauseWhenUnfocused = true;
};

// The window's frame loop: pump events, run the engine's frame (updates, fixed steps and,
// at its render point, the pipeline), present. Unfocused, the game pauses (no frames run,
// events still pumped); closing the window ends the loop.
class GameLoop {
public:
    GameLoop(Engine& engine, Window& window, RenderPipeline& pipeline);

    // Runs until the engine quits, the window closes or the frame count is reached.
    // `beforeFrame` runs ahead of every frame; `lastFrame` after the last one is drawn and
    // before it is presented (screenshots). Returns the number of frames run.
    int Run(const LoopOptions& options, const std::function<void()>& beforeFrame = {},
            const std::function<void()>& lastFrame = {});

private:
    Engine& m_Engine;
    Window& m_Window;
    RenderPipeline& m_Pipeline;
};

}  // namespace rf
