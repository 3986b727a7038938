#pragma once
#include <functional>

namespace rf {

// How a tween with several loops plays each one after the first.
enum class LoopType {
    Restart,      // jump back to the start value and play again
    Yoyo,         // play backwards, then forwards again, and so on
    Incremental,  // carry on from the end, adding the start-to-end change each loop
};

// What a tween animates, for bulk kills and liveness. `id` groups tweens for
// TweenManager::Kill; `alive` is asked before every step, and once it says false the tween
// is killed silently, without touching its setter again. An empty `alive` means always alive.
struct TweenTarget {
    const void* id = nullptr;
    std::function<bool()> alive;
};

}  // namespace rf
