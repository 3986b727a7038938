/*
 * Gives game code access to a tween without owning it. Each call locks the weak pointer first:
 * queries answer false or 0 when the tween is gone, and settings go through Apply, which also
 * skips killed tweens. Complete and Kill lock directly, as they return no handle to chain on. A
 * finished tween can still be reached until its owners let go of it.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace rf {

namespace {

// T must match the tween's value type exactly: a float given to a vec3 tween fails the cast and is
// dropped without a report.
template <class T>
void SetFrom(Tween& tween, const T& value) {
    if (auto* typed = dynamic_cast<ValueTween<T>*>(&tween)) typed->SetFrom(value);
}

}  // namespace

bool TweenHandle::IsActive() const {
    auto t = m_Tween.lock();
    return t && t->IsActive();
}

bool TweenHandle::IsPlaying() const {
    auto t = m_Tween.lock();
    return t && t->IsPlaying();
}

bool TweenHandle::HasStarted() const {
    auto t = m_Tween.lock();
    return t && t->HasStarted();
}

float TweenHandle::Elapsed() const {
    auto t = m_Tween.lock();
    // A 0 here can also come from a live tween still in its delay, so use IsActive to tell the two
    // apart.
    return t ? t->Elapsed() : 0.0f;
}

float TweenHandle::Duration() const {
    auto t = m_Tween.lock();
    return t ? t->Duration() : 0.0f;
}

// Apply runs `fn` at once or not at all, so the lambdas below may capture their arguments by
// reference and move from them.
template <class Fn>
const TweenHandle& TweenHandle::Apply(Fn&& fn) const {
    // The lock keeps the tween alive through the call, whatever its callbacks do.
    if (auto t = m_Tween.lock(); t && !t->IsKilled()) fn(*t);
    return *this;
}

const TweenHandle& TweenHandle::SetEase(Ease ease) const {
    return Apply([&](Tween& t) { t.SetEase(ease); });
}
const TweenHandle& TweenHandle::SetDelay(float seconds) const {
    return Apply([&](Tween& t) { t.SetDelay(seconds); });
}
const TweenHandle& TweenHandle::SetLoops(int count, LoopType type) const {
    return Apply([&](Tween& t) { t.SetLoops(count, type); });
}
const TweenHandle& TweenHandle::SetUnscaled(bool unscaled) const {
    return Apply([&](Tween& t) { t.SetUnscaled(unscaled); });
}
const TweenHandle& TweenHandle::SetTarget(TweenTarget target) const {
    return Apply([&](Tween& t) { t.SetTarget(std::move(target)); });
}
const TweenHandle& TweenHandle::SetRelative(bool relative) const {
    return Apply([&](Tween& t) { t.SetRelative(relative); });
}
const TweenHandle& TweenHandle::From(float value) const {
    return Apply([&](Tween& t) { SetFrom(t, value); });
}
const TweenHandle& TweenHandle::From(const glm::vec2& value) const {
    return Apply([&](Tween& t) { SetFrom(t, value); });
}
const TweenHandle& TweenHandle::From(const glm::vec3& value) const {
    return Apply([&](Tween& t) { SetFrom(t, value); });
}
const TweenHandle& TweenHandle::From(const glm::vec4& value) const {
    return Apply([&](Tween& t) { SetFrom(t, value); });
}
const TweenHandle& TweenHandle::From(const glm::quat& value) const {
    return Apply([&](Tween& t) { SetFrom(t, value); });
}
const TweenHandle& TweenHandle::OnStart(std::function<void()> fn) const {
    return Apply([&](Tween& t) { t.OnStart(std::move(fn)); });
}
const TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) const {
    return Apply([&](Tween& t) { t.OnUpdate(std::move(fn)); });
}
const TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) const {
    return Apply([&](Tween& t) { t.OnComplete(std::move(fn)); });
}
const TweenHandle& TweenHandle::Pause() const {
    return Apply([](Tween& t) { t.Pause(); });
}
const TweenHandle& TweenHandle::Play() const {
    return Apply([](Tween& t) { t.Play(); });
}
const TweenHandle& TweenHandle::Restart(bool includeDelay) const {
    // This works from the tween's own completion callback because TweenManager::Update removes
    // finished tweens only after its loop; by then the restart has cleared the completed flag and
    // the tween stays.
    return Apply([&](Tween& t) { t.Restart(includeDelay); });
}

void TweenHandle::Complete() const {
    if (auto t = m_Tween.lock()) t->Complete();
}

void TweenHandle::Kill(bool complete) const {
    // The lock holds a reference while completion callbacks run, so the tween outlives the call
    // even if its owner drops it meanwhile.
    if (auto t = m_Tween.lock()) t->Kill(complete);
}

}  // namespace rf
