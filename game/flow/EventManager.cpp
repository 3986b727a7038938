/*
 * Keeps a list of active event names and two point balances in the settings store. Names are
 * lower-cased on the way in and on each lookup, so "Sale" and "SALE" are the same event. The list
 * lives in static memory, while the balances go through the settings store on every call.
 */
#include "game/flow/EventManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/storage/Settings.h"

namespace {
bool IsBlank(const std::string& s) {
    // An empty name counts as blank too, since all_of is true for an empty range. The unsigned
    // char parameter keeps negative char values out of isspace, where they are undefined.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
int ReadCreating(const char* key) {
    // Writes the 0 on a first read, so the key exists afterwards.
    if (!rf::Settings::HasKey(key)) rf::Settings::SetInt(key, 0);
    return rf::Settings::GetInt(key, 0);
}
}  // namespace

void EventManager::AddEvent(const std::string& eventName) {
    if (IsBlank(eventName)) {
        rf::Debug::LogWarning("[EventManager.AddEvent] missing event name");
        return;
    }
    const std::string name = Lower(eventName);
    // Keeps each name in the list once, which is why RemoveEvent can stop at the first match.
    if (HasEvent(name)) {
        rf::Debug::LogWarning("[EventManager.AddEvent] event " + name + " was already added");
        return;
    }
    events.push_back(name);
}

void EventManager::RemoveEvent(const std::string& eventName) {
    if (IsBlank(eventName)) {
        rf::Debug::LogWarning("[EventManager.RemoveEvent] missing event name");
        return;
    }
    const std::string name = Lower(eventName);
    auto it = std::find(events.begin(), events.end(), name);
    if (it == events.end()) {
        rf::Debug::LogWarning("[EventManager.RemoveEvent] missing event " + name);
        return;
    }
    events.erase(it);
}

bool EventManager::HasEvent(const std::string& eventName) {
    const std::string name = Lower(eventName);
    return std::find(events.begin(), events.end(), name) != events.end();
}

int EventManager::BonusPoints() { return ReadCreating("EVENT_BONUS_POINTS"); }
void EventManager::SetBonusPoints(int value) { rf::Settings::SetInt("EVENT_BONUS_POINTS", value); }
int EventManager::HeldBonusPoints() { return ReadCreating("EVENT_HELD_BONUS_POINTS"); }
void EventManager::SetHeldBonusPoints(int value) { rf::Settings::SetInt("EVENT_HELD_BONUS_POINTS", value); }
