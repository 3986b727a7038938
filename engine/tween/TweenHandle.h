#pragma once
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace rf {

class Tween;

// A weak reference to a tween, returned by the TweenManager factories. Safe to keep after
// the tween has ended: IsActive() turns false and every call becomes a no-op. Copies are
// cheap and all refer to the same tween. The setters return the handle for chaining:
//   tweens.To<float>(get, set, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f);
// Settings meant for the start (delay, relative, From) should be made before the first Update.
class TweenHandle {
public:
    TweenHandle() = default;
    // Wraps a tween already owned elsewhere (the manager or a sequence).
    explicit TweenHandle(std::weak_ptr<Tween> tween) : m_Tween(std::move(tween)) {}

    // True while the tween exists and is neither killed nor finished.
    bool IsActive() const;
    // True while active and not paused.
    bool IsPlaying() const;
    // True once the delay has passed and the start value was read.
    bool HasStarted() const;
    // Seconds played after the delay, over all loops; 0 without a tween.
    float Elapsed() const;
    // Length of one loop in seconds; 0 without a tween.
    float Duration() const;

    // See Tween for each setting; no-ops without a live tween.
    const TweenHandle& SetEase(Ease ease) const;
    const TweenHandle& SetDelay(float seconds) const;
    const TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart) const;
    const TweenHandle& SetUnscaled(bool unscaled = true) const;
    const TweenHandle& SetTarget(TweenTarget target) const;
    const TweenHandle& SetRelative(bool relative = true) const;
    // Starts at `value` and tweens to the value current at start. Ignored when the type does
    // not match the tween's (a vec4 colour's alpha tween takes a float).
    const TweenHandle& From(float value) const;
    const TweenHandle& From(const glm::vec2& value) const;
    const TweenHandle& From(const glm::vec3& value) const;
    const TweenHandle& From(const glm::vec4& value) const;
    const TweenHandle& From(const glm::quat& value) const;
    const TweenHandle& OnStart(std::function<void()> fn) const;
    const TweenHandle& OnUpdate(std::function<void()> fn) const;
    const TweenHandle& OnComplete(std::function<void()> fn) const;

    // Control; see Tween. Safe from inside any tween callback.
    const TweenHandle& Pause() const;
    const TweenHandle& Play() const;
    const TweenHandle& Restart(bool includeDelay = true) const;
    void Complete() const;
    void Kill(bool complete = false) const;

    // The tween itself while it exists (custom bindings); null once it is gone.
    std::shared_ptr<Tween> Lock() const { return m_Tween.lock(); }

private:
    template <class Fn>
    const TweenHandle& Apply(Fn&& fn) const;

    std::weak_ptr<Tween> m_Tween;
};

}  // namespace rf
