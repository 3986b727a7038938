#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rf {

// Keys the game and the developer tools read.
enum class Key : uint8_t {
    None, Space, Return, Escape, Backspace, Tab, Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// One change of the input devices, as a source reports it.
struct InputEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Scroll, Resize, Text };
    Type type;
    glm::vec2 position{0.0f};  // pixels from the bottom-left corner (Resize: width, height)
    Key key = Key::None;
    float scroll = 0.0f;
    // Text: the characters typed (UTF-8), for text fields.
    std::string text{};
};

// Where input comes from: the window's devices, or a script in tests and the bot.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that happened since the last call.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// Plays back input queued by code: each Poll delivers the next frame's events. Tests and
// the autoplay bot drive the game through it exactly as a player would.
class ScriptedInputSource : public InputSource {
public:
    void Poll(std::vector<InputEvent>& out) override;
    // Queues events for the next frame.
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp();
    void KeyDown(Key key);
    void KeyUp(Key key);
    void Scroll(float amount);
    void Resize(int width, int height);
    // Characters typed on the keyboard (UTF-8), as a text field receives them.
    void TypeText(const std::string& text);
    // Press and release in two consecutive frames.
    void Tap(glm::vec2 position);

private:
    std::vector<InputEvent> m_Next;
    std::vector<std::vector<InputEvent>> m_Later;  // frames after the next one
    glm::vec2 m_LastPosition{0.0f};
};

// The input model of one frame: the pointer (mouse and touch as one) pressed, held and
// released this frame and its position in pixels, the screen size, and keys.
class Input {
public:
    Input();
    ~Input();

    // Uses `source` for the following frames (the engine owns it).
    void SetSource(std::unique_ptr<InputSource> source);
    InputSource* source() const { return m_Source.get(); }
    // The scripted source, when that is the one in use (else nullptr).
    ScriptedInputSource* scripted() const;

    // Called by the engine at the start and end of each frame.
    void BeginFrame();
    void EndFrame();

    bool GetPointerDown() const { return m_PointerDown; }
    bool GetPointer() const { return m_PointerHeld; }
    bool GetPointerUp() const { return m_PointerUp; }
    glm::vec2 pointerPosition() const { return m_PointerPosition; }
    // Pointer movement since the previous frame, in pixels.
    glm::vec2 pointerDelta() const { return m_PointerPosition - m_PreviousPosition; }
    float scrollDelta() const { return m_Scroll; }
    // Text typed this frame (UTF-8), for text fields.
    const std::string& inputString() const { return m_Text; }
    bool GetKey(Key key) const { return m_Keys[Index(key)]; }
    bool GetKeyDown(Key key) const { return m_KeysDown[Index(key)]; }
    bool GetKeyUp(Key key) const { return m_KeysUp[Index(key)]; }
    int screenWidth() const { return m_ScreenWidth; }
    int screenHeight() const { return m_ScreenHeight; }
    void SetScreenSize(int width, int height);

    // Static access through the current engine, for game code.
    static Input& Current();

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);

    std::unique_ptr<InputSource> m_Source;
    std::vector<InputEvent> m_Events;
    bool m_PointerDown = false, m_PointerHeld = false, m_PointerUp = false;
    glm::vec2 m_PointerPosition{0.0f}, m_PreviousPosition{0.0f};
    float m_Scroll = 0.0f;
    std::string m_Text;
    std::array<bool, kKeys> m_Keys{}, m_KeysDown{}, m_KeysUp{};
    int m_ScreenWidth = 1080, m_ScreenHeight = 1920;
};

}  // namespace rf
