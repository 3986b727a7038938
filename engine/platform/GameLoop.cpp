/*
 * Runs the engine frame by frame: events, pause check, frame time, viewport, engine frame,
 * present. A positive fixedDelta turns off the focus pause, the measured time and the frame rate
 * wait together.
 */
#include "engine/platform/GameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderPipeline.h"

namespace rf {

GameLoop::GameLoop(Engine& engine, Window& window, RenderPipeline& pipeline)
    : m_Engine(engine), m_Window(window), m_Pipeline(pipeline) {}

int GameLoop::Run(const LoopOptions& options, const std::function<void()>& beforeFrame,
                  const std::function<void()>& lastFrame) {
    int frames = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!m_Engine.IsQuitRequested() && (options.frames < 0 || frames < options.frames)) {
        m_Window.PumpEvents();
        if (m_Window.closeRequested()) break;
        if (options.pauseWhenUnfocused && options.fixedDelta <= 0.0f && !m_Window.focused()) {
            m_Window.WaitEvents(100);
            last = SDL_GetPerformanceCounter();  // the pause is not game time
            // Skips the frame counter, so paused time does not use up options.frames.
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = options.fixedDelta;
        // With the default maxDelta, a stall of 0.5 s advances the game by 0.1 s.
        if (dt <= 0.0f) dt = std::min(static_cast<float>((now - last) / ticks), options.maxDelta);
        last = now;
        m_Pipeline.SetViewport(m_Window.pixelWidth(), m_Window.pixelHeight());
        if (beforeFrame) beforeFrame();
        m_Engine.RunFrame(dt);
        ++frames;
        // Evaluated after RunFrame so that a quit requested during this frame still triggers
        // lastFrame. Closing the window leaves through the break above and does not.
        const bool final = m_Engine.IsQuitRequested() || (options.frames >= 0 && frames >= options.frames);
        if (final && lastFrame) lastFrame();
        m_Window.Present();
        // A display faster than the target (120 Hz) would otherwise run the game faster
        // than it is tuned for; wait out the rest of the frame's share.
        if (Application::targetFrameRate > 0 && options.fixedDelta <= 0.0f) {
            const double budget = 1.0 / Application::targetFrameRate;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
            // SDL_Delay takes whole milliseconds: at 120 frames per second with 3 ms spent, the
            // remaining 5.33 ms becomes a wait of 5. Remainders under about 1 ms are not waited
            // for.
            if (spent + 0.001 < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return frames;
}

}  // namespace rf
