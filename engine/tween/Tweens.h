#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace rf {

class GameObject;
class Component;
class Transform;
class CanvasGroup;
class RectTransform;
class TweenManager;

// Tweens bound to the engine's objects, on the current engine's tween manager. Every tween
// made here belongs to an object: it dies silently with it, and Kill(object) ends all the
// tweens of the object and of its components.
class Tweens {
public:
    static TweenManager& Manager();
    // The target of tweens on a component (grouped under its object) or an object.
    static TweenTarget TargetOf(const Component& component);
    static TweenTarget TargetOf(const GameObject& object);

    static TweenHandle LocalMove(Transform& t, const glm::vec3& end, float duration);
    static TweenHandle Move(Transform& t, const glm::vec3& end, float duration);
    static TweenHandle LocalRotate(Transform& t, const glm::quat& end, float duration);
    static TweenHandle LocalRotateEuler(Transform& t, const glm::vec3& endDegrees, float duration);
    static TweenHandle Scale(Transform& t, const glm::vec3& end, float duration);
    static TweenHandle Fade(CanvasGroup& group, float endAlpha, float duration);
    static TweenHandle AnchorPos(RectTransform& rect, const glm::vec2& end, float duration);
    // One axis of the anchored position (0 = x, 1 = y), the other left as it is.
    static TweenHandle AnchorPosAxis(RectTransform& rect, int axis, float end, float duration);
    // A plain number from `from` to `to`, reported to `onValue`; ends with `owner`.
    static TweenHandle Value(const Component& owner, float from, float to, float duration,
                             std::function<void(float)> onValue);
    // Calls `fn` after `seconds`; ends with `owner` (nothing runs once it is gone).
    static TweenHandle DelayedCall(const Component& owner, float seconds, std::function<void()> fn,
                                   bool unscaled = false);
    // An empty sequence that ends with `owner`.
    static SequenceHandle Sequence(const Component& owner);

    // Kills every tween of the object and its components; with `complete` they jump to
    // their end first. Returns how many.
    static int Kill(const GameObject& object, bool complete = false);
};

}  // namespace rf
