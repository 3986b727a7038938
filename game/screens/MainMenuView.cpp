/*
 * Fills the menu's texts and new-skin dot each time it is shown with a level, and chains the
 * reward view to its reward step.
 */
#include "game/screens/MainMenuView.h"

#include "engine/storage/Settings.h"
#include "game/screens/RewardView.h"
#include "game/shop/SkinManager.h"

void MainMenuView::Show(int _Level) {
    View<MainMenuView>::Show();
    if (rf::Text* t = m_LevelText.Get()) t->SetText("LEVEL " + std::to_string(_Level));
    if (rf::Text* t = m_BestScoreTxt.Get()) t->SetText("BEST : " + std::to_string(rf::Settings::GetInt("bestScore", 0)));
    if (rf::GameObject* dot = m_NotificationImage.Get()) {
        SkinManager* skins = SkinManager::Instance();
        dot->SetActive(skins && skins->HasUnlockedNewSkin());
    }
}

void MainMenuView::ShowReward() {
    RewardView* view = RewardView::Instance();
    if (!view) return;
    // Subscribed before Show because OnShow is raised inside that call; the handler drops its own
    // subscription so later shows don't repeat the reward.
    m_RewardShown = RewardView::OnShow.Add([this] {
        m_RewardShown.Reset();
        if (RewardView* shown = RewardView::Instance()) shown->DoReward();
    });
    view->Show();
}
