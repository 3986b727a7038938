#pragma once
#include <memory>
#include <vector>

#include "game/flow/BaseSceneManager.h"
#include "game/shop/SkinData.h"

// The skin catalogue and its queries. The shop screens and the ball's dressing build on it.
class SkinManager : public BaseSceneManager<SkinManager> {
public:
    // The catalogue, in authored order.
    std::vector<std::shared_ptr<SkinData>> m_SkinDatas;
    // Coins of a new player.
    int m_BaseCoinCount = 0;
    // Id of the equipped skin.
    int currentSkin = 0;
    // Splash skin of the older item shop; the colour scheme picks its splash picture from it.
    int currentSkinPlatform = 0;

    // Any skin unlocked and not selected since.
    bool HasUnlockedNewSkin() const;
    // The first entry with the id, or nullptr.
    SkinData* GetSkinDataByID(int id) const;
    // A uniformly random locked skin of the kind, or nullptr.
    SkinData* GetRandomLockedSkinDataByType(ESkinType type) const;

protected:
    // Reads every skin's saved state.
    void Awake() override;
};
