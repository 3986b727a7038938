#pragma once
#include <string>

#include "engine/render/Sprite.h"
#include "game/shop/ESkinType.h"

// One skin of the catalogue and its saved state ("Skin" + id + "Unlocked" and
// "Skin" + id + "SelectedUnlocked").
class SkinData {
public:
    virtual ~SkinData() = default;

    int m_ID = 0;
    bool m_IsSelected = false;
    bool m_IsUnlocked = false;
    bool m_HasBeenSelectedSinceUnlock = true;
    rf::SpritePtr m_SkinSprite;
    ESkinType m_SkinType = ESkinType::CURRENCY;
    std::string m_SkinName;

    // Writes the saved state of the skin.
    virtual void SaveState();
    // Reads the saved state back.
    virtual void LoadState();
    // Marks the skin owned (shown as new until selected) and saves it.
    void Unlock();
};
