#pragma once

// Saved flags of the game-piece unlocks shown every five levels; n is the level group
// (0-based level index / 5). Each Check writes 0 when its key is missing.
class RewardTracker {
public:
    // True when "BEEN_LEVEL" + n holds 1.
    static bool CheckBeenLevel(int n);
    // True when "REWARD_UNLOCKED" + n holds 1.
    static bool CheckRewardUnlocked(int n);
    // True when "REWARD_SEEN" + n holds 1.
    static bool CheckRewardSeen(int n);
    // Write 1 under the matching key.
    static void BeenLevel(int n);
    static void RewardUnlocked(int n);
    static void RewardSeen(int n);
};
