#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

enum class DelayState : int32_t { Undefined = 0, WaitToStart = 1, Running = 2, Paused = 3, End = 4 };
enum class TimeScale : int32_t { Scaled = 0, Unscaled = 1 };

// A countdown on its own temporary object: reports the remaining seconds every interval
// and completes, is skipped (completing at once) or cancelled; the object shows its state
// in its name and is destroyed when the delay ends.
class Delay : public rf::Component {
public:
    rf::Event<float> OnDelayRunning;
    rf::Event<> OnDelayCompleted;
    rf::Event<> OnDelaySkipped;
    rf::Event<> OnDelayCancelled;

    // Fluent set-up; the delay itself is returned.
    Delay& Timescale(TimeScale t);
    Delay& Frequency(float seconds);
    Delay& SetDelay(float seconds);
    Delay& SkipIf(std::function<bool()> predicate);
    Delay& CancelIf(std::function<bool()> predicate);

    // Starts (or resumes after a pause) the countdown.
    Delay& Begin();
    void Skip();
    void Cancel();
    void Pause();
    void Resume();
    // Stops without any event.
    void End();

    float RemainingTime() const { return m_Delay - TotalElapsedTime(); }
    // Seconds since the countdown last started or resumed.
    float ElapsedTime() const;
    // Seconds counted in all, pauses excluded.
    float TotalElapsedTime() const { return m_ElapsedTime + ElapsedTime(); }
    // The clock the delay runs on (game or real time).
    float CurrentTime() const;
    float Interval() const { return m_Interval; }
    DelayState State() const { return m_State; }

protected:
    // Ends the countdown normally: completion, then the object goes.
    virtual void OnTimeOut();
    void Update() override;

    std::function<bool()> m_SkipAction;
    std::function<bool()> m_CancelAction;
    float m_Delay = 0.0f;
    float m_StartTime = 0.0f;
    float m_ElapsedTime = 0.0f;
    float m_Interval = 1.0f;
    rf::RoutineHandle m_Timer;
    TimeScale m_ScaleTime = TimeScale::Scaled;
    DelayState m_State = DelayState::WaitToStart;

private:
    rf::Routine Timer();
};

// Formats seconds the way the delay names show them ("2.5", "0.25").
std::string FormatSeconds(float seconds);
