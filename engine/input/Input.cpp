/*
 * Turns a stream of input events into state that can be read throughout a frame. BeginFrame polls
 * the source and applies its events in order; EndFrame clears the one-frame flags, scroll and
 * text, while held keys, the held pointer and its position carry over. The two must alternate,
 * because BeginFrame itself doesn't reset those flags. The scripted source, in use from
 * construction, queues events by frame and hands over one batch per poll.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace rf {

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_Next.begin(), m_Next.end());
    m_Next.clear();
    if (!m_Later.empty()) {
        // The following frame's batch moves up only after the current one is delivered, so events
        // queued from now on join it at its end.
        m_Next = std::move(m_Later.front());
        m_Later.erase(m_Later.begin());
    }
}

void ScriptedInputSource::PointerDown(glm::vec2 p) {
    m_LastPosition = p;
    m_Next.push_back({InputEvent::Type::PointerDown, p});
}
void ScriptedInputSource::PointerMove(glm::vec2 p) {
    m_LastPosition = p;
    m_Next.push_back({InputEvent::Type::PointerMove, p});
}
// A release carries no position of its own, so it happens where the pointer last went down or
// moved.
void ScriptedInputSource::PointerUp() { m_Next.push_back({InputEvent::Type::PointerUp, m_LastPosition}); }
void ScriptedInputSource::KeyDown(Key k) { m_Next.push_back({InputEvent::Type::KeyDown, {}, k}); }
void ScriptedInputSource::KeyUp(Key k) { m_Next.push_back({InputEvent::Type::KeyUp, {}, k}); }
void ScriptedInputSource::Scroll(float amount) { m_Next.push_back({InputEvent::Type::Scroll, {}, Key::None, amount}); }
void ScriptedInputSource::Resize(int w, int h) {
    m_Next.push_back({InputEvent::Type::Resize, {static_cast<float>(w), static_cast<float>(h)}});
}
void ScriptedInputSource::TypeText(const std::string& text) {
    InputEvent e{InputEvent::Type::Text};
    e.text = text;
    m_Next.push_back(std::move(e));
}
void ScriptedInputSource::Tap(glm::vec2 p) {
    PointerDown(p);
    // The release waits in a later batch: with nothing else queued, the first Poll gives the press
    // and the second the release.
    m_Later.push_back({InputEvent{InputEvent::Type::PointerUp, p}});
}

Input::Input() : m_Source(std::make_unique<ScriptedInputSource>()) {}
Input::~Input() = default;

void Input::SetSource(std::unique_ptr<InputSource> source) {
    // Null is ignored, so there is still a source for BeginFrame to poll.
    if (source) m_Source = std::move(source);
}

ScriptedInputSource* Input::scripted() const { return dynamic_cast<ScriptedInputSource*>(m_Source.get()); }

void Input::SetScreenSize(int width, int height) {
    m_ScreenWidth = width > 0 ? width : 1;
    m_ScreenHeight = height > 0 ? height : 1;
}

void Input::BeginFrame() {
    m_Events.clear();
    m_Source->Poll(m_Events);
    // Saved before the events are applied, so the delta spans all moves of the frame: from x = 10
    // through 14 to 20 it is 10.
    m_PreviousPosition = m_PointerPosition;
    for (const InputEvent& e : m_Events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                m_PointerDown = true;
                m_PointerHeld = true;
                m_PointerPosition = e.position;
                m_PreviousPosition = e.position;  // a new touch has no motion yet
                break;
            case InputEvent::Type::PointerMove:
                m_PointerPosition = e.position;
                break;
            case InputEvent::Type::PointerUp:
                m_PointerUp = true;
                m_PointerHeld = false;
                m_PointerPosition = e.position;
                break;
            case InputEvent::Type::KeyDown:
                // Only a change from up to down sets the flag, so a repeated KeyDown of a held key
                // isn't a new press. A press and release in one frame sets both flags and leaves
                // the key up.
                if (!m_Keys[Index(e.key)]) m_KeysDown[Index(e.key)] = true;
                m_Keys[Index(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                if (m_Keys[Index(e.key)]) m_KeysUp[Index(e.key)] = true;
                m_Keys[Index(e.key)] = false;
                break;
            case InputEvent::Type::Scroll:
                m_Scroll += e.scroll;
                break;
            case InputEvent::Type::Resize:
                SetScreenSize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
                break;
            case InputEvent::Type::Text:
                m_Text += e.text;
                break;
        }
    }
}

void Input::EndFrame() {
    m_PointerDown = false;
    m_PointerUp = false;
    m_Scroll = 0.0f;
    m_Text.clear();
    m_KeysDown.fill(false);
    m_KeysUp.fill(false);
}

Input& Input::Current() {
    // Stands in while no engine is current, so callers get a valid object; all such calls share
    // it.
    static Input none;
    Engine* e = Engine::Current();
    return e ? e->input() : none;
}

}  // namespace rf
