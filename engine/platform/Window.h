#pragma once

namespace rf {

class GraphicsDevice;

// What the frame loop needs of a window, so that another platform (a browser canvas, a
// phone's surface) can stand in for the SDL one.
class Window {
public:
    virtual ~Window() = default;
    // The device that draws into this window.
    virtual GraphicsDevice& device() = 0;
    // Handles every pending event (close, focus, size, input).
    virtual void PumpEvents() = 0;
    // Waits up to `ms` for an event, then handles what came (a paused game does not spin).
    virtual void WaitEvents(int ms) = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    virtual bool closeRequested() const = 0;
    virtual bool focused() const = 0;
    // The drawable's size in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
};

}  // namespace rf
