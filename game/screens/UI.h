#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/BaseSceneManager.h"

// The main UI controller of the game scene: the controls that stay on screen around the
// tower. What the ball uses of it so far: the shop's news flag, the coin block and the
// skip-level panel; the panels, popups and start-up duties come with the screens.
class UI : public BaseSceneManager<UI> {
public:
    // Something new to see in the shop (the ball sets it on a first launch).
    bool isNewCative = false;
    // Authored: the coin counter block; its third child holds the coin text.
    rf::Ref<rf::GameObject> currencyBlock;
    // Authored: the skip-level panel.
    rf::Ref<rf::GameObject> skipLevelPanel;

    // Hides the skip-level panel if it is shown (the ball fails).
    void CheckSkipLevelActive();
    // Writes the coins into the coin block's text (its third child), when there is one.
    void ShowCoins(int coins);
    // The sound switch: flips "soundsOn" (absent or 1 becomes 0, 0 becomes 1), sets the
    // master volume to match and plays the click.
    void SoundsClicked();
    // Sound is on when "soundsOn" is absent or 1.
    static bool SoundsOn();

protected:
    // When first enabled: the master volume follows the saved sound switch.
    void OnFirstEnable() override;
};
