#pragma once
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <utility>

#include "engine/tween/Tween.h"

namespace rf {

// How a value type is tweened. Specialise it (with kSupported = true) to tween a new type.
template <class T>
struct TweenValueTraits {
    static constexpr bool kSupported = false;
};

// Floats and vectors blend linearly and add up.
template <class T>
struct LinearTweenValueTraits {
    static constexpr bool kSupported = true;
    // The value `e` of the way from `a` to `b` (e may leave [0,1] for overshooting eases).
    static T Blend(const T& a, const T& b, float e) { return a + (b - a) * e; }
    // The value reached by applying the change `by` to `from`.
    static T Offset(const T& from, const T& by) { return from + by; }
    // The change that takes `a` to `b`.
    static T Change(const T& a, const T& b) { return b - a; }
    // `change` applied `times` times.
    static T Repeat(const T& change, int64_t times) { return change * static_cast<float>(times); }
};

template <>
struct TweenValueTraits<float> : LinearTweenValueTraits<float> {};
template <>
struct TweenValueTraits<glm::vec2> : LinearTweenValueTraits<glm::vec2> {};
template <>
struct TweenValueTraits<glm::vec3> : LinearTweenValueTraits<glm::vec3> {};
template <>
struct TweenValueTraits<glm::vec4> : LinearTweenValueTraits<glm::vec4> {};

// Rotations slerp along the shorter arc; a change is a local rotation (end = start * change).
template <>
struct TweenValueTraits<glm::quat> {
    static constexpr bool kSupported = true;
    static glm::quat Blend(const glm::quat& a, const glm::quat& b, float e) { return glm::slerp(a, b, e); }
    static glm::quat Offset(const glm::quat& from, const glm::quat& by) { return glm::normalize(from * by); }
    static glm::quat Change(const glm::quat& a, const glm::quat& b) { return glm::normalize(glm::inverse(a) * b); }
    static glm::quat Repeat(const glm::quat& change, int64_t times) {
        return glm::angleAxis(glm::angle(change) * static_cast<float>(times), glm::axis(change));
    }
};

// A type the tween factories accept: float, glm::vec2/3/4, glm::quat, or one given traits.
template <class T>
concept TweenValue = TweenValueTraits<T>::kSupported;

// Tweens one value reached through a getter and a setter. The start value is read from the
// getter when playback begins (after the delay), not when the tween is made.
// Warning: the getter and setter run on every step until the tween ends; whatever they point
// at must outlive it, or the tween needs a target whose `alive` turns false first.
template <TweenValue T>
class ValueTween final : public Tween {
public:
    using Traits = TweenValueTraits<T>;
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Tweens to `end` over `duration` seconds per loop; getter and setter must be set.
    ValueTween(Getter getter, Setter setter, const T& end, float duration)
        : Tween(duration), m_Get(std::move(getter)), m_Set(std::move(setter)), m_End(end), m_Start(end), m_Goal(end) {}

    void SetRelative(bool relative) override {
        if (!HasStarted()) m_Relative = relative;
    }
    // Starts at `value` and tweens to the current value instead; no effect once started.
    void SetFrom(const T& value) {
        if (HasStarted()) return;
        m_From = value;
        m_HasFrom = true;
    }
    // The values of the first loop, as resolved at start (before that: the end as given).
    const T& StartValue() const { return m_Start; }
    const T& EndValue() const { return m_Goal; }

protected:
    void Begin() override {
        const T current = m_Get();
        if (m_HasFrom) {
            m_Start = m_Relative ? Traits::Offset(current, m_From) : m_From;
            m_Goal = current;
        } else {
            m_Start = current;
            m_Goal = m_Relative ? Traits::Offset(current, m_End) : m_End;
        }
    }

    void Render(double position, bool /*forward*/) override {
        int64_t loop = 0;
        float fraction = 0.0f;
        SplitPosition(position, loop, fraction);
        T from = m_Start;
        T to = m_Goal;
        switch (GetLoopType()) {
            case LoopType::Restart:
                break;
            case LoopType::Yoyo:
                if (loop % 2 == 1) fraction = 1.0f - fraction;
                break;
            case LoopType::Incremental:
                if (loop > 0) {
                    const T change = Traits::Change(m_Start, m_Goal);
                    from = Traits::Offset(m_Start, Traits::Repeat(change, loop));
                    to = Traits::Offset(from, change);
                }
                break;
        }
        m_Set(Traits::Blend(from, to, Evaluate(GetEase(), fraction)));
    }

private:
    Getter m_Get;
    Setter m_Set;
    T m_End;  // as given: absolute, or an offset when relative
    T m_From{};
    T m_Start;  // resolved at start
    T m_Goal;
    bool m_HasFrom = false;
    bool m_Relative = false;
};

}  // namespace rf
