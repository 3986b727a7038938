#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/config/ABTContext.h"
#include "game/config/CMABTGroup.h"
#include "game/config/CMABTOverride.h"

// Runs the A/B tests of the config model: decides once per player and group whether the
// player belongs to it (kept in the settings store), computes the A/B values and applies
// the members' overrides to the records in memory, before any feature reads them.
class ABTManager {
public:
    // "{0}" is the group id.
    static constexpr const char* ABTGroupSettingsKey = "zandor:abt:group:{0}";

    static inline bool Initialised = false;
    static inline std::map<std::string, std::shared_ptr<CMABTGroup>> UserActiveGroups;
    static inline std::vector<std::string> UserActiveGroupIds;  // in admission order
    static inline std::map<std::string, std::string> Values;
    static inline std::map<std::string, std::shared_ptr<CMABTOverride>> UserActiveOverrides;
    static inline bool verbose = false;

    // Init for this device and clock (rf::Device) and the loaded configuration: what the
    // start-up sequence calls when the config model raises OnInit.
    static void Init(bool verbose);
    // The device, clock and configuration facts Init(verbose) decides with.
    static ABTContext CurrentContext();
    // Decides the groups, then the values, then the overrides, for the device and clock of
    // `context`; needs the configuration and the config model to be initialised.
    static void Init(bool verbose, const ABTContext& context);
    // The value text for this player, or "" (with a warning) when there is none.
    static std::string GetValue(const std::string& valueId);
    // The settings key that keeps the decision for the group.
    static std::string GroupSettingsKey(const std::string& groupId);

private:
    static bool InitGroups(const ABTContext& context);
    static void ProcessGroup(const std::shared_ptr<CMABTGroup>& group, const ABTContext& context);
    static bool InitValues();
    static bool InitOverrides();
};
