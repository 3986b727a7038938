/*
 * Loads the saved state of the catalogue on waking and answers linear searches over it. Returned
 * pointers are borrowed from the shared entries in m_SkinDatas.
 */
#include "game/shop/SkinManager.h"

#include "engine/core/Random.h"

void SkinManager::Awake() {
    for (const auto& skin : m_SkinDatas) skin->LoadState();
}

bool SkinManager::HasUnlockedNewSkin() const {
    for (const auto& skin : m_SkinDatas) {
        if (skin->m_IsUnlocked && !skin->m_HasBeenSelectedSinceUnlock) return true;
    }
    return false;
}

SkinData* SkinManager::GetSkinDataByID(int id) const {
    for (const auto& skin : m_SkinDatas) {
        if (skin->m_ID == id) return skin.get();
    }
    return nullptr;
}

SkinData* SkinManager::GetRandomLockedSkinDataByType(ESkinType type) const {
    std::vector<SkinData*> locked;
    for (const auto& skin : m_SkinDatas) {
        if (skin->m_SkinType == type && !skin->m_IsUnlocked) locked.push_back(skin.get());
    }
    if (locked.empty()) return nullptr;
    // The upper bound is exclusive, so the draw stays a valid index; the empty list was ruled out
    // above.
    return locked[static_cast<size_t>(rf::Random::Range(0, static_cast<int>(locked.size())))];
}
