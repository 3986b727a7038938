#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace rf {

// A timeline of tweens and callbacks that plays as one tween: it has its own delay, loops
// (Restart or Yoyo; Incremental plays as Restart) and completion, and no ease. The tweens
// in it are driven by it alone; each reads its start value when the playhead first reaches it.
// Build it completely before it first plays (and before nesting it in another sequence):
// once it has played, or sits in a sequence, the editing calls below refuse and return false.
// Only a tween that has never played and is in no sequence can be added; an endless tween
// counts as one loop. Callbacks fire when the playhead passes them going forwards, so a Yoyo
// sequence fires them on its forward passes only.
class Sequence final : public Tween {
public:
    Sequence();
    ~Sequence() override;

    // Adds `tween` at the current end of the sequence.
    bool Append(const std::shared_ptr<Tween>& tween);
    // Adds `tween` to start with the last appended tween (at 0 if none was).
    bool Join(const std::shared_ptr<Tween>& tween);
    // Adds `tween` to start `atSeconds` into the sequence.
    bool Insert(float atSeconds, const std::shared_ptr<Tween>& tween);
    // Lengthens the sequence by an empty gap at its end.
    bool AppendInterval(float seconds);
    // Moves everything later by an empty gap at the start.
    bool PrependInterval(float seconds);
    // Adds a call at the current end of the sequence.
    bool AppendCallback(std::function<void()> fn);
    // Adds a call `atSeconds` into the sequence.
    bool InsertCallback(float atSeconds, std::function<void()> fn);
    // True while Append and friends are still accepted.
    bool IsEditable() const;

    int KillTarget(const void* id, bool complete) override;

protected:
    void Render(double position, bool forward) override;
    void ResetPlayFlags() override;

private:
    struct Item {
        double at = 0.0;
        double length = 0.0;           // the tween's whole timeline when it was added
        std::shared_ptr<Tween> tween;  // null for a callback
        std::function<void()> call;
    };
    struct Playhead {
        int64_t loop = 0;
        double local = 0.0;
    };

    bool Adopt(double at, const std::shared_ptr<Tween>& tween);
    void AddItem(Item item);
    Playhead Split(double position) const;
    bool PlayLoop(int64_t loop, double from, double to, bool forwards, bool inclusive, uint32_t generation);
    bool SeekItems(double from, double to, bool fireCallbacks, bool inclusive, double loopStart, uint32_t generation);

    std::vector<Item> m_Items;  // by start time; equal starts keep the order they were added in
    double m_LastAppendAt = 0.0;
    double m_PlayPos = 0.0;  // last rendered play position (loops included)
    bool m_HasPlayed = false;
};

}  // namespace rf
