/*
 * Keeps the chest panel hidden until an opening is set up, and hands the winnings to its listeners
 * at the end.
 */
#include "game/features/chests/ChestPanelView.h"

#include "engine/core/GameObject.h"

void ChestPanelView::Awake() {
    s_Instance = this;
    gameObject().SetActive(false);
}

void ChestPanelView::Init(int keys_, std::vector<std::shared_ptr<ChestCurrency>> chestCurrencies_,
                          std::vector<std::shared_ptr<Chest>> chests_, std::shared_ptr<ChestCurrency> topCurrency_) {
    keys = keys_;
    chestCurrencies = std::move(chestCurrencies_);
    chests = std::move(chests_);
    topCurrency = std::move(topCurrency_);
    rVCount = 0;
    rewardedChests.clear();
}

void ChestPanelView::Complete() {
    // Listeners get a copy, so one that calls Init, which clears rewardedChests, can't empty the
    // list being read.
    const std::vector<std::shared_ptr<Chest>> won = rewardedChests;
    OnComplete.Raise(won);
    gameObject().SetActive(false);
}
