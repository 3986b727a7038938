#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rf {

class GraphicsDevice;

// Pictures of the screen.
class Screenshot {
public:
    // Writes RGBA8 pixels (rows from the top) as an opaque PNG; false with a log line when
    // the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    // Reads the device's last frame and writes it; false with a log line that says why
    // (a null device has no pixels).
    static bool Capture(GraphicsDevice& device, const std::string& path);
};

}  // namespace rf
