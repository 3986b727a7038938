/*
 * Runs coroutines across frames. Starting one runs it at once to its first suspension; each
 * awaited value becomes a wait record in the promise, and Tick or TickEndOfFrame resumes the
 * routine once that wait is met. The scheduler's list and the routine share a RoutineState, which
 * owns the coroutine frame. Finished routines are only marked at first, and Compact erases them
 * when no start or pass is under way, so the indexes a pass walks stay valid.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace rf {

// Routine --------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) m_Handle.destroy();
        m_Handle = other.m_Handle;
        // Emptying the source leaves one owner, so the coroutine frame is destroyed once.
        other.m_Handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) m_Handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to sort it by type. Since nothing leaves this function, the coroutine ends
        // as if it had returned, and a parent waiting for it goes on.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[Routine] stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("[Routine] stopped by an unknown exception");
    }
}

namespace {
detail::MaybeSuspend SuspendWith(Routine::promise_type& p, detail::WaitSpec spec) {
    p.wait = std::move(spec);
    // Sets a minimum wait of one frame: a routine that awaits in frame 10 is not resumed by Tick
    // before frame 11, even for a wait of zero seconds.
    if (p.state) p.state->notBeforeFrame = p.state->scheduler->clock().frameCount + 1;
    return {true};
}
const Clock& ClockOf(const Routine::promise_type& p) { return p.state->scheduler->clock(); }
}  // namespace

detail::MaybeSuspend Routine::promise_type::await_transform(WaitForSeconds w) {
    // The deadline is absolute: 2 seconds awaited at time 12 end at the first Tick whose time is
    // 14 or more. Any overshoot is not taken off the next wait.
    return SuspendWith(*this, detail::WaitGameTime{ClockOf(*this).time + w.seconds});
}
detail::MaybeSuspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return SuspendWith(*this, detail::WaitRealTime{ClockOf(*this).unscaledTime + w.seconds});
}
detail::MaybeSuspend Routine::promise_type::await_transform(NextFrame) { return SuspendWith(*this, detail::WaitFrame{}); }
detail::MaybeSuspend Routine::promise_type::await_transform(EndOfFrame) {
    // Uses the current frame, so this frame's end pass can still resume the routine. If it awaits
    // this again during that pass, it waits for the next one, because a pass visits each routine
    // at most once.
    wait = detail::WaitEndOfFrame{ClockOf(*this).frameCount};
    state->notBeforeFrame = 0;
    return {true};
}
detail::MaybeSuspend Routine::promise_type::await_transform(WaitUntil w) {
    return SuspendWith(*this, detail::WaitPredicate{std::move(w.predicate), true});
}
detail::MaybeSuspend Routine::promise_type::await_transform(WaitWhile w) {
    return SuspendWith(*this, detail::WaitPredicate{std::move(w.predicate), false});
}
detail::MaybeSuspend Routine::promise_type::await_transform(Routine child) {
    Routine::Handle h = child.Release();
    if (!h) return {false};
    RoutineScheduler& scheduler = *state->scheduler;
    // Runs the child's first step right here, with the parent's owner. A child that finishes in
    // that step costs the parent no wait.
    std::shared_ptr<RoutineState> childState = scheduler.StartState(h, state->owner);
    // Recorded so that finishing or stopping the parent stops the child too.
    state->children.push_back(childState);
    if (childState->done) return {false};
    // The child sits behind its parent in the list, so when a Tick resumes the child to its end,
    // the parent goes on in a later Tick.
    return SuspendWith(*this, detail::WaitChild{childState});
}

// RoutineState and handle -----------------------------------------------------------------

RoutineState::~RoutineState() {
    // Finish empties the handle, so this only destroys the frame of a routine that never finished.
    if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const {
    auto s = m_State.lock();
    return s && !s->done && !s->stopRequested;
}

void RoutineHandle::Stop() {
    if (auto s = m_State.lock()) {
        if (s->scheduler) s->scheduler->Stop(s);
    }
}

// Scheduler ------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    // Takes the frame away from the Routine, whose destructor would otherwise destroy it when this
    // call returns.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::shared_ptr<HandleBlock> block = owner ? owner->HandleBlockPtr() : nullptr;
    return RoutineHandle(StartState(h, std::move(block)));
}

std::shared_ptr<RoutineState> RoutineScheduler::StartState(Routine::Handle handle, std::shared_ptr<HandleBlock> owner) {
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = std::move(owner);
    state->scheduler = this;
    // Must be set before the first resume, because the awaits reach the clock and the scheduler
    // through it.
    handle.promise().state = state.get();
    m_Routines.push_back(state);
    ++m_Depth;
    Resume(state);
    --m_Depth;
    Compact();
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    // While this is set, Stop only leaves a request, since a coroutine frame must not be destroyed
    // while its code is running.
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done() || state->stopRequested) Finish(*state);
}

bool RoutineScheduler::Ready(RoutineState& state, bool endOfFrame) const {
    auto& wait = state.handle.promise().wait;
    // The end pass looks at end-of-frame waits alone and ignores notBeforeFrame; the normal pass
    // below never resumes them.
    if (endOfFrame) {
        auto* w = std::get_if<detail::WaitEndOfFrame>(&wait);
        return w && m_Clock.frameCount >= w->frame;
    }
    if (m_Clock.frameCount < state.notBeforeFrame) return false;
    return std::visit(
        [&](auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, std::monostate> || std::is_same_v<W, detail::WaitFrame>) {
                return true;
            } else if constexpr (std::is_same_v<W, detail::WaitGameTime>) {
                return m_Clock.time >= w.until;
            } else if constexpr (std::is_same_v<W, detail::WaitRealTime>) {
                return m_Clock.unscaledTime >= w.until;
            } else if constexpr (std::is_same_v<W, detail::WaitEndOfFrame>) {
                return false;
            } else if constexpr (std::is_same_v<W, detail::WaitPredicate>) {
                const bool value = w.fn ? w.fn() : true;
                return w.until ? value : !value;
            } else {
                return w.child->done;
            }
        },
        wait);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.done) return;
    // Marked before anything is torn down, so a destructor in the coroutine frame that stops this
    // routine again returns at once.
    state.done = true;
    for (auto& weakChild : state.children) {
        if (auto child = weakChild.lock()) Stop(child);
    }
    state.children.clear();
    if (state.handle) {
        Routine::Handle h = state.handle;
        // Cleared before the destroy, so the state never holds a handle to a dead frame.
        state.handle = {};
        h.destroy();
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done) return;
    if (state->running) {
        state->stopRequested = true;  // finished when it next suspends
        return;
    }
    Finish(*state);
}

void RoutineScheduler::Tick() { Pass(false); }

void RoutineScheduler::TickEndOfFrame() { Pass(true); }

void RoutineScheduler::Pass(bool endOfFrame) {
    ++m_Depth;
    // Routines started during the pass ran their first step already; they wait for the next.
    const size_t count = m_Routines.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a resumed routine may start others and make the list reallocate.
        std::shared_ptr<RoutineState> state = m_Routines[i];
        if (state->done || state->running) continue;
        // Checked before Ready, so a wait predicate that uses the destroyed owner is not called.
        if (state->owner && !state->owner->ptr) {
            Finish(*state);
            continue;
        }
        if (Ready(*state, endOfFrame)) Resume(state);
    }
    --m_Depth;
    Compact();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (!owner) return;
    const HandleBlock* block = owner->HandleBlockPtr().get();
    for (size_t i = 0; i < m_Routines.size(); ++i) {
        std::shared_ptr<RoutineState> state = m_Routines[i];
        // Children carry their parent's owner block, so they match here as well.
        if (state->owner.get() == block) Stop(state);
    }
    Compact();
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < m_Routines.size(); ++i) {
        std::shared_ptr<RoutineState> state = m_Routines[i];
        Stop(state);
    }
    Compact();
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(m_Routines.begin(), m_Routines.end(),
                                             [](const auto& s) { return !s->done && !s->stopRequested; }));
}

void RoutineScheduler::Compact() {
    // Nested calls leave the erasing to the outermost one: a routine started from within Tick
    // raises the depth from 1 to 2 and back, and the list is cleaned when Tick brings it to 0.
    if (m_Depth > 0) return;
    m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(), [](const auto& s) { return s->done; }),
                     m_Routines.end());
}

}  // namespace rf
