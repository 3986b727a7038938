#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

union SDL_Event;

namespace rf {

// The window's devices as an input source: the mouse and the first finger as one pointer,
// and the keyboard. The window hands it every SDL event it pumps (Handle); Poll passes
// them on to the input model once a frame.
//
// Positions become pixels of the drawable from its bottom-left corner, as the input model
// uses: window coordinates are scaled by drawable / window size (high-DPI screens) and Y
// is flipped. Mouse events that SDL makes up from touches are dropped, so a touch is
// never seen twice.
class SdlInputSource : public InputSource {
public:
    // The window's size in window coordinates and in drawable pixels.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Translates one SDL event (events that are not input are ignored).
    void Handle(const SDL_Event& event);
    void Poll(std::vector<InputEvent>& out) override;

    // The engine key of an SDL key code, or Key::None.
    static Key KeyFromSdl(int32_t sdlKeycode);

private:
    glm::vec2 ToPixels(float windowX, float windowY) const;
    std::vector<InputEvent> m_Pending;
    int m_WindowW = 1, m_WindowH = 1, m_PixelW = 1, m_PixelH = 1;
    bool m_MouseDown = false;
    int64_t m_Finger = -1;  // the finger that drives the pointer, -1: none
};

}  // namespace rf
