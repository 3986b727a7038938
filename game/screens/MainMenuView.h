#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/View.h"

// The menu over the idle tower: the level to play, the best score and Play.
class MainMenuView : public View<MainMenuView> {
public:
    rf::Ref<rf::Text> m_LevelText;       // may be absent
    rf::Ref<rf::Text> m_BestScoreTxt;    // may be absent
    rf::Ref<rf::GameObject> m_NotificationImage;  // the shop's new-skin dot; may be absent
    rf::Ref<rf::Button> m_PlayButton;    // bound to the session controller in the scene

    using View<MainMenuView>::Show;
    // Fades in showing "LEVEL " + the 1-based level, "BEST : " + the stored best score and
    // the new-skin dot.
    void Show(int _Level);
    // Shows the reward view and, once it is shown, starts its reward sequence. Nothing
    // happens when the scene has no reward view.
    void ShowReward();

private:
    rf::Subscription m_RewardShown;
};
