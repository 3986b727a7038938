#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// Binds a button's click to an action, as a scene wires its controls. The binding ends
// with this component.
class ButtonBinding : public rf::Component {
public:
    ButtonBinding(rf::Button* button, std::function<void()> action) : m_Button(button), m_Action(std::move(action)) {}

protected:
    void Awake() override {
        if (rf::Button* b = m_Button.Get()) m_Sub = b->onClick.Add([this] {
            if (m_Action) m_Action();
        });
    }

private:
    rf::Ref<rf::Button> m_Button;
    std::function<void()> m_Action;
    rf::Subscription m_Sub;
};
