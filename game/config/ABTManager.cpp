/*
 * Works out which test groups the player is in and what follows from that. Init drops earlier
 * results, checks that the configuration and its model are ready, then runs InitGroups, InitValues
 * and InitOverrides in that order, because the last two look up membership in UserActiveGroups.
 * Group decisions persist in the settings store; the other results live in static members and are
 * rebuilt by each Init.
 */
#include "game/config/ABTManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/storage/Settings.h"
#include "game/config/CMABTValue.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigModelManager.h"

namespace {

// Callers test `verbose` first, so the line is only built when it is written.
void Info(const std::string& line) {
    if (ABTManager::verbose) rf::Debug::Log(line);
}

}  // namespace

std::string ABTManager::GroupSettingsKey(const std::string& groupId) {
    std::string key = ABTGroupSettingsKey;
    // Group "g1" gives "zandor:abt:group:g1". The pattern must keep its "{0}": without it find
    // returns npos and replace throws.
    key.replace(key.find("{0}"), 3, groupId);
    return key;
}

ABTContext ABTManager::CurrentContext() {
    ABTContext context;
    context.nowUtcSeconds = static_cast<int64_t>(rf::Device::Now());
    context.utcOffsetHours = static_cast<float>(rf::Device::UtcOffsetHours());
    context.language = rf::Device::SystemLanguage();
    context.platform = rf::Device::PlatformName();
    context.configVersion = ConfigManager::Version();
    context.configInitialised = ConfigManager::Initialised();
    return context;
}

void ABTManager::Init(bool verboseLogs) {
    Init(verboseLogs, CurrentContext());
}

void ABTManager::Init(bool verboseLogs, const ABTContext& context) {
    verbose = verboseLogs;
    // Cleared before the checks below, so an Init that stops early leaves no groups or values from
    // a previous run.
    UserActiveGroups.clear();
    UserActiveGroupIds.clear();
    Values.clear();
    UserActiveOverrides.clear();
    if (!context.configInitialised) {
        rf::Debug::LogWarning(
            "[ABTManager.Init] ConfigManager was not initialised, please call ConfigManager.Init first and listen for "
            "OnInit "
            "event");
        return;
    }
    if (!ConfigModelManager::Initialised) {
        rf::Debug::LogWarning(
            "[ABTManager.Init] ConfigModelManager was not initialised, please call ConfigModelManager.Init first and "
            "listen for "
            "OnInit event");
        return;
    }
    // Stops at the first step that returns false; Initialised is set only after all three succeed.
    if (!InitGroups(context) || !InitValues() || !InitOverrides()) return;
    Initialised = true;
}

bool ABTManager::InitGroups(const ABTContext& context) {
    auto groups = ConfigModelManager::GetConfigModel<CMABTGroup>();
    // A missing model is a failure, while an empty list is fine and simply yields no groups.
    if (!groups) {
        rf::Debug::LogWarning("[ABTManager.InitGroups] missing ABTGroup config model data");
        return false;
    }
    for (const auto& group : *groups) ProcessGroup(group, context);
    return true;
}

void ABTManager::ProcessGroup(const std::shared_ptr<CMABTGroup>& group, const ABTContext& context) {
    const std::string& id = group->Id();
    if (verbose) Info("[ABTManager.ProcessGroup] processing AB testing group " + id);
    // Returns before the settings are touched, so an inactive group stores no decision and an
    // undecided player is drawn once it becomes active. An earlier decision is kept but has no
    // effect meanwhile.
    if (!group->CheckActive(verbose, context)) {
        if (verbose) Info("[ABTManager.ProcessGroup] group " + id + " is not active");
        return;
    }
    const std::string key = GroupSettingsKey(id);
    bool member = false;
    // A stored decision is final: the filters and the rollout are not looked at again, so changing
    // the percentage affects only players not yet decided.
    if (rf::Settings::HasKey(key)) {
        member = rf::Settings::GetInt(key, 0) == 1;
        if (verbose)
            Info(member ? "[ABTManager.ProcessGroup] user was in group " + id
                        : "[ABTManager.ProcessGroup] user was  not in group " + id);
    } else {
        const float r = rf::Random::value();  // drawn whatever the filters say, so draws stay aligned
        // With a rollout of 30, r = 0.25 gives 25 and admits the player, while r = 0.30 is about
        // the limit itself. The comparison is strict, so a rollout of 0 admits nobody.
        member = group->CheckUser(verbose, context) && r * 100.0f < group->RolloutPercentage();
        // A refusal is stored too, as 0; otherwise HasKey would miss it and the player would be
        // drawn again at the next start.
        rf::Settings::SetInt(key, member ? 1 : 0);
        rf::Settings::Save();
        if (verbose)
            Info(member ? "[ABTManager.ProcessGroup] user is in group " + id
                        : "[ABTManager.ProcessGroup] user is not in group " + id);
    }
    if (!member) return;
    UserActiveGroups[id] = group;
    UserActiveGroupIds.push_back(id);
}

bool ABTManager::InitValues() {
    auto values = ConfigModelManager::GetConfigModel<CMABTValue>();
    if (!values) {
        rf::Debug::LogWarning("[ABTManager.InitValues] missing ABTValue config model data");
        return false;
    }
    for (const auto& value : *values) {
        auto group = value->Group();
        // Such a value gets no entry at all, not even its default, so GetValue will warn about it.
        if (!group) {
            rf::Debug::LogWarning("[ABTManager.InitValues] missing group for value " + value->Id());
            continue;
        }
        const bool member = UserActiveGroups.count(group->Id()) > 0;
        // Non-members and inactive values get the default, so a lookup works for every player and
        // not just for members.
        Values[value->Id()] = value->Active() && member ? value->GroupValue() : value->DefaultValue();
    }
    return true;
}

bool ABTManager::InitOverrides() {
    auto overrides = ConfigModelManager::GetConfigModel<CMABTOverride>();
    if (!overrides) {
        rf::Debug::LogWarning("[ABTManager.InitOverrides] missing ABTOverride config model data");
        return false;
    }
    for (const auto& o : *overrides) {
        // Tested before the group, so a switched-off override with a missing group causes no
        // warning.
        if (!o->Active()) continue;
        auto group = o->Group();
        if (!group) {
            rf::Debug::LogWarning("[ABTManager.InitOverrides] missing group for override " + o->Id());
            continue;
        }
        // Other players' records keep their configured values.
        if (!UserActiveGroups.count(group->Id())) continue;
        UserActiveOverrides[o->Id()] = o;
        // Changes the loaded record itself, so code that copied the property before this point
        // keeps the old value.
        if (!ConfigModelManager::SetConfigModelObject(o->Sheet(), o->ItemId(), o->Property(), o->Value()))
            rf::Debug::LogWarning("[ABTManager.InitOverrides] override " + o->Id() +
                                  " changed nothing: check that sheet " + o->Sheet() + " has a record " + o->ItemId() +
                                  " with a member " + o->Property() + " that takes the value " + o->Value());
    }
    return true;
}

std::string ABTManager::GetValue(const std::string& valueId) {
    // Uses find because operator[] would insert an empty entry for an unknown id.
    auto it = Values.find(valueId);
    if (it != Values.end()) return it->second;
    rf::Debug::LogWarning("[ABTManager.GetValue] missing value " + valueId);
    return {};
}
