/*
 * Stretches the blocker's rectangle whenever it is enabled, provided it has one.
 */
#include "engine/ui/Blocker.h"

#include "engine/ui/RectTransform.h"

namespace rf {

void Blocker::OnEnable() {
    if (auto* rt = GetComponent<RectTransform>()) rt->Stretch();
}

}  // namespace rf
