#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace rf {

class ScrollRect;

// Turns a horizontal scroll view into a pager of `pageCount` equal pages: when the player
// lets go it glides to the nearest page, or to the next one in the direction of a quick
// flick.
class ScrollPager : public Component {
public:
    Ref<ScrollRect> scroll;
    int pageCount = 3;
    float flickSpeed = 600.0f;  // units per second that turn the page whatever the distance
    float snapTime = 0.12f;     // seconds for most of the glide

    Event<int> onPageChanged;
    int currentPage() const { return m_Page; }
    // Glides to a page (0-based); `instant` jumps.
    void GoToPage(int page, bool instant = false);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Snap();
    // Listens to the current scroll view's drag ends (the view may be set after enabling).
    void Bind();
    Subscription m_EndDrag;
    const ScrollRect* m_Bound = nullptr;
    int m_Page = 0;
    bool m_Snapping = false;
};

}  // namespace rf
