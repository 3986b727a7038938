/*
 * Saves and restores a skin's owned and seen flags under keys built from its id; skin 4 uses
 * "Skin4Unlocked". Changing an id therefore detaches the skin from its saved state.
 */
#include "game/shop/SkinData.h"

#include "engine/storage/Settings.h"
#include "game/flow/UtilsPrefs.h"

const char* SkinTypeName(ESkinType type) {
    switch (type) {
        case ESkinType::CURRENCY: return "CURRENCY";
        case ESkinType::RV: return "RV";
        case ESkinType::ACHIEVEMENT: return "ACHIEVEMENT";
        case ESkinType::TROPHYROAD: return "TROPHYROAD";
        case ESkinType::DAILYREWARD: return "DAILYREWARD";
    }
    return "UNKNOWN";
}

void SkinData::SaveState() {
    const std::string prefix = "Skin" + std::to_string(m_ID);
    PrefsSp::SetBool(prefix + "Unlocked", m_IsUnlocked);
    PrefsSp::SetBool(prefix + "SelectedUnlocked", m_HasBeenSelectedSinceUnlock);
}

void SkinData::LoadState() {
    const std::string prefix = "Skin" + std::to_string(m_ID);
    m_IsUnlocked = UtilsPrefs::GetBool(prefix + "Unlocked");
    bool seen = true;
    // Copied over when the key exists; otherwise the field keeps its value, by default true, and
    // the skin isn't flagged as new.
    if (PrefsSp::GetBool(prefix + "SelectedUnlocked", seen)) m_HasBeenSelectedSinceUnlock = seen;
}

void SkinData::Unlock() {
    m_IsUnlocked = true;
    m_HasBeenSelectedSinceUnlock = false;
    SaveState();
}
