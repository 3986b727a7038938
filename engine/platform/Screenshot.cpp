/*
 * Turns an RGBA8 frame into a PNG on disk: Capture reads the pixels back from the device and hands
 * them to WritePng, which checks the size, forces the alpha and encodes.
 */
#include "engine/platform/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsDevice.h"

namespace rf {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The cast comes first so the product is computed in size_t rather than int. A 2x2 picture
    // needs 16 bytes; surplus bytes are accepted and ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Debug::LogError("[Screenshot] no picture to write to " + path);
        return false;
    }
    // The frame's alpha is whatever blending left there; a screenshot is opaque.
    std::vector<uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(width) * height * 4);
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // The last argument is the row stride in bytes; rows are packed without padding.
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        Debug::LogError("[Screenshot] cannot write " + path + "; check that its folder exists and is writable");
        return false;
    }
    Debug::Log("[Screenshot] wrote " + path + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return true;
}

bool Screenshot::Capture(GraphicsDevice& device, const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // The null check comes first so that ReadPixels is not called on a null device.
    if (device.IsNull() || !device.ReadPixels(w, h, pixels)) {
        Debug::LogError("[Screenshot] no pixels for " + path +
                        ": this run draws with the null renderer (--headless, or no OpenGL ES context); "
                        "run without --headless, under xvfb-run or with SDL_VIDEODRIVER=offscreen");
        return false;
    }
    return WritePng(path, w, h, pixels);
}

}  // namespace rf
