#pragma once
#include <cstdlib>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/platform/SdlWindow.h"

// One hidden window shared by every drawing benchmark of the run (creating GL contexts is
// slow); with no display it uses SDL's offscreen driver. nullptr where no GL context can be
// made.
inline rf::SdlWindow* BenchWindow() {
    static std::unique_ptr<rf::SdlWindow> window = [] {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        rf::Debug::SetEcho(false);
        rf::WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        return rf::SdlWindow::Create(options);
    }();
    return window.get();
}
