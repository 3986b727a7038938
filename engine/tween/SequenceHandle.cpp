/*
 * Passes chained timeline edits on to the Sequence behind a weak handle. An edit locks the handle
 * and casts the result, and does nothing when the tween is gone or is of another kind. The bool
 * that Sequence returns is dropped, so a refused edit leaves no trace in the chain. Settings,
 * Pause and Play reuse the TweenHandle versions and change only the return type, which lets Append
 * follow SetLoops.
 */
#include "engine/tween/SequenceHandle.h"

#include <memory>

#include "engine/tween/Sequence.h"

namespace rf {

namespace {

// Casting a null pointer gives null, so one test covers both an expired handle and a tween that is
// no Sequence.
std::shared_ptr<Sequence> AsSequence(const TweenHandle& handle) {
    return std::dynamic_pointer_cast<Sequence>(handle.Lock());
}

}  // namespace

const SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) const {
    // An expired `tween` handle arrives in Sequence::Append as a null pointer; it is not filtered
    // here.
    if (auto s = AsSequence(*this)) s->Append(tween.Lock());
    return *this;
}

const SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) const {
    if (auto s = AsSequence(*this)) s->Join(tween.Lock());
    return *this;
}

const SequenceHandle& SequenceHandle::Insert(float atSeconds, const TweenHandle& tween) const {
    if (auto s = AsSequence(*this)) s->Insert(atSeconds, tween.Lock());
    return *this;
}

const SequenceHandle& SequenceHandle::AppendInterval(float seconds) const {
    if (auto s = AsSequence(*this)) s->AppendInterval(seconds);
    return *this;
}

const SequenceHandle& SequenceHandle::PrependInterval(float seconds) const {
    if (auto s = AsSequence(*this)) s->PrependInterval(seconds);
    return *this;
}

const SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) const {
    if (auto s = AsSequence(*this)) s->AppendCallback(std::move(fn));
    return *this;
}

const SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, std::function<void()> fn) const {
    if (auto s = AsSequence(*this)) s->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

const SequenceHandle& SequenceHandle::SetDelay(float seconds) const {
    // The qualified name is needed: a plain SetDelay would find this method again and recurse
    // without end.
    TweenHandle::SetDelay(seconds);
    return *this;
}

const SequenceHandle& SequenceHandle::SetLoops(int count, LoopType type) const {
    TweenHandle::SetLoops(count, type);
    return *this;
}

const SequenceHandle& SequenceHandle::SetUnscaled(bool unscaled) const {
    TweenHandle::SetUnscaled(unscaled);
    return *this;
}

const SequenceHandle& SequenceHandle::SetTarget(TweenTarget target) const {
    TweenHandle::SetTarget(std::move(target));
    return *this;
}

const SequenceHandle& SequenceHandle::OnStart(std::function<void()> fn) const {
    TweenHandle::OnStart(std::move(fn));
    return *this;
}

const SequenceHandle& SequenceHandle::OnUpdate(std::function<void()> fn) const {
    TweenHandle::OnUpdate(std::move(fn));
    return *this;
}

const SequenceHandle& SequenceHandle::OnComplete(std::function<void()> fn) const {
    TweenHandle::OnComplete(std::move(fn));
    return *this;
}

const SequenceHandle& SequenceHandle::Pause() const {
    TweenHandle::Pause();
    return *this;
}

const SequenceHandle& SequenceHandle::Play() const {
    TweenHandle::Play();
    return *this;
}

}  // namespace rf
