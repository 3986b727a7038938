/*
 * Moves the content rectangle in answer to drags and the wheel, and animates it after release. The
 * handlers write content->anchoredPosition; while a drag lasts LateUpdate only measures the speed,
 * and afterwards it applies inertia or the edge spring. Bounds resolves the content from its
 * current position instead of the last layout, so a move can be checked and corrected within the
 * same frame. Lasting moves go through MoveTo, which honours the axis flags and raises
 * onValueChanged. OnDrag relies on the start points stored by OnBeginDrag.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace rf {

namespace {
// The distance an over-scroll shows while dragged: grows ever slower, never past the view.
float Rubber(float over, float view) {
    // For a view of 400, a pull of 200 shows as about 86. The sign of `over` is kept.
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / std::max(view, 1.0f) + 1.0f)) * view * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, settling in about `smoothTime` seconds.
float Spring(float current, float target, float& vel, float smoothTime, float dt) {
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or crossed the target; stopping there prevents a swing to the
    // other side.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        vel = 0.0f;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::Scale() const {
    const RectTransform* v = View();
    // OnDrag divides by this, hence the lower limit.
    return v ? std::max(v->screenScale(), 1e-4f) : 1.0f;
}

bool ScrollRect::Bounds(UIRect& view, UIRect& c) const {
    const RectTransform* v = View();
    const RectTransform* ct = content.Get();
    if (!v || !ct) return false;
    // The viewport's own frame: its rectangle from (0, 0), as its children see it.
    view = {glm::vec2(0.0f), v->localRect().size()};
    // localRect() would be stale here, as the content may have moved since the last layout.
    c = ct->ComputeLocal(view);
    return true;
}

// The result is a correction to add to anchoredPosition. With a view of 0 to 400, longer content
// starting at 30 gives -30, and content ending at 350 gives 50. An axis that does not scroll
// reports 0.
glm::vec2 ScrollRect::OutOfBounds() const {
    UIRect view, c;
    if (!Bounds(view, c)) return glm::vec2(0.0f);
    glm::vec2 off(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const float cs = c.size()[axis], vs = view.size()[axis];
        if (cs <= vs) {
            // Shorter than the view: rests at the top (vertical) or the left (horizontal).
            off[axis] = axis == 1 ? view.max.y - c.max.y : view.min.x - c.min.x;
        } else if (c.min[axis] > view.min[axis]) {
            off[axis] = view.min[axis] - c.min[axis];
        } else if (c.max[axis] < view.max[axis]) {
            off[axis] = view.max[axis] - c.max[axis];
        }
    }
    return off;
}

void ScrollRect::MoveTo(glm::vec2 p) {
    RectTransform* ct = content.Get();
    if (!ct) return;
    if (!horizontal) p.x = ct->anchoredPosition.x;
    if (!vertical) p.y = ct->anchoredPosition.y;
    // Listeners hear only of real changes, so a view at rest raises nothing each frame.
    if (p == ct->anchoredPosition) return;
    ct->anchoredPosition = p;
    onValueChanged.Raise(normalizedPosition());
}

glm::vec2 ScrollRect::normalizedPosition() const {
    UIRect view, c;
    if (!Bounds(view, c)) return glm::vec2(0.0f);
    glm::vec2 n(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = c.size()[axis] - view.size()[axis];
        // Content that fits has no range to divide by, so the answer is just 0 or 1.
        if (range <= 0.0f) {
            n[axis] = view.min[axis] > c.min[axis] ? 1.0f : 0.0f;
            continue;
        }
        // Content of 1000 in a view of 400 has a range of 600; with its lower edge at -150 the
        // position is 0.25.
        n[axis] = (view.min[axis] - c.min[axis]) / range;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    UIRect view, c;
    RectTransform* ct = content.Get();
    if (!Bounds(view, c) || !ct) return;
    glm::vec2 p = ct->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float range = c.size()[axis] - view.size()[axis];
        if (range <= 0.0f) continue;
        const float wantMin = view.min[axis] - n[axis] * range;
        // Shifts by the difference between the wanted and current edge, so the content's anchors
        // and pivot need no special handling. The position is not limited to 0..1.
        p[axis] += wantMin - c.min[axis];
    }
    MoveTo(p);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    m_Dragging = true;
    m_Velocity = glm::vec2(0.0f);
    m_DragStartContent = content->anchoredPosition;
    // Follow the finger from the point where it crossed the drag threshold: the content
    // neither jumps by the threshold nor loses what moved past it in this frame.
    const glm::vec2 moved = e.position - e.pressPosition;
    const float len = glm::length(moved);
    // With a threshold of 10 and the pointer 30 to the right of the press, the start is set 10 to
    // the right, so the first drag moves the content by the other 20.
    m_DragStartPointer =
        len > e.dragThreshold && len > 0.0f ? e.pressPosition + moved * (e.dragThreshold / len) : e.position;
    // The first speed sample in LateUpdate is measured from here.
    m_PrevPosition = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging || !content) return;
    // Measured from the start of the drag, not added up frame by frame, so the edge resistance
    // does not compound.
    const glm::vec2 delta = (e.position - m_DragStartPointer) / Scale();
    glm::vec2 p = m_DragStartContent + delta;
    if (!horizontal) p.x = content->anchoredPosition.x;
    if (!vertical) p.y = content->anchoredPosition.y;
    if (movementType != MovementType::Unrestricted) {
        // OutOfBounds reads the content itself, so the wanted position is tried on it and then put
        // back. Without the restore MoveTo would see no change and raise no event.
        const glm::vec2 keep = content->anchoredPosition;
        content->anchoredPosition = p;
        const glm::vec2 off = OutOfBounds();
        content->anchoredPosition = keep;
        UIRect view, c;
        Bounds(view, c);
        for (int axis = 0; axis < 2; ++axis) {
            if (off[axis] == 0.0f) continue;
            // Adding `off` alone lands on the edge. The elastic case gives back the softened part:
            // 200 past the edge of a 400 view ends up about 86 past it.
            if (movementType == MovementType::Clamped)
                p[axis] += off[axis];
            else
                p[axis] += off[axis] - Rubber(off[axis], view.size()[axis]);
        }
    }
    MoveTo(p);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // Cleared before the event so that handlers already see dragging() as false.
    m_Dragging = false;
    onEndDrag.Raise();
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    glm::vec2 p = content->anchoredPosition;
    // Wheel up shows what is above: the content moves down.
    const float amount = e.scrollDelta * 60.0f * scrollSensitivity;
    // When both axes scroll, the wheel drives the vertical one only.
    if (vertical)
        p.y -= amount;
    else if (horizontal)
        p.x += amount;
    MoveTo(p);
    if (movementType != MovementType::Unrestricted) {
        // Measured after the move, so the wheel stops at the edge in Elastic mode too, with no
        // spring.
        const glm::vec2 off = OutOfBounds();
        if (movementType == MovementType::Clamped || off != glm::vec2(0.0f)) MoveTo(content->anchoredPosition + off);
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* ct = content.Get();
    if (!ct) return;
    const float dt = Time::unscaledDeltaTime();
    // Also protects the division by dt below.
    if (dt <= 0.0f) return;
    if (m_Dragging) {
        // Tracked with or without inertia: pagers read the release speed.
        const glm::vec2 v = (ct->anchoredPosition - m_PrevPosition) / dt;
        // Blends in new samples, about a sixth at 60 frames per second, so a single still frame
        // before release does not wipe out a flick.
        m_Velocity = glm::mix(m_Velocity, v, std::min(dt * 10.0f, 1.0f));
        m_PrevPosition = ct->anchoredPosition;
        return;
    }
    const glm::vec2 off = OutOfBounds();
    glm::vec2 p = ct->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        // The spring works even with inertia off.
        if (movementType == MovementType::Elastic && off[axis] != 0.0f) {
            // Sprung back towards the edge; velocity carries into the spring.
            // The last sub-pixel lands at once, so the view comes to rest exactly at its edge.
            float v = m_Velocity[axis];
            if (std::abs(off[axis]) < 0.25f) {
                p[axis] += off[axis];
                v = 0.0f;
            } else {
                p[axis] = Spring(p[axis], p[axis] + off[axis], v, elasticity, dt);
            }
            m_Velocity[axis] = v;
        } else if (inertia) {
            // Raising to dt makes the slowdown independent of frame rate: 600 units per second at
            // a rate of 0.135 drop to 81 after one second.
            m_Velocity[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(m_Velocity[axis]) < 1.0f) m_Velocity[axis] = 0.0f;
            p[axis] += m_Velocity[axis] * dt;
        } else {
            m_Velocity[axis] = 0.0f;
        }
    }
    MoveTo(p);
    if (movementType == MovementType::Clamped) {
        const glm::vec2 o = OutOfBounds();
        if (o != glm::vec2(0.0f)) {
            MoveTo(ct->anchoredPosition + o);
            // Stops both axes, even if only one hit its edge.
            m_Velocity = glm::vec2(0.0f);
        }
    }
    m_PrevPosition = ct->anchoredPosition;
}

}  // namespace rf
