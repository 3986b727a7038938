#include "game/tower/mc.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/storage/Settings.h"
#include "game/shop/SkinManager.h"
#include "sdk/Gravlin.h"

const std::array<const char*, 13> mc::versionNames = {
    "GAME_END_INTERSTITIAL", "GAME_RV_SKIP_LEVEL",      "GAME_CAMERA_ANGLE",         "GAME_NEW_BACKGROUNDS",
    "GAME_WHEEL_OF_FORTUNE", "GAME_FORCED_AD_NO_ONBOARDING", "GAME_ONBOARDING_AD",   "GAME_FORCED_AD_ONBOARDING",
    "GAME_LOADING",          "GAME_COIN_MULTIPLIER",    "GAME_NEW_UI",               "GAME_HONKLE",
    "GAME_HONKLE_2"};

void mc::Awake() {
    const std::string cohort = Gravlin::GetPlayerCohort();
    for (const char* name : versionNames) {
        if (cohort == name) {
            if (auto parsed = ParseGameType(name)) gameId = *parsed;
            break;
        }
    }
    SkinManager* skins = SkinManager::Instance();
    Currency = rf::Settings::GetInt("currency", skins ? skins->m_BaseCoinCount : 0);
    BestScore = rf::Settings::GetInt("bestScore", 0);
}

void mc::AddMoney(int amount) {
    const long long next = static_cast<long long>(Currency) + amount;
    Currency = static_cast<int>(std::clamp<long long>(next, 0, INT32_MAX));
    rf::Settings::SetInt("currency", Currency);
}

float mc::GravityY() { return rf::Physics::gravity.y; }
