/*
 * Plays tweens and callbacks laid out on one timeline. The building calls put items into m_Items,
 * sorted by start time, and stretch m_Duration; they are refused once the sequence has been
 * sought, killed or nested. Render splits the old and new positions into loop and local time, then
 * walks the loops between them through PlayLoop, which handles direction, and SeekItems, which
 * seeks children and fires callbacks. Code run on the way may seek the sequence again, so a
 * generation number travels down and a false result stops the outer pass.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

namespace rf {

namespace {
double NonNegative(float seconds) {
    return seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}
}  // namespace

Sequence::Sequence() : Tween(0.0f) {}

Sequence::~Sequence() {
    // A handle may still hold a nested tween for a moment; it must read as dead, not dangle.
    for (Item& item : m_Items) {
        if (!item.tween) continue;
        item.tween->m_Parent = nullptr;
        item.tween->m_Killed = true;
    }
}

bool Sequence::IsEditable() const {
    return !m_Sought && !IsKilled() && !IsNested();
}

bool Sequence::Adopt(double at, const std::shared_ptr<Tween>& tween) {
    if (!IsEditable() || !tween || tween.get() == this) return false;
    Tween& child = *tween;
    // An editable sequence is top-level, and so must the child be: no cycles can form.
    if (child.m_Killed || child.m_Sought || child.m_Parent || child.m_Completed) return false;
    child.m_Parent = this;
    Item item;
    item.at = at;
    item.length = child.Length();
    item.tween = tween;
    // The end only moves out: with a duration of 2, a tween of length 1 placed at 0.5 leaves it at
    // 2, while at 1.5 it becomes 2.5.
    m_Duration = std::max(m_Duration, at + item.length);
    AddItem(std::move(item));
    return true;
}

void Sequence::AddItem(Item item) {
    // upper_bound puts a new item after those with the same start, so callbacks at one time fire
    // in the order added. SeekItems relies on the sorting to stop early.
    auto pos = std::upper_bound(m_Items.begin(), m_Items.end(), item.at,
                                [](double at, const Item& other) { return at < other.at; });
    m_Items.insert(pos, std::move(item));
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
    const double at = m_Duration;
    if (!Adopt(at, tween)) return false;
    m_LastAppendAt = at;
    return true;
}

// Starts alongside the last appended tween: after appending lengths 2 and 1, a join lands at 2,
// not 3. Appended intervals, callbacks and inserted tweens don't move that point.
bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
    return Adopt(m_LastAppendAt, tween);
}

bool Sequence::Insert(float atSeconds, const std::shared_ptr<Tween>& tween) {
    return Adopt(NonNegative(atSeconds), tween);
}

bool Sequence::AppendInterval(float seconds) {
    if (!IsEditable()) return false;
    m_Duration += NonNegative(seconds);
    return true;
}

bool Sequence::PrependInterval(float seconds) {
    if (!IsEditable()) return false;
    const double gap = NonNegative(seconds);
    for (Item& item : m_Items) item.at += gap;
    m_Duration += gap;
    // Shifted with the items, so a later Join still lines up with the same tween.
    m_LastAppendAt += gap;
    return true;
}

bool Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(static_cast<float>(m_Duration), std::move(fn));
}

bool Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (!IsEditable() || !fn) return false;
    Item item;
    item.at = NonNegative(atSeconds);
    item.call = std::move(fn);
    m_Duration = std::max(m_Duration, item.at);
    AddItem(std::move(item));
    return true;
}

int Sequence::KillTarget(const void* id, bool complete) {
    // A finished nested sequence is still searched, since its parent can seek it back.
    if (IsKilled() || (IsComplete() && !IsNested())) return 0;
    if (Target().id == id) return Tween::KillTarget(id, complete);
    int count = 0;
    // By index: a completion fired here may run code that touches this sequence.
    for (size_t i = 0; i < m_Items.size(); ++i) {
        std::shared_ptr<Tween> child = m_Items[i].tween;
        if (child) count += child->KillTarget(id, complete);
    }
    return count;
}

void Sequence::ResetPlayFlags() {
    Tween::ResetPlayFlags();
    m_HasPlayed = false;
    m_PlayPos = 0.0;
    for (Item& item : m_Items) {
        if (item.tween) item.tween->ResetPlayFlags();
    }
}

Sequence::Playhead Sequence::Split(double position) const {
    const double d = m_Duration;
    const int64_t loops = EffectiveLoops();
    if (d <= 0.0) return {};
    // The end of the last loop belongs to that loop: with d = 2 and 3 loops, position 4 gives loop
    // 2 at 0, but 6 gives loop 2 at 2. A loop count of zero or less has no such cap.
    if (loops > 0 && position >= static_cast<double>(loops) * d) return {loops - 1, d};
    Playhead head;
    head.loop = static_cast<int64_t>(std::floor(position / d));
    head.local = std::max(0.0, position - static_cast<double>(head.loop) * d);
    // Rounding can push the remainder up to d; it then counts as the start of the next loop, which
    // the check below caps again.
    if (head.local >= d) {
        ++head.loop;
        head.local = 0.0;
    }
    if (loops > 0 && head.loop >= loops) return {loops - 1, d};
    return head;
}

void Sequence::Render(double position, bool /*forward*/) {
    const uint32_t generation = SeekGeneration();
    const double d = m_Duration;
    const bool yoyo = GetLoopType() == LoopType::Yoyo;
    const Playhead to = Split(position);
    const Playhead from = m_HasPlayed ? Split(m_PlayPos) : Playhead{};
    // The very first pass includes whatever sits at 0; later passes start just after the playhead.
    bool inclusive = !m_HasPlayed;
    m_HasPlayed = true;

    const bool forwards = to.loop > from.loop || (to.loop == from.loop && to.local >= from.local);
    if (forwards) {
        for (int64_t loop = from.loop; loop <= to.loop; ++loop) {
            if (loop > from.loop) {
                // A Restart loop jumps back to the start; a Yoyo loop turns round where it is.
                if (!yoyo && !SeekItems(d, 0.0, false, false, 0.0, generation)) return;
                inclusive = true;
            }
            // With d = 2, going from 1 to 5 plays 1 to 2, 0 to 2 and 0 to 1.
            const double a = loop == from.loop ? from.local : 0.0;
            const double b = loop == to.loop ? to.local : d;
            if (!PlayLoop(loop, a, b, true, inclusive, generation)) return;
            inclusive = false;
            m_PlayPos = static_cast<double>(loop) * d + b;
        }
    } else {
        for (int64_t loop = from.loop; loop >= to.loop; --loop) {
            // Going back over a Restart boundary, the items first jump to the end of the loop
            // without firing callbacks.
            if (loop < from.loop && !yoyo && !SeekItems(0.0, d, false, false, 0.0, generation)) return;
            const double a = loop == from.loop ? from.local : d;
            const double b = loop == to.loop ? to.local : 0.0;
            if (!PlayLoop(loop, a, b, false, false, generation)) return;
            m_PlayPos = static_cast<double>(loop) * d + b;
        }
    }
    m_PlayPos = position;
}

