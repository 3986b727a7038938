#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace rf {

class Graphic;

// An on/off switch: a click flips `isOn`, shows or hides its check graphic and raises
// onValueChanged with the new value.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark, shown while on

    bool isOn() const { return m_On; }
    // Sets the value; raises onValueChanged when it changes (unless `notify` is false).
    void SetIsOn(bool on, bool notify = true);
    void OnPointerClick(PointerEventData&) override {
        if (IsInteractable()) SetIsOn(!m_On);
    }

protected:
    void OnEnable() override { ShowGraphic(); }
    // Keeps the check mark in step with the value (also when it was set after enabling).
    void LateUpdate() override {
        ShowGraphic();
        Selectable::LateUpdate();
    }

private:
    void ShowGraphic();
    bool m_On = false;
};

}  // namespace rf
