/*
 * Runs a countdown as a routine that works out the time left from a start stamp on the chosen
 * clock. DelayManager makes the object, the set-up calls fill it in and Begin starts it. Update
 * polls the skip and cancel predicates, while completion, Cancel and End each stop the timer and
 * leave the state at End.
 */
#include "game/flow/Delay.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/flow/DelayAction.h"

std::string FormatSeconds(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(seconds));
    return buf;
}

Delay& Delay::Timescale(TimeScale t) {
    // The start stamp belongs to the current clock, so switching clocks while running would
    // falsify the elapsed time.
    if (m_State == DelayState::Running) {
        rf::Debug::LogWarning("Can't modify Delay's timescale while timer is running.");
        return *this;
    }
    m_ScaleTime = t;
    return *this;
}
Delay& Delay::Frequency(float seconds) {
    m_Interval = seconds;
    return *this;
}
Delay& Delay::SetDelay(float seconds) {
    m_Delay = seconds;
    return *this;
}
Delay& Delay::SkipIf(std::function<bool()> predicate) {
    m_SkipAction = std::move(predicate);
    return *this;
}
Delay& Delay::CancelIf(std::function<bool()> predicate) {
    m_CancelAction = std::move(predicate);
    return *this;
}

float Delay::CurrentTime() const {
    return m_ScaleTime == TimeScale::Scaled ? rf::Time::time() : rf::Time::unscaledTime();
}

// Zero outside Running, so the time Pause banks in m_ElapsedTime isn't counted twice.
float Delay::ElapsedTime() const { return m_State == DelayState::Running ? CurrentTime() - m_StartTime : 0.0f; }

Delay& Delay::Begin() {
    if (m_State != DelayState::WaitToStart && m_State != DelayState::Paused) {
        rf::Debug::LogWarning("Delayer can't start (it's either ended or already running)");
        return *this;
    }
    m_State = DelayState::Running;
    // Stamped anew on each start, which leaves pauses out: a delay of 5 paused after 2 resumes
    // with 3 remaining.
    m_StartTime = CurrentTime();
    m_Timer = StartRoutine(Timer());
    return *this;
}

rf::Routine Delay::Timer() {
    for (;;) {
        // Checked once per interval: a delay of 2 with an interval of 1 reports about 2, then
        // about 1, then completes.
        const float remaining = RemainingTime();
        if (remaining <= 0.0f) {
            OnTimeOut();
            co_return;
        }
        gameObject().SetName("Delayer Running : " + FormatSeconds(remaining));
        OnDelayRunning.Raise(remaining);
        if (m_ScaleTime == TimeScale::Scaled) {
            co_await rf::WaitForSeconds{m_Interval};
        } else {
            co_await rf::WaitForSecondsRealtime{m_Interval};
        }
    }
}

void Delay::OnTimeOut() {
    m_State = DelayState::End;
    gameObject().SetName("Delayer Ended");
    m_Timer.Stop();
    OnDelayCompleted.Raise();
    rf::Destroy(&gameObject());
}

void Delay::Update() {
    if (m_State != DelayState::Running && m_State != DelayState::Paused) return;
    if (m_SkipAction && m_SkipAction()) Skip();
    // A skip has already finished the delay, so the cancel predicate must not run as well.
    if (m_State == DelayState::End) return;
    if (m_CancelAction && m_CancelAction()) Cancel();
}

void Delay::Skip() {
    if (m_State == DelayState::End) return;
    m_Timer.Stop();
    // The state isn't End yet, so OnTimeOut still follows and listeners get the completion event
    // after this one.
    OnDelaySkipped.Raise();
    OnTimeOut();
}

void Delay::Cancel() {
    if (m_State == DelayState::End) return;
    m_Timer.Stop();
    // Set before the event, so a listener that calls Skip or Cancel returns at once.
    m_State = DelayState::End;
    OnDelayCancelled.Raise();
    rf::Destroy(&gameObject());
}

void Delay::Pause() {
    if (m_State != DelayState::Running) return;
    // Read before the state changes, because RemainingTime below must see only the banked time.
    const float running = CurrentTime() - m_StartTime;
    m_State = DelayState::Paused;
    m_ElapsedTime += running;
    gameObject().SetName("Delayer Paused At : " + FormatSeconds(RemainingTime()));
    m_Timer.Stop();
}

void Delay::Resume() {
    if (m_State != DelayState::Paused) {
        rf::Debug::LogWarning("Delayer can't resume, it's not paused)");
        return;
    }
    Begin();
}

void Delay::End() {
    m_State = DelayState::End;
    m_Timer.Stop();
}

void DelayAction::OnTimeOut() {
    m_State = DelayState::End;
    gameObject().SetName("Delayer Ended");
    m_Timer.Stop();
    OnDelayCompleted.Raise();
    OnActionStart.Raise();
    // Runs between its two events and before the object is destroyed; a delay without an action
    // still raises both.
    if (m_Action) m_Action();
    OnActionCompleted.Raise();
    rf::Destroy(&gameObject());
}

DelayAction* DelayManager::CreateDelayer(std::function<void()> action, float delay) {
    rf::GameObject* go = rf::GameObject::Create("Delayer : Pending");
    if (!go) return nullptr;
    auto* d = go->AddComponent<DelayAction>();
    d->SetAction(std::move(action));
    d->SetDelay(delay);
    return d;
}

Delay* DelayManager::CreateDelayer(float delay) {
    rf::GameObject* go = rf::GameObject::Create("Delayer : Pending");
    if (!go) return nullptr;
    auto* d = go->AddComponent<Delay>();
    d->SetDelay(delay);
    return d;
}
