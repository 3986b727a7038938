#pragma once
#include <string>
#include <vector>

// The register of active live events (lower-case names, so lookups ignore case) and the
// saved live-event point balances.
class EventManager {
public:
    static inline std::vector<std::string> events;

    static void AddEvent(const std::string& eventName);
    static void RemoveEvent(const std::string& eventName);
    static bool HasEvent(const std::string& eventName);

    // "EVENT_BONUS_POINTS" and "EVENT_HELD_BONUS_POINTS", saved as 0 on first read.
    static int BonusPoints();
    static void SetBonusPoints(int value);
    static int HeldBonusPoints();
    static void SetHeldBonusPoints(int value);
};