bool Sequence::PlayLoop(int64_t loop, double from, double to, bool forwards, bool inclusive, uint32_t generation) {
    const double d = m_Duration;
    // Odd Yoyo loops run mirrored, so with d = 2 local time 0.5 becomes 1.5. Callbacks fire only
    // while moving forwards in an unmirrored loop.
    const bool ahead = !(GetLoopType() == LoopType::Yoyo && loop % 2 == 1);
    const double a = ahead ? from : d - from;
    const double b = ahead ? to : d - to;
    const bool fire = forwards && ahead;
    return SeekItems(a, b, fire, inclusive && fire, static_cast<double>(loop) * d, generation);
}

bool Sequence::SeekItems(double from, double to, bool fireCallbacks, bool inclusive, double loopStart,
                         uint32_t generation) {
    if (to >= from) {
        for (Item& item : m_Items) {
            if (item.at > to) break;  // not reached yet, nor is anything after it
            if (!item.tween) {
                // The window excludes its start unless inclusive: moving 1 to 2 fires a callback
                // at 2, and the next move from 2 doesn't repeat it.
                if (!fireCallbacks || item.at < from || (item.at == from && !inclusive)) continue;
                // Record the playhead first, so a callback that seeks this sequence carries on
                // from here instead of passing this call again.
                m_PlayPos = loopStart + item.at;
                if (!Guarded(item.call) || Interrupted(generation)) return false;
                continue;
            }
            Tween& child = *item.tween;
            if (child.m_Killed) continue;
            if (!child.IsTargetAlive()) {
                child.m_Killed = true;
                continue;
            }
            // A child that ended before this step is sought too, and the clamp holds it at its
            // end: start 1, length 2 and a target time of 5 give 2.
            child.Seek(std::clamp(to - item.at, 0.0, item.length));
            if (Interrupted(generation)) return false;
        }
        return true;
    }
    // Backwards: undo the later tweens first, so the earliest one sets shared values last.
    for (size_t i = m_Items.size(); i-- > 0;) {
        Item& item = m_Items[i];
        if (!item.tween || item.at > from) continue;
        Tween& child = *item.tween;
        // A child that was never sought has nothing to undo.
        if (child.m_Killed || !child.m_Sought) continue;
        if (!child.IsTargetAlive()) {
            child.m_Killed = true;
            continue;
        }
        child.Seek(std::clamp(to - item.at, 0.0, item.length));
        if (Interrupted(generation)) return false;
    }
    return true;
}

}  // namespace rf
