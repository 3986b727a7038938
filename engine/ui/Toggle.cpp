/*
 * Stores the switch's value and updates its graphic before raising onValueChanged, so listeners
 * see both current.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace rf {

void Toggle::SetIsOn(bool on, bool notify) {
    ShowGraphic();
    if (on == m_On) return;
    m_On = on;
    ShowGraphic();
    if (notify) onValueChanged.Raise(m_On);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(m_On);
}

}  // namespace rf
