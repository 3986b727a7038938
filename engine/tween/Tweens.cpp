/*
 * Turns engine objects into getter and setter pairs for the tween manager and ties each tween to
 * its owner. The lambdas hold raw pointers, so safety rests on the target: its `alive` check
 * watches the owner's handle block and is asked before every step. The target id is the address of
 * the owning game object, also for components, which is how one Kill reaches both.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace rf {

namespace {
// Alive while the handle block still points at its object.
std::function<bool()> AliveWhile(const Object& o) {
    // Held weakly, so a running tween does not keep the block itself in memory.
    std::weak_ptr<HandleBlock> block = o.HandleBlockPtr();
    return [block] {
        auto b = block.lock();
        return b && b->ptr != nullptr;
    };
}

}  // namespace

namespace {
// A value tween on the manager, bound to `target`.
template <class T, class Get, class Set>
TweenHandle BoundTo(TweenTarget target, Get get, Set set, const T& end, float duration) {
    // The tween first runs on the next Update, so the target set below is in place before the
    // getter is called.
    TweenHandle h = Tweens::Manager().To<T>(std::move(get), std::move(set), end, duration);
    h.SetTarget(std::move(target));
    return h;
}
}  // namespace

TweenManager& Tweens::Manager() {
    // Shared by all calls made while no engine is current, so callers get a valid reference either
    // way.
    static TweenManager none;
    Engine* e = Engine::Current();
    return e ? e->tweens() : none;
}

TweenTarget Tweens::TargetOf(const Component& c) {
    // Grouped under the object, but alive only as long as the component: removing just the
    // component ends its tweens too.
    return {&c.gameObject(), AliveWhile(c)};
}
TweenTarget Tweens::TargetOf(const GameObject& o) {
    return {&o, AliveWhile(o)};
}

TweenHandle Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* tp = &t;
    return BoundTo<glm::vec3>(
        TargetOf(t.gameObject()), [tp] { return tp->localPosition(); },
        [tp](const glm::vec3& v) { tp->SetLocalPosition(v); }, end, duration);
}

TweenHandle Tweens::Move(Transform& t, const glm::vec3& end, float duration) {
    Transform* tp = &t;
    return BoundTo<glm::vec3>(
        TargetOf(t.gameObject()), [tp] { return tp->position(); }, [tp](const glm::vec3& v) { tp->SetPosition(v); },
        end, duration);
}

// Slerp takes the shorter arc, so a 270 degree turn plays as 90 degrees the other way.
TweenHandle Tweens::LocalRotate(Transform& t, const glm::quat& end, float duration) {
    Transform* tp = &t;
    return BoundTo<glm::quat>(
        TargetOf(t.gameObject()), [tp] { return tp->localRotation(); },
        [tp](const glm::quat& q) { tp->SetLocalRotation(q); }, end, duration);
}

TweenHandle Tweens::LocalRotateEuler(Transform& t, const glm::vec3& endDegrees, float duration) {
    // Euler angles are tweened as numbers, so a turn of 360 degrees or more really turns.
    Transform* tp = &t;
    // From 0 to 720 degrees, an eased fraction of 0.5 gives 360.
    return BoundTo<glm::vec3>(
        TargetOf(t.gameObject()), [tp] { return tp->localEulerAngles(); },
        [tp](const glm::vec3& e) { tp->SetLocalEulerAngles(e); }, endDegrees, duration);
}

TweenHandle Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
    Transform* tp = &t;
    return BoundTo<glm::vec3>(
        TargetOf(t.gameObject()), [tp] { return tp->localScale(); }, [tp](const glm::vec3& v) { tp->SetLocalScale(v); },
        end, duration);
}

TweenHandle Tweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    return BoundTo<float>(
        TargetOf(group), [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, endAlpha, duration);
}

TweenHandle Tweens::AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    return BoundTo<glm::vec2>(
        TargetOf(rect), [r] { return r->anchoredPosition; }, [r](const glm::vec2& v) { r->anchoredPosition = v; },
        end, duration);
}

TweenHandle Tweens::AnchorPosAxis(RectTransform& rect, int axis, float end, float duration) {
    RectTransform* r = &rect;
    // Any axis but 0 means y, which keeps the index inside the vec2. Since the other axis is not
    // written, an x and a y tween can run together.
    const int a = axis == 0 ? 0 : 1;
    return BoundTo<float>(
        TargetOf(rect), [r, a] { return r->anchoredPosition[a]; },
        [r, a](const float& v) { r->anchoredPosition[a] = v; }, end, duration);
}

TweenHandle Tweens::Value(const Component& owner, float from, float to, float duration,
                          std::function<void(float)> onValue) {
    // Stands in for a property: both lambdas share it, and it lives as long as they do.
    auto value = std::make_shared<float>(from);
    return BoundTo<float>(
        TargetOf(owner), [value] { return *value; },
        [value, onValue = std::move(onValue)](const float& v) {
            *value = v;
            // An empty `onValue` still gives a running tween, because the wrapping setter is never
            // empty.
            if (onValue) onValue(v);
        },
        to, duration);
}

TweenHandle Tweens::DelayedCall(const Component& owner, float seconds, std::function<void()> fn, bool unscaled) {
    TweenHandle h = Manager().DelayedCall(seconds, std::move(fn), unscaled);
    h.SetTarget(TargetOf(owner));
    return h;
}

SequenceHandle Tweens::Sequence(const Component& owner) {
    SequenceHandle s = Manager().CreateSequence();
    s.SetTarget(TargetOf(owner));
    return s;
}

// Only this object's address is matched, so tweens bound to its child objects go on.
int Tweens::Kill(const GameObject& object, bool complete) {
    return Manager().Kill(&object, complete);
}

}  // namespace rf
