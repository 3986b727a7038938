#include "game/screens/MainMenuView.h"

#include "engine/storage/Settings.h"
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
