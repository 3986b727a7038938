#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/flow/View.h"

// The screen of a won level.
class SuccessView : public View<SuccessView> {
public:
    rf::Ref<rf::Button> m_ContinueButton;  // bound to the session controller's restart

    using View<SuccessView>::Show;
    // Fades in; `isBonus` tells that a bonus round was won.
    void Show(bool isBonus) {
        m_IsBonus = isBonus;
        View<SuccessView>::Show();
    }
    bool IsBonus() const { return m_IsBonus; }

private:
    bool m_IsBonus = false;
};
