#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/Sequence.h"

namespace rf {

namespace {

// Waits its length, then runs its call (before completion fires). With loops, it calls at the
// end of every loop, catching up on loops a long step passed over.
class DelayedCallTween final : public Tween {
public:
    DelayedCallTween(float seconds, std::function<void()> fn) : Tween(seconds), m_Call(std::move(fn)) {}

protected:
    void Render(double position, bool forward) override {
        int64_t loop = 0;
        float fraction = 0.0f;
        SplitPosition(position, loop, fraction);
        const int64_t ended = fraction >= 1.0f ? loop + 1 : loop;
        if (!forward) {
            m_Calls = ended;  // played back by a sequence: those calls count as made
            return;
        }
        const uint32_t generation = SeekGeneration();
        while (m_Calls < ended && m_Call) {
            ++m_Calls;
            m_Call();
            if (Interrupted(generation)) return;
        }
    }
    void ResetPlayFlags() override {
        Tween::ResetPlayFlags();
        m_Calls = 0;
    }

private:
    std::function<void()> m_Call;
    int64_t m_Calls = 0;  // loops whose call has run
};

}  // namespace

TweenManager::~TweenManager() {
    for (const auto& tween : m_Tweens) tween->Kill();
}

TweenHandle TweenManager::ToAlpha(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                                  float endAlpha, float duration) {
    if (!getter || !setter) return {};
    auto readAlpha = [getter]() { return getter().a; };
    auto writeAlpha = [getter, setter](const float& alpha) {
        glm::vec4 colour = getter();
        colour.a = alpha;
        setter(colour);
    };
    return To<float>(std::move(readAlpha), std::move(writeAlpha), endAlpha, duration);
}

SequenceHandle TweenManager::CreateSequence() {
    auto sequence = std::make_shared<Sequence>();
    m_Tweens.push_back(sequence);
    return SequenceHandle(sequence);
}

TweenHandle TweenManager::DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
    auto call = std::make_shared<DelayedCallTween>(seconds, std::move(fn));
    call->SetUnscaled(unscaled);
    return Add(std::move(call));
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return {};
    m_Tweens.push_back(tween);
    return TweenHandle(tween);
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    if (m_Busy > 0) return;
    ++m_Busy;
    // Only the tweens that exist now: those made by callbacks below wait for the next Update.
    const size_t count = m_Tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Nothing is erased while m_Busy is set, so the tween outlives this call even if a
        // callback kills everything; the vector may grow, hence the index.
        Tween* tween = m_Tweens[i].get();
        tween->Advance(tween->IsUnscaled() ? unscaledDt : scaledDt);
    }
    --m_Busy;
    Compact();
}

int TweenManager::Kill(const void* targetId, bool complete) {
    if (!targetId) return 0;
    ++m_Busy;
    int killed = 0;
    const size_t count = m_Tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = m_Tweens[i].get();
        if (!tween->IsNested()) killed += tween->KillTarget(targetId, complete);
    }
    --m_Busy;
    Compact();
    return killed;
}

void TweenManager::KillAll() {
    for (size_t i = 0; i < m_Tweens.size(); ++i) m_Tweens[i]->Kill();
    Compact();
}

size_t TweenManager::CountActive() const {
    return static_cast<size_t>(std::count_if(m_Tweens.begin(), m_Tweens.end(), [](const std::shared_ptr<Tween>& t) {
        return !t->IsNested() && t->IsActive();
    }));
}

void TweenManager::Compact() {
    // Inside a running loop the indices must hold still; the outermost loop compacts.
    if (m_Busy > 0) return;
    m_Tweens.erase(std::remove_if(m_Tweens.begin(), m_Tweens.end(),
                                  [](const std::shared_ptr<Tween>& t) { return t->IsNested() || !t->IsActive(); }),
                   m_Tweens.end());
}

}  // namespace rf
