#pragma once

namespace rf {
class GameObject;
}
class mc;
class MainMenuView;
class ProgressBarView;
class SuccessView;
class FailureView;

namespace content {

// The game scene's screens over the tower, in the UI kit's rounded look: white text with
// a soft shadow over the sky, coloured pill buttons.
struct GameScreens {
    MainMenuView* menu = nullptr;
    ProgressBarView* bar = nullptr;
    SuccessView* success = nullptr;
    FailureView* failure = nullptr;
};

// Makes the canvas (1080×1920 reference) on `canvas` and the four views under it, hidden
// until the session controller shows them. Fade times come from the scene's data.
GameScreens BuildGameScreens(rf::GameObject& canvas, float fadeIn, float fadeOut);
// Moves the HUD texts the ball writes onto the screens that show them (score, coins and
// the level bar's ends onto the HUD, the won level's title onto the success screen, the
// percentage onto the failure screen) and styles them. Call after the ball's HUD exists.
void PlaceBallHud(mc& ball, const GameScreens& screens);

}  // namespace content
