/*
 * Decides which layer items a player of the cohort may meet, by comparing the tower's level with
 * per-piece levels from the config model. Bootstrap runs Init at once or leaves it to the
 * configuration's OnInit event; Init fills the shared `_pieces` list, and CheckUnlock reads it
 * through the ids from PieceId. Until Init has run the list is empty, so CheckUnlock holds nothing
 * back in the cohort.
 */
#include "game/config/OstrelFlowManager.h"

#include <filesystem>
#include <string>

#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/config/CMGamePieces.h"
#include "game/config/ConfigModelManager.h"

#include "game/config/ConfigManager.h"
#include "game/tower/Base.h"
#include "sdk/Gravlin.h"

namespace {
bool InCohort() { return Gravlin::GetPlayerCohort() == "OSTREL_FLOW"; }

// A piece's picture, when the build ships one; pieces without a picture still unlock.
rf::SpritePtr LoadIcon(const std::string& relative) {
    const std::string path = rf::Resources::Current().AssetPath(relative + ".png");
    std::error_code ec;
    // With the error_code overload a failing file query counts as no picture instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    if (auto texture = rf::Texture::LoadFile(path)) return rf::Sprite::Create(texture, relative);
    return nullptr;
}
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
    // An error drops only this handler; s_OnConfigInit keeps waiting, so a later successful
    // initialisation still fills the list.
    s_OnConfigError = ConfigManager::OnError.Add([](const std::string&) { s_OnConfigError.Reset(); });
}

void OstrelFlowManager::Init() {
    _pieces.clear();
    if (auto records = ConfigModelManager::GetConfigModel<CMGamePieces>()) {
        for (const auto& record : *records) {
            GamePiece piece;
            piece.Name = record->Id();
            piece.Level = record->Level();
            piece.Icon = LoadIcon("OstrelFlow/Textures/" + record->Icon());
            _pieces.push_back(std::move(piece));
        }
    }
}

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
        // The first record with the id decides, and Level counts in steps of five tower levels: a
        // piece with Level 2 is held back at level 9 and appears from level 10.
        if (p.Name == id) return Base::currentLevel / 5 >= p.Level;
    }
    return true;
}
