#pragma once
#include "game/flow/Delay.h"

// A delay that runs an action when it completes (also when skipped). Real time by default.
class DelayAction : public Delay {
public:
    rf::Event<> OnActionStart;
    rf::Event<> OnActionCompleted;

    DelayAction() { m_ScaleTime = TimeScale::Unscaled; }
    void SetAction(std::function<void()> action) { m_Action = std::move(action); }

protected:
    void OnTimeOut() override;

private:
    std::function<void()> m_Action;
};

// Creates delays on their own objects, not yet started.
class DelayManager {
public:
    static DelayAction* CreateDelayer(std::function<void()> action, float delay);
    static Delay* CreateDelayer(float delay);
};

// `ExtendedAction::Delay(action, 2).Begin()`.
class ExtendedAction {
public:
    static DelayAction& Delay(std::function<void()> action, float delay) {
        return *DelayManager::CreateDelayer(std::move(action), delay);
    }
};
