/*
 * Moves a tween's playhead along its own timeline and fires its callbacks. Advance adds clock time
 * and calls Seek, while Complete and Kill(true) seek to the end. Seek clamps the time, then runs
 * Begin once, OnStart, Render, OnUpdate and OnComplete in that order. User code may kill or move
 * the tween at any of these steps, so Seek checks m_SeekGen between them and stops when it is out
 * of date.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/tween/Sequence.h"

namespace rf {

namespace {

// Float steps rarely sum to a length exactly; a playhead this close to the end is at the end.
constexpr double kEndSnap = 1e-6;

// A function-local static is built on first use, so a handler can be set even during static
// initialisation.
std::function<void(std::string_view)>& ErrorHandler() {
    static std::function<void(std::string_view)> handler;
    return handler;
}

void ReportError(std::string_view message) {
    if (ErrorHandler()) {
        ErrorHandler()(message);
        return;
    }
    // A string_view need not end in a null character, so the precision bounds the read.
    std::fprintf(stderr, "[Tween] %.*s\n", static_cast<int>(message.size()), message.data());
}

double NonNegative(float seconds) {
    // NaN fails the comparison too, so it becomes 0 just as negative values do.
    return seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

}  // namespace

void SetTweenErrorHandler(std::function<void(std::string_view)> handler) {
    ErrorHandler() = std::move(handler);
}

Tween::Tween(float duration) : m_Duration(NonNegative(duration)) {}

Tween::~Tween() = default;

void Tween::SetDelay(float seconds) {
    if (m_Parent) return;
    m_Delay = NonNegative(seconds);
}

void Tween::SetLoops(int count, LoopType type) {
    if (m_Parent) return;
    // -3 is stored as -1, 0 as 1 and 4 as 4.
    m_Loops = count < 0 ? -1 : std::max(count, 1);
    m_LoopType = type;
}

bool Tween::IsActive() const {
    if (m_Killed) return false;
    // A nested tween's own m_Completed is ignored, since its sequence may play it again.
    return m_Parent ? m_Parent->IsActive() : !m_Completed;
}

bool Tween::IsPlaying() const {
    if (!IsActive()) return false;
    return m_Parent ? m_Parent->IsPlaying() : !m_Paused;
}

float Tween::Elapsed() const {
    return static_cast<float>(std::max(0.0, m_Time - m_Delay));
}

bool Tween::IsTargetAlive() const {
    return !m_Target.alive || m_Target.alive();
}

int64_t Tween::EffectiveLoops() const {
    if (m_Loops > 0) return m_Loops;
    // An endless loop inside a sequence would hide everything after it, and an endless loop
    // of nothing would never end: both play once.
    return (m_Parent || m_Duration <= 0.0) ? 1 : -1;
}

double Tween::Length() const {
    const int64_t loops = EffectiveLoops();
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return m_Delay + static_cast<double>(loops) * m_Duration;
}

// With 3 loops of 2 s, position 3 gives loop 1 at 0.5, position 4 gives loop 2 at 0, and position
// 6 gives loop 2 at 1.
void Tween::SplitPosition(double position, int64_t& loop, float& fraction) const {
    const int64_t loops = EffectiveLoops();
    // A tween of no length shows its end state; this also keeps the divisions below from dividing
    // by zero.
    if (m_Duration <= 0.0) {
        loop = std::max<int64_t>(loops, 1) - 1;
        fraction = 1.0f;
        return;
    }
    if (loops > 0 && position >= static_cast<double>(loops) * m_Duration) {
        loop = loops - 1;
        fraction = 1.0f;
        return;
    }
    loop = static_cast<int64_t>(std::floor(position / m_Duration));
    const double local = position - static_cast<double>(loop) * m_Duration;
    fraction = static_cast<float>(std::clamp(local / m_Duration, 0.0, 1.0));
}

void Tween::Pause() {
    if (!m_Parent) m_Paused = true;
}

void Tween::Play() {
    if (!m_Parent) m_Paused = false;
}

void Tween::Restart(bool includeDelay) {
    if (m_Killed || m_Parent) return;
    Rewind();
    // Rewind returns nothing, so a Render that threw or killed the tween shows only in m_Killed.
    if (m_Killed) return;
    m_Time = includeDelay ? 0.0 : m_Delay;
}

void Tween::Rewind() {
    // Bumped before rendering so that a Seek still on the stack sees itself interrupted. m_Started
    // stays set, so the start value is not read again.
    ++m_SeekGen;
    if (m_Started && !Guarded([&] { Render(0.0, false); })) return;
    m_Time = 0.0;
    ResetPlayFlags();
}

void Tween::ResetPlayFlags() {
    m_StartFired = false;
    m_Completed = false;
}

void Tween::Complete() {
    if (m_Killed || m_Parent || m_Completed) return;
    if (!IsTargetAlive()) {
        m_Killed = true;
        return;
    }
    if (IsEndless()) {
        // Finish the loop in progress: the tween becomes one that ends there.
        const double played = std::max(0.0, m_Time - m_Delay);
        // With 2 s loops and 5 s played this is 2, so m_Loops becomes 3 and the tween ends at 6 s.
        // An endless tween has a length above zero, so the division holds.
        const double loop = std::floor(played / m_Duration);
        m_Loops = static_cast<int>(std::min(loop + 1.0, static_cast<double>(std::numeric_limits<int>::max())));
    }
    Seek(Length());
}

void Tween::Kill(bool complete) {
    if (m_Killed) return;
    if (complete && !m_Completed) {
        if (!m_Parent) {
            Complete();
        } else if (IsTargetAlive()) {
            // Complete ignores nested tweens, so seek directly; the length is finite because a
            // nested endless tween counts one loop.
            Seek(Length());
        }
    }
    // Set last, because Seek does nothing on a killed tween.
    m_Killed = true;
}

int Tween::KillTarget(const void* id, bool complete) {
    if (m_Killed || (m_Completed && !m_Parent) || m_Target.id != id) return 0;
    Kill(complete);
    return 1;
}

void Tween::Advance(float dt) {
    if (m_Killed || m_Completed || m_Parent || m_Paused) return;
    if (!IsTargetAlive()) {
        m_Killed = true;
        return;
    }
    Seek(m_Time + NonNegative(dt));
}

void Tween::Seek(double time) {
    if (m_Killed) return;
    const double length = Length();
    if (!(time > 0.0)) time = 0.0;
    if (time > length || (std::isfinite(length) && length - time <= kEndSnap)) time = length;
    // m_Sought lets the first Seek to 0 through, so a tween without delay can begin there.
    if (m_Sought && time == m_Time) return;

    const bool forward = !m_Sought || time > m_Time;
    m_Sought = true;
    m_Time = time;
    const uint32_t generation = ++m_SeekGen;

    double position = time - m_Delay;
    if (position < 0.0) {
        // Still waiting (again, after a Restart). A sequence playing backwards past the start
        // must still leave the start value showing.
        if (!m_Started || forward) return;
        position = 0.0;
    }
    if (!m_Started) {
        m_Started = true;
        if (!Guarded([&] { Begin(); }) || Interrupted(generation)) return;
    }
    if (forward && !m_StartFired) {
        m_StartFired = true;
        Fire(m_OnStart);
        if (Interrupted(generation)) return;
    }
    if (!Guarded([&] { Render(position, forward); }) || Interrupted(generation)) return;
    Fire(m_OnUpdate);
    if (Interrupted(generation)) return;

    if (IsEndless() || time < length) {
        // Leaving the end clears the flag, so reaching it forwards again fires completion again.
        m_Completed = false;
    } else if (forward && !m_Completed) {
        // Set before firing: Complete called inside the callback then returns at once, and a
        // Restart there can clear the flag without it being set again afterwards.
        m_Completed = true;
        Fire(m_OnComplete);
    }
}

void Tween::Fire(Callback& callback) {
    if (!callback.fn) return;
    // Run a moved-out copy: the callback may replace or clear itself while it runs.
    std::function<void()> fn = std::move(callback.fn);
    // A moved-from std::function has an unspecified value; clearing it also makes a nested Fire of
    // the same callback return early.
    callback.fn = nullptr;
    const uint32_t version = callback.version;
    Guarded(fn);
    // Set raises the version even for an empty function, so a callback that was replaced or
    // cleared meanwhile is not put back.
    if (callback.version == version) callback.fn = std::move(fn);
}

void Tween::Fail(const char* what) {
    // Killed before reporting, so the handler runs with the tween already stopped and no
    // completion fires.
    m_Killed = true;
    ReportError(std::string("a tween's code threw and the tween was killed: ") + what);
}

}  // namespace rf
