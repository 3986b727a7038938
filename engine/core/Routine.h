#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace rf {

class Component;
class RoutineScheduler;
struct HandleBlock;
struct RoutineState;

// What a routine can wait for: `co_await WaitForSeconds{0.5f};`. Every wait lasts at least
// until the next frame's routine phase, except EndOfFrame, which resumes at the end of the
// frame it was requested in.
struct WaitForSeconds {
    float seconds;
};  // game time: frozen while the time scale is 0
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

namespace detail {
struct WaitGameTime {
    double until;
};
struct WaitRealTime {
    double until;
};
struct WaitFrame {};
struct WaitEndOfFrame {
    uint64_t frame;
};
struct WaitPredicate {
    std::function<bool()> fn;
    bool until;
};
struct WaitChild {
    std::shared_ptr<RoutineState> child;
};
using WaitSpec =
    std::variant<std::monostate, WaitGameTime, WaitRealTime, WaitFrame, WaitEndOfFrame, WaitPredicate, WaitChild>;

struct MaybeSuspend {
    bool suspend;
    bool await_ready() const noexcept { return !suspend; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
}  // namespace detail

// A C++20 coroutine that runs across frames. Write `Routine Fade() { ...; co_await
// NextFrame{}; ... }` and hand it to Component::StartRoutine. Awaiting another Routine runs
// it as a child and resumes when it has finished.
class Routine {
public:
    struct promise_type {
        detail::WaitSpec wait;
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // An escaping exception is logged and ends the routine; it never reaches the frame.
        void unhandled_exception();

        detail::MaybeSuspend await_transform(WaitForSeconds w);
        detail::MaybeSuspend await_transform(WaitForSecondsRealtime w);
        detail::MaybeSuspend await_transform(NextFrame);
        detail::MaybeSuspend await_transform(EndOfFrame);
        detail::MaybeSuspend await_transform(WaitUntil w);
        detail::MaybeSuspend await_transform(WaitWhile w);
        detail::MaybeSuspend await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& other) noexcept : m_Handle(other.m_Handle) { other.m_Handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(m_Handle); }

private:
    Handle m_Handle;
};

// The scheduler's record of one running routine.
struct RoutineState {
    Routine::Handle handle;
    std::shared_ptr<HandleBlock> owner;  // null: owned by the engine itself
    RoutineScheduler* scheduler = nullptr;
    uint64_t notBeforeFrame = 0;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
    std::vector<std::weak_ptr<RoutineState>> children;
    ~RoutineState();
};

// A weak handle to a started routine; safe to keep after the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_State(std::move(state)) {}
    bool IsRunning() const;
    // Stops the routine (after its current step when it is the one running).
    void Stop();

private:
    std::weak_ptr<RoutineState> m_State;
};

struct Clock;

// Runs routines: resumes each one whose wait is over, once per routine phase, in start order.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : m_Clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait; `owner` (optional) ends it when destroyed.
    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    // The routine phase: resumes every routine whose wait is over.
    void Tick();
    // The end of the frame: resumes routines waiting for it.
    void TickEndOfFrame();
    void Stop(const std::shared_ptr<RoutineState>& state);
    // Stops every routine owned by the component.
    void StopAllOf(const Component* owner);
    void StopAll();
    size_t RunningCount() const;
    const Clock& clock() const { return m_Clock; }

private:
    friend struct Routine::promise_type;
    std::shared_ptr<RoutineState> StartState(Routine::Handle handle, std::shared_ptr<HandleBlock> owner);
    void Pass(bool endOfFrame);
    void Resume(const std::shared_ptr<RoutineState>& state);
    bool Ready(RoutineState& state, bool endOfFrame) const;
    void Finish(RoutineState& state);
    void Compact();

    const Clock& m_Clock;
    std::vector<std::shared_ptr<RoutineState>> m_Routines;
    int m_Depth = 0;  // nested Tick/Start calls; compaction waits for 0
};

}  // namespace rf
