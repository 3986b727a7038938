#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace rf {

class Sequence;

// Receives the message of an exception thrown by tween user code (callbacks, getters,
// setters); the tween that ran the code is killed. An empty handler restores the default,
// which writes to stderr.
void SetTweenErrorHandler(std::function<void(std::string_view)> handler);

// One animation on the tween clock: a value tween, a sequence or a delayed call. Its own
// timeline runs from 0 through the delay and then every loop; Seek moves the playhead on it.
// Owned by the TweenManager, or by the sequence that drives it; game code holds TweenHandles.
// Warning: getters, setters and callbacks run long after they were handed over, so whatever
// they capture must outlive the tween (or give it a target whose `alive` says when it died).
class Tween {
public:
    explicit Tween(float duration);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Settings. Timing settings are ignored once a sequence drives the tween.

    // The curve value tweens follow, OutQuad unless set (sequences and delayed calls ignore it).
    void SetEase(Ease ease) { m_Ease = ease; }
    // Seconds to wait before starting; the start value is read when the wait is over.
    void SetDelay(float seconds);
    // Loop count (any negative: endless; 0 counts as 1) and how loops repeat.
    void SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on real time instead of game time; only top-level tweens have a clock of their own.
    void SetUnscaled(bool unscaled) { m_Unscaled = unscaled; }
    // The target used by TweenManager::Kill and the liveness check.
    void SetTarget(TweenTarget target) { m_Target = std::move(target); }
    // Treats the end (or From) value as an offset from the current value. Value tweens only;
    // no effect once started.
    virtual void SetRelative(bool relative) { (void)relative; }
    // Called when playback begins after the delay; again after Restart.
    void OnStart(std::function<void()> fn) { m_OnStart.Set(std::move(fn)); }
    // Called after every step that moved the tween, once the new value is set.
    void OnUpdate(std::function<void()> fn) { m_OnUpdate.Set(std::move(fn)); }
    // Called when the last loop ends, or on Complete(); never for a killed tween.
    void OnComplete(std::function<void()> fn) { m_OnComplete.Set(std::move(fn)); }

    // --- State

    // Not killed and not finished; a nested tween is active while its sequence is.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // True once the last loop has ended (for a nested tween: the end was last reached forwards).
    bool IsComplete() const { return m_Completed; }
    // True once killed, by hand, by target or because its user code threw.
    bool IsKilled() const { return m_Killed; }
    // True once a sequence drives this tween.
    bool IsNested() const { return m_Parent != nullptr; }
    // True once the delay has passed and the start value was read.
    bool HasStarted() const { return m_Started; }
    // Seconds played after the delay, over all loops.
    float Elapsed() const;
    // Length of one loop in seconds.
    float Duration() const { return static_cast<float>(m_Duration); }
    // The settings as given.
    float Delay() const { return static_cast<float>(m_Delay); }
    int Loops() const { return m_Loops; }
    LoopType GetLoopType() const { return m_LoopType; }
    Ease GetEase() const { return m_Ease; }
    bool IsUnscaled() const { return m_Unscaled; }
    const TweenTarget& Target() const { return m_Target; }
    // False once the target's liveness check has said it died.
    bool IsTargetAlive() const;
    // Length of the own timeline, delay plus every loop; infinity when endless.
    double Length() const;

    // --- Control. A nested tween ignores all but Kill: control its sequence instead.

    // Stops and resumes the clock.
    void Pause();
    void Play();
    // Rewinds to the start value (not read again) and plays anew, with the delay unless told
    // not to. Works while active, and from the tween's own completion callback.
    void Restart(bool includeDelay = true);
    // Jumps to the end as if played there in one step and fires completion; an endless tween
    // finishes the loop in progress. A dead target kills it silently instead.
    void Complete();
    // Stops for good. With `complete`, jumps to the end and fires completion first.
    void Kill(bool complete = false);

    // --- Driving, for TweenManager and Sequence.

    // Moves a top-level tween on by `dt` seconds of its clock unless it is paused or finished;
    // kills it silently instead once its target is dead.
    void Advance(float dt);
    // Moves the playhead to `time` on the own timeline (clamped to it), rendering the value and
    // firing the callbacks passed on the way.
    void Seek(double time);
    // Kills this tween (sequences: or the nested ones) whose target id is `id`; returns how many.
    virtual int KillTarget(const void* id, bool complete);

protected:
    // Reads the start state when playback first begins (value tweens call their getter).
    virtual void Begin() {}
    // Shows the tween at `position` seconds after the delay, 0 to loops * duration.
    virtual void Render(double position, bool forward) = 0;
    // Clears the per-playthrough flags (sequences: their children's too).
    virtual void ResetPlayFlags();

    // The loop count in effect: endless (-1) only for top-level tweens with a length.
    int64_t EffectiveLoops() const;
    bool IsEndless() const { return EffectiveLoops() < 0; }
    // Splits a play position into its loop and the progress through it, 0 to 1. The very end
    // belongs to the last loop; any other loop boundary starts the next loop.
    void SplitPosition(double position, int64_t& loop, float& fraction) const;
    // Bumped by every Seek and Restart, so code can tell that a callback moved the playhead.
    uint32_t SeekGeneration() const { return m_SeekGen; }
    // True when this tween was killed or its playhead moved since `generation`.
    bool Interrupted(uint32_t generation) const { return m_Killed || m_SeekGen != generation; }
    // Runs user code; an exception kills this tween and is reported. False when it threw.
    template <class Fn>
    bool Guarded(Fn&& fn);

    double m_Duration = 0.0;  // one loop, seconds

private:
    friend class Sequence;

    // A callback that survives being replaced or cleared from inside itself.
    struct Callback {
        std::function<void()> fn;
        uint32_t version = 0;
        void Set(std::function<void()> f) {
            fn = std::move(f);
            ++version;
        }
    };

    void Fire(Callback& callback);
    void Rewind();
    void Fail(const char* what);

    Sequence* m_Parent = nullptr;
    double m_Delay = 0.0;
    double m_Time = 0.0;  // playhead on the own timeline, delay included
    int m_Loops = 1;
    LoopType m_LoopType = LoopType::Restart;
    Ease m_Ease = Ease::OutQuad;
    uint32_t m_SeekGen = 0;
    bool m_Unscaled = false;
    bool m_Paused = false;
    bool m_Sought = false;      // Seek has run at least once
    bool m_Started = false;     // start state read
    bool m_StartFired = false;  // OnStart fired this playthrough
    bool m_Completed = false;
    bool m_Killed = false;
    TweenTarget m_Target;
    Callback m_OnStart, m_OnUpdate, m_OnComplete;
};

template <class Fn>
bool Tween::Guarded(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("unknown exception");
    }
    return false;
}

}  // namespace rf
