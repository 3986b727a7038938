#pragma once
#include <memory>
#include <string>

#include "engine/platform/Window.h"

struct SDL_Window;
union SDL_Event;

namespace rf {

class GraphicsDevice;
class GlGraphicsDevice;
class SdlInputSource;

struct WindowOptions {
    std::string title = "Ringfall";
    int width = 540;  // portrait, in window coordinates
    int height = 960;
    bool vsync = true;
    bool hidden = false;   // no window on screen (benchmarks); pixels can still be read
    int multisamples = 4;  // 0: no anti-aliasing
};

// The desktop (and phone) window: an SDL2 window with an OpenGL ES 3.0 context and the GL
// device that draws into it. With no display SDL picks its offscreen driver (EGL), which
// renders the same pixels.
//
// Lifetime: destroy everything that holds GL objects (the render pipeline) before it.
class SdlWindow final : public Window {
public:
    // Opens the window; nullptr with a log line saying why when it cannot (no video driver,
    // no GL ES 3.0 context). The caller then falls back to null rendering.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    GraphicsDevice& device() override;
    // Where pointer and keys go (the engine owns it; it must outlive its use here).
    void SetInputSource(SdlInputSource* input);

    // Handles every pending event: close, focus and size changes here, input to the source.
    void PumpEvents() override;
    // Waits up to `ms` for an event (a paused game does not spin).
    void WaitEvents(int ms) override;
    void Present() override;

    bool closeRequested() const override { return m_CloseRequested; }
    bool focused() const override { return m_Focused; }
    // The drawable's size in pixels (larger than the window on high-DPI screens).
    int pixelWidth() const override { return m_PixelW; }
    int pixelHeight() const override { return m_PixelH; }
    // The SDL video driver in use ("x11", "wayland", "offscreen").
    std::string driver() const;

private:
    SdlWindow() = default;
    void Refresh();
    void Handle(const ::SDL_Event& e);

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    std::unique_ptr<GlGraphicsDevice> m_Device;
    SdlInputSource* m_Input = nullptr;
    bool m_CloseRequested = false;
    bool m_Focused = true;
    int m_PixelW = 1, m_PixelH = 1;
};

}  // namespace rf
