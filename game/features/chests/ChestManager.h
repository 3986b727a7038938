#pragma once

// The player's chest keys, kept in the settings store under "zandor:chest:keys".
class ChestManager {
public:
    static constexpr const char* KeysKey = "zandor:chest:keys";
    // The keys held (0 when never saved).
    static int Keys();
    // One more key, saved and flushed.
    static void RewardKey();
    // All keys spent, saved and flushed.
    static void ConsumeKeys();
};
