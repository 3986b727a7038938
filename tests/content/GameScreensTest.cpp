// The game scene's screens taken by pointer, as a player's finger would: Play starts the
// level, Continue and Restart work on their screens, and the HUD shows the ball's texts.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameManager.h"
#include "game/screens/FailureView.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/ProgressBarView.h"
#include "game/screens/SuccessView.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"
#include "tests/support/GameFixture.h"

using namespace rftest;

namespace {

// Drives the real scene through the scripted pointer. Positions are screen pixels with y growing
// upwards, so small y values lie near the bottom edge.
class GameScreensTest : public GameFixture {
protected:
    void StartOn(int w, int h) {
        // The size is set before the scene starts, so the screens come up in the shape under test.
        engine->input().SetScreenSize(w, h);
        Start();
        Frames(30);  // the menu's fade-in is over: it takes input
    }
    rf::ScriptedInputSource& pointer() { return *engine->input().scripted(); }
    static glm::vec2 Centre(const rf::Component* c) {
        // Brings the layout up to date first; otherwise the rectangle could still be the one from
        // before the last change, and the tap would miss.
        rf::Canvas::ForceUpdateCanvases();
        return c->GetComponent<rf::RectTransform>()->screenRect().center();
    }
    void Tap(glm::vec2 at) {
        pointer().PointerDown(at);
        // Press and release each get a frame of their own, so the game sees them one after the
        // other; when Tap returns, the click has been handled.
        Frames(1);
        pointer().PointerUp();
        Frames(1);
    }
    GamePhase Phase() const { return FSMManager::Instance()->CurrentPhase; }
};

TEST_F(GameScreensTest, TappingPlayStartsTheGameOnPhonesOfEveryShape) {
    for (const glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(540, 960), glm::ivec2(1170, 2532)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        // Each pass starts the scene anew, which is why the menu phase is checked again before
        // tapping.
        StartOn(screen.x, screen.y);
        ASSERT_EQ(Phase(), GamePhase::MAIN_MENU);
        const glm::vec2 play = Centre(MainMenuView::Instance()->m_PlayButton.Get());
        EXPECT_GT(play.y, 0.0f);
        EXPECT_LT(play.y, screen.y * 0.5f);  // in the lower half, under the thumb
        Tap(play);
        EXPECT_EQ(Phase(), GamePhase::GAME);
        EXPECT_TRUE(mc::Instance()->isGameStarted);
    }
}

TEST_F(GameScreensTest, OnlyTheVisibleMenusButtonTakesTaps) {
    StartOn(1080, 1920);
    Tap({100.0f, 1000.0f});  // off every button: the tower's drag area
    EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
    Tap(Centre(MainMenuView::Instance()->m_PlayButton.Get()));
    ASSERT_EQ(Phase(), GamePhase::GAME);
    Frames(30);  // the menu has faded out
    int plays = 0;
    // Counts clicks on the button itself: the phase is already GAME, so checking it could not tell
    // whether the hidden button still reacts.
    auto sub = MainMenuView::Instance()->m_PlayButton->onClick.Add([&] { ++plays; });
    Tap(Centre(MainMenuView::Instance()->m_PlayButton.Get()));
    EXPECT_EQ(plays, 0);
}

TEST_F(GameScreensTest, ContinueOnTheSuccessScreenRestartsTheSession) {
    StartOn(1080, 1920);
    Tap(Centre(MainMenuView::Instance()->m_PlayButton.Get()));
    int restarts = 0;
    auto sub = GameManager::Instance()->OnRestart.Add([&] { ++restarts; });
    // Jumps straight to the success phase without playing a level; the frames after it give the
    // screen time to appear and take input.
    FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS, false);
    Frames(30);
    ASSERT_TRUE(SuccessView::Instance()->IsVisible());
    Tap(Centre(SuccessView::Instance()->m_ContinueButton.Get()));
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameScreensTest, RestartOnTheFailureScreenRaisesRestart) {
    StartOn(1080, 1920);
    Tap(Centre(MainMenuView::Instance()->m_PlayButton.Get()));
    int restarts = 0;
    // Listens to the view's own event, whereas the success test listens to GameManager's.
    auto sub = FailureView::Instance()->OnRestart.Add([&] { ++restarts; });
    FSMManager::Instance()->ChangePhase(GamePhase::FAILURE, false);
    Frames(30);
    ASSERT_TRUE(FailureView::Instance()->IsVisible());
    Tap(Centre(FailureView::Instance()->m_RestartButton.Get()));
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameScreensTest, TheHudShowsTheBallsTextsInsideItsViewsAndTheBarFollowsTheLevel) {
    StartOn(1080, 1920);
    mc* ball = mc::Instance();
    ProgressBarView* bar = ProgressBarView::Instance();
    // Climbs from the text's own transform through its parents, returning true on meeting the
    // view's transform and false once the root is passed.
    auto under = [](const rf::Component* text, const rf::Component* view) {
        for (const rf::Transform* t = &text->transform(); t; t = t->parent())
            if (t == &view->transform()) return true;
        return false;
    };
    EXPECT_TRUE(under(ball->scoreText.Get(), bar));
    EXPECT_TRUE(under(ball->currencyText.Get(), bar));
    EXPECT_TRUE(under(ball->levelFrom.Get(), bar));
    EXPECT_TRUE(under(ball->levelTo.Get(), bar));
    EXPECT_TRUE(under(ball->levelText.Get(), SuccessView::Instance()));
    EXPECT_TRUE(under(ball->restartPercentage.Get(), FailureView::Instance()));
    // Score at the top centre, coins at the top right.
    const glm::vec2 score = Centre(ball->scoreText.Get());
    const glm::vec2 coins = Centre(ball->currencyText.Get());
    // On a 1080 by 1920 screen this means the middle column, x 540, above y 1440 for the score;
    // the coins lie right of x 810 and above y 1728.
    EXPECT_NEAR(score.x, 540.0f, 1.0f);
    EXPECT_GT(score.y, 1920.0f * 0.75f);
    EXPECT_GT(coins.x, 1080.0f * 0.75f);
    EXPECT_GT(coins.y, 1920.0f * 0.9f);

    // The bar fills with the layer the ball is on, up to the goal, and never past it.
    ASSERT_TRUE(bar->m_Fill);
    EXPECT_FLOAT_EQ(bar->m_Fill->anchorMax.x, 0.0f);
    // Index of the last platform, the goal. It must exceed 1 so that the halfway layer below is at
    // least 1 and its share differs from the empty bar's 0.
    const int last = static_cast<int>(Base::Instance()->platforms.size()) - 1;
    ASSERT_GT(last, 1);
    // With last = 7 the halfway layer is 3 and the bar shows 3/7, about 0.43; layer 7 fills it,
    // and layer 10 would give 10/7 but has to stay at 1.
    for (const auto& [layer, share] : {std::pair{last / 2, static_cast<float>(last / 2) / last}, std::pair{last, 1.0f},
                                       std::pair{last + 3, 1.0f}}) {
        ball->currentPlatformId = layer;
        // The bar picks up the new layer during a frame, so one must pass before it is read.
        Frames(1);
        EXPECT_FLOAT_EQ(bar->m_Fill->anchorMax.x, share) << layer;
    }
}

}  // namespace
