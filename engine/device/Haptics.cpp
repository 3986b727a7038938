/*
 * Counts each impact by strength and logs it, with the enum value indexing both counter and name.
 */
#include "engine/device/Haptics.h"

#include "engine/core/Debug.h"

namespace rf {

void Haptics::Play(Impact impact) {
    static constexpr const char* kNames[] = {"light", "medium", "heavy"};
    s_Counts[static_cast<int>(impact)] += 1;
    Debug::Log(std::string("[Haptics] ") + kNames[static_cast<int>(impact)] + " impact");
}

}  // namespace rf
