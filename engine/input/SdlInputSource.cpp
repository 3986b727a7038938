/*
 * Translates SDL events into the engine's input events and queues them until the next Poll. Handle
 * merges mouse and touch into one pointer: m_MouseDown and m_Finger record which device holds it,
 * and a press from the other is dropped meanwhile. Positions pass through ToPixels, which depends
 * on the sizes last given to SetWindowSize, so that must be called whenever the window or its
 * drawable changes size.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

namespace rf {

void SdlInputSource::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // At least 1, since ToPixels divides by the window size and a window may report zero.
    m_WindowW = std::max(windowWidth, 1);
    m_WindowH = std::max(windowHeight, 1);
    m_PixelW = std::max(pixelWidth, 1);
    m_PixelH = std::max(pixelHeight, 1);
    // Reports drawable pixels, the same unit as the pointer positions.
    m_Pending.push_back({InputEvent::Type::Resize, {static_cast<float>(m_PixelW), static_cast<float>(m_PixelH)}});
}

// With a 400x300 window and an 800x600 drawable, (100, 50) scales to (200, 100) and flips to (200,
// 500).
glm::vec2 SdlInputSource::ToPixels(float x, float y) const {
    const float sx = static_cast<float>(m_PixelW) / m_WindowW, sy = static_cast<float>(m_PixelH) / m_WindowH;
    return {x * sx, m_PixelH - y * sy};
}

void SdlInputSource::Handle(const SDL_Event& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_Finger >= 0) break;
            m_MouseDown = true;
            m_Pending.push_back(
                {T::PointerDown, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        case SDL_MOUSEBUTTONUP:
            // Only a press that was accepted can be released, so a button that went down during a
            // touch produces no stray PointerUp.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_MouseDown) break;
            m_MouseDown = false;
            m_Pending.push_back(
                {T::PointerUp, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            // No button is needed here: a hovering mouse also moves the pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID || m_Finger >= 0) break;
            m_Pending.push_back(
                {T::PointerMove, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_MOUSEWHEEL:
            m_Pending.push_back({T::Scroll, {}, Key::None, e.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
            // The first finger down is the pointer; others are ignored until it lifts.
            if (m_Finger >= 0 || m_MouseDown) break;
            m_Finger = static_cast<int64_t>(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they are first turned into
            // window coordinates, which ToPixels expects: 0.5 across a 400-wide window is 200.
            m_Pending.push_back({T::PointerDown, ToPixels(e.tfinger.x * m_WindowW, e.tfinger.y * m_WindowH)});
            break;
        case SDL_FINGERMOTION:
            if (static_cast<int64_t>(e.tfinger.fingerId) != m_Finger) break;
            m_Pending.push_back({T::PointerMove, ToPixels(e.tfinger.x * m_WindowW, e.tfinger.y * m_WindowH)});
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(e.tfinger.fingerId) != m_Finger) break;
            // Frees the pointer for the mouse or a new touch. Fingers still resting on the screen
            // don't take over, because only a finger-down event claims it.
            m_Finger = -1;
            m_Pending.push_back({T::PointerUp, ToPixels(e.tfinger.x * m_WindowW, e.tfinger.y * m_WindowH)});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat from a held key is dropped, so one physical press queues one KeyDown.
            if (e.key.repeat) break;
            const Key k = KeyFromSdl(e.key.keysym.sym);
            if (k != Key::None) m_Pending.push_back({e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, {}, k});
            break;
        }
        case SDL_TEXTINPUT: {
            InputEvent text{T::Text};
            text.text = e.text.text;
            m_Pending.push_back(std::move(text));
            break;
        }
        default:
            break;
    }
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
}

Key SdlInputSource::KeyFromSdl(int32_t k) {
    // Relies on letters being consecutive both in SDL and in Key: SDLK_c is SDLK_a + 2 and gives
    // Key::A + 2, which is Key::C. The digits and F1 to F12 work the same way, so those runs in
    // Key must stay unbroken and in order.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button
        default:
            return Key::None;
    }
}

}  // namespace rf
