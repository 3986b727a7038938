#include "game/config/OstrelFlowManager.h"

#include <string>

#include "game/config/ConfigManager.h"
#include "game/tower/Base.h"
#include "sdk/Gravlin.h"

namespace {
bool InCohort() { return Gravlin::GetPlayerCohort() == "OSTREL_FLOW"; }
}  // namespace

void OstrelFlowManager::Bootstrap() {
    if (!InCohort() || _initialised) return;
    if (ConfigManager::Initialised()) {
        Init();
        return;
    }
    s_OnConfigInit = ConfigManager::OnInit.Add([] {
        s_OnConfigInit.Reset();
        Init();
    });
    s_OnConfigError = ConfigManager::OnError.Add([](const std::string&) { s_OnConfigError.Reset(); });
}

void OstrelFlowManager::Init() { _pieces.clear(); }

const char* OstrelFlowManager::PieceId(GamePlatformItemType type) {
    switch (type) {
        case GamePlatformItemType::BoostPowerup: return "boost_powerup";
        case GamePlatformItemType::ShieldPowerup: return "shield_powerup";
        case GamePlatformItemType::FeverPowerup: return "fever_powerup";
        case GamePlatformItemType::Boxer: return "boxer";
        case GamePlatformItemType::Rotator: return "rotator";
        case GamePlatformItemType::Wall: return "wall";
        case GamePlatformItemType::BigWall: return "big_wall";
        case GamePlatformItemType::Sticky: return "sticky";
        case GamePlatformItemType::SwitchPlatform: return "switch_platform";
        default: return nullptr;
    }
}

bool OstrelFlowManager::CheckUnlock(GamePlatformItemType type) {
    if (!InCohort()) return type == GamePlatformItemType::Wall || type == GamePlatformItemType::BigWall;
    const char* id = PieceId(type);
    if (!id) return true;
    for (const GamePiece& p : _pieces) {
        if (p.Name == id) return Base::currentLevel / 5 >= p.Level;
    }
    return true;
}
