#pragma once
#include <cstddef>
#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/ValueTween.h"

namespace rf {

// Owns every live tween and advances them once a frame, in creation order. A tween made
// during an Update (from a callback) starts on the next one. Finished and killed tweens are
// dropped at the end of each Update; their handles then read as inactive.
class TweenManager {
public:
    TweenManager() = default;
    // Kills every tween (no completions fire).
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens a value to `end` over `duration` seconds, starting from whatever `getter` returns
    // once the delay is over. T is taken from `end`: float, glm::vec2/3/4 or glm::quat.
    // Returns an empty handle when the getter or setter is missing.
    template <TweenValue T>
    TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                   std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration);
    // Tweens only the alpha of a colour; the other channels are read back on every step, so
    // changes made to them meanwhile are kept. Returns an empty handle when a function is missing.
    TweenHandle ToAlpha(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, float endAlpha,
                        float duration);
    // An empty sequence to fill with SequenceHandle::Append and friends before the next Update.
    SequenceHandle CreateSequence();
    // Calls `fn` once `seconds` have passed on game time (or real time when `unscaled`); with
    // SetLoops it calls again every `seconds`, completion coming after the last call.
    TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);
    // Takes ownership of a tween made elsewhere (custom Tween subclasses) that no manager or
    // sequence holds yet; it starts on the next Update. Null gives an empty handle.
    TweenHandle Add(std::shared_ptr<Tween> tween);

    // Advances every top-level tween by its clock's delta: game time, or real time for
    // unscaled ones. Tweens whose target died are killed silently before they run. A call
    // made from inside a tween callback is ignored.
    void Update(float scaledDt, float unscaledDt);
    // Kills every tween whose target id is `targetId`, nested ones included; with `complete`
    // each jumps to its end and fires its completion first. Returns how many; a null id kills none.
    int Kill(const void* targetId, bool complete = false);
    // Kills every tween; no completions fire.
    void KillAll();
    // Top-level tweens (a sequence counts once) that are neither finished nor killed.
    size_t CountActive() const;

private:
    void Compact();

    std::vector<std::shared_ptr<Tween>> m_Tweens;  // creation order
    int m_Busy = 0;                                // depth of Update / Kill loops running now
};

template <TweenValue T>
TweenHandle TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                             std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
    if (!getter || !setter) return {};
    return Add(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}

}  // namespace rf
