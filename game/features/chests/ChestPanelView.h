#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "game/features/chests/Chest.h"
#include "engine/core/Ref.h"
#include "engine/core/Component.h"

// The chest panel: three keys to open chests drawn by weight. It registers itself as the
// static Instance on creation and starts hidden; the session controller sets it up with
// Init and shows it. Its slots, keys and video offer build on this.
class ChestPanelView : public rf::Component {
public:
    static ChestPanelView* Instance() { return s_Instance.Get(); }

    rf::SpritePtr currencyChestSprite;    // the coin kind's icons
    rf::SpritePtr currencyCollectSprite;

    // Raised with the won contents, in the order they were won.
    rf::Event<const std::vector<std::shared_ptr<Chest>>&> OnComplete;

    // Sets the panel up for a new opening.
    void Init(int keys, std::vector<std::shared_ptr<ChestCurrency>> chestCurrencies,
              std::vector<std::shared_ptr<Chest>> chests, std::shared_ptr<ChestCurrency> topCurrency);
    // Shows the panel.
    void Show() { gameObject().SetActive(true); }
    // Ends the opening: raises OnComplete with what was won and hides the panel.
    void Complete();

    int keys = 0;
    int rVCount = 0;
    std::vector<std::shared_ptr<ChestCurrency>> chestCurrencies;
    std::vector<std::shared_ptr<Chest>> chests;
    std::shared_ptr<ChestCurrency> topCurrency;
    std::vector<std::shared_ptr<Chest>> rewardedChests;

protected:
    void Awake() override;

private:
    static inline rf::Ref<ChestPanelView> s_Instance;
};
