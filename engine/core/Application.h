#pragma once

namespace rf {

// Process-wide settings of the running app.
struct Application {
    // Frames per second the window loop aims at (-1: as fast as the display's vsync lets
    // it). Counted and headless runs use fixed frames and ignore it.
    static inline int targetFrameRate = -1;
};

}  // namespace rf
