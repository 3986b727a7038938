/*
 * Binds to a scroll view's drag end, picks a page from its position and speed, then moves the view
 * there over the following frames. Snap chooses, GoToPage records the page and starts the glide,
 * and LateUpdate carries it out until it arrives or a new drag begins.
 */
#include "engine/ui/ScrollPager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"

namespace rf {

void ScrollPager::OnEnable() {
    Bind();
}

void ScrollPager::Bind() {
    ScrollRect* s = scroll.Get();
    // Runs every LateUpdate, so it subscribes again only when the view has changed.
    if (s == m_Bound) return;
    m_Bound = s;
    m_EndDrag = s ? s->onEndDrag.Add([this] { Snap(); }) : Subscription();
}

void ScrollPager::Snap() {
    ScrollRect* s = scroll.Get();
    if (!s || pageCount < 2) return;
    const float x = s->horizontalNormalizedPosition() * static_cast<float>(pageCount - 1);
    int page = static_cast<int>(std::lround(x));
    // Content moving left (negative velocity) shows the next page.
    const float v = s->velocity().x;
    // A flick at x = 0.2 goes to page 1 although 0 is nearer. The 0.01 slack keeps a view resting
    // at 1.005 from counting as past page 1.
    if (v < -flickSpeed) page = std::max(page, static_cast<int>(std::ceil(x - 0.01f)));
    if (v > flickSpeed) page = std::min(page, static_cast<int>(std::floor(x + 0.01f)));
    GoToPage(page);
}

void ScrollPager::GoToPage(int page, bool instant) {
    ScrollRect* s = scroll.Get();
    page = std::clamp(page, 0, std::max(pageCount - 1, 0));
    if (page != m_Page) {
        m_Page = page;
        onPageChanged.Raise(m_Page);
    }
    if (!s) return;
    // Leftover inertia would otherwise fight the glide.
    s->StopMovement();
    m_Snapping = !instant;
    if (instant && pageCount > 1) s->SetHorizontalNormalizedPosition(static_cast<float>(page) / (pageCount - 1));
}

void ScrollPager::LateUpdate() {
    Bind();
    ScrollRect* s = scroll.Get();
    if (!s || !m_Snapping || pageCount < 2) return;
    if (s->dragging()) {
        m_Snapping = false;
        return;
    }
    const float target = static_cast<float>(m_Page) / static_cast<float>(pageCount - 1);
    const float x = s->horizontalNormalizedPosition();
    // Exponential easing, independent of frame rate: about 63% of the way is covered after
    // snapTime.
    const float k = 1.0f - std::exp(-Time::unscaledDeltaTime() / std::max(snapTime, 1e-3f));
    float next = x + (target - x) * k;
    if (std::abs(target - next) < 1e-3f) {
        next = target;
        m_Snapping = false;
    }
    s->StopMovement();
    s->SetHorizontalNormalizedPosition(next);
}

}  // namespace rf
