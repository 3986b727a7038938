#pragma once
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace rf {

// A TweenHandle to a Sequence, adding the timeline editing calls. Build the whole timeline
// before the next TweenManager::Update; see Sequence for what each call accepts.
//   tweens.CreateSequence().Append(fadeIn).AppendInterval(0.5f).Append(fadeOut).SetLoops(2);
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    // Wraps a sequence already owned by the manager.
    explicit SequenceHandle(std::weak_ptr<Tween> sequence) : TweenHandle(std::move(sequence)) {}

    // Adds `tween` at the current end.
    const SequenceHandle& Append(const TweenHandle& tween) const;
    // Adds `tween` to start with the last appended tween.
    const SequenceHandle& Join(const TweenHandle& tween) const;
    // Adds `tween` to start `atSeconds` into the sequence.
    const SequenceHandle& Insert(float atSeconds, const TweenHandle& tween) const;
    // Adds an empty gap at the end.
    const SequenceHandle& AppendInterval(float seconds) const;
    // Adds an empty gap at the start, moving everything later.
    const SequenceHandle& PrependInterval(float seconds) const;
    // Adds a call at the current end.
    const SequenceHandle& AppendCallback(std::function<void()> fn) const;
    // Adds a call `atSeconds` into the sequence.
    const SequenceHandle& InsertCallback(float atSeconds, std::function<void()> fn) const;

    // The TweenHandle settings that apply to a sequence, typed for chaining.
    const SequenceHandle& SetDelay(float seconds) const;
    const SequenceHandle& SetLoops(int count, LoopType type = LoopType::Restart) const;
    const SequenceHandle& SetUnscaled(bool unscaled = true) const;
    const SequenceHandle& SetTarget(TweenTarget target) const;
    const SequenceHandle& OnStart(std::function<void()> fn) const;
    const SequenceHandle& OnUpdate(std::function<void()> fn) const;
    const SequenceHandle& OnComplete(std::function<void()> fn) const;
    const SequenceHandle& Pause() const;
    const SequenceHandle& Play() const;
};

}  // namespace rf
