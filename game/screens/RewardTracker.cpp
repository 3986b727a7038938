/*
 * Keeps three families of one-way flags in the settings store, each key being a prefix followed by
 * the group number. Check and Mark carry the shared logic.
 */
#include "game/screens/RewardTracker.h"

#include <string>

#include "engine/storage/Settings.h"

namespace {

bool Check(const char* prefix, int n) {
    const std::string key = prefix + std::to_string(n);
    if (!rf::Settings::HasKey(key)) {
        // The first query creates the key, so n = 3 leaves "BEEN_LEVEL3" stored as 0 until it is
        // marked.
        rf::Settings::SetInt(key, 0);
        return false;
    }
    return rf::Settings::GetInt(key, 0) == 1;
}

void Mark(const char* prefix, int n) { rf::Settings::SetInt(prefix + std::to_string(n), 1); }

}  // namespace

bool RewardTracker::CheckBeenLevel(int n) { return Check("BEEN_LEVEL", n); }
bool RewardTracker::CheckRewardUnlocked(int n) { return Check("REWARD_UNLOCKED", n); }
bool RewardTracker::CheckRewardSeen(int n) { return Check("REWARD_SEEN", n); }
void RewardTracker::BeenLevel(int n) { Mark("BEEN_LEVEL", n); }
void RewardTracker::RewardUnlocked(int n) { Mark("REWARD_UNLOCKED", n); }
void RewardTracker::RewardSeen(int n) { Mark("REWARD_SEEN", n); }
