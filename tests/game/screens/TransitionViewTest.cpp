/*
 * Checks how a transition view slides a panel along one axis between 0, its hidden coordinate, and
 * the position it was authored at. Frames are counted as 1/60 s, so the expected positions follow
 * from the delay and duration set in each test. A plain view starts by itself when enabled, while
 * the phase view waits for the state machine to enter or leave its target phases.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GamePhaseTransitionView.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

class TransitionViewTest : public rftest::EngineFixture {
protected:
    RectTransform* Panel(const std::string& name, glm::vec2 pos) {
        GameObject* go = Make(name);
        auto* r = go->AddComponent<RectTransform>();
        r->anchoredPosition = pos;
        return r;
    }
};

TEST_F(TransitionViewTest, APlainViewSlidesInWhenFirstEnabled) {
    // The view's fields are filled in before EndConstruction, because its starting position is
    // expected right after that call.
    engine->BeginConstruction();
    RectTransform* r = Panel("Panel", {300, 50});
    auto* view = r->gameObject().AddComponent<TransitionView>();
    view->m_TransitionType = ETransitionType::HORIZONTAL;
    view->m_TransitionData = {0.1f, 0.2f, Ease::Linear};
    engine->EndConstruction();
    EXPECT_FLOAT_EQ(r->anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(r->anchoredPosition.y, 50.0f);  // the other axis is left alone
    Frames(6);                                      // the delay of 0.1 s
    EXPECT_NEAR(r->anchoredPosition.x, 0.0f, 1.0f);
    Frames(6);
    // 12 frames are 0.2 s; less the 0.1 s delay, half of the 0.2 s linear slide is done, so x is
    // half of 300.
    EXPECT_NEAR(r->anchoredPosition.x, 150.0f, 10.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(r->anchoredPosition.x, 300.0f);
    view->TransitionHide();
    // 15 frames are 0.25 s, enough for the 0.2 s slide but not for delay plus slide (0.3 s), so
    // hiding does not wait out the delay.
    Frames(15);
    EXPECT_FLOAT_EQ(r->anchoredPosition.x, 0.0f);
}

TEST_F(TransitionViewTest, ThePhaseViewFollowsItsTargetPhases) {
    GameObject* fsmObject = Make("FSM");
    FSMManager* fsm = fsmObject->AddComponent<FSMManager>();
    engine->BeginConstruction();
    RectTransform* r = Panel("Hud", {0, 400});
    auto* view = r->gameObject().AddComponent<GamePhaseTransitionView>();
    view->m_TransitionType = ETransitionType::VERTICAL;
    view->m_TransitionData = {0.0f, 0.1f, Ease::OutQuad};
    view->m_TargetGamePhases = {GamePhase::GAME};
    engine->EndConstruction();
    EXPECT_FLOAT_EQ(r->anchoredPosition.y, 400.0f);  // it does not slide in by itself
    fsm->ChangePhase(GamePhase::GAME, false);
    // Entering the target phase puts the panel at its hidden coordinate within the call; the slide
    // back takes the next 6 frames.
    EXPECT_FLOAT_EQ(r->anchoredPosition.y, 0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(r->anchoredPosition.y, 400.0f);
    fsm->ChangePhase(GamePhase::FAILURE, false);
    Frames(10);
    EXPECT_FLOAT_EQ(r->anchoredPosition.y, 0.0f);
    // The Ref is taken before Destroy so that it can show that the object is really gone a frame
    // later.
    Ref<GameObject> panel(&r->gameObject());
    Destroy(&r->gameObject());
    Frames(1);
    EXPECT_FALSE(panel);
    fsm->ChangePhase(GamePhase::GAME, false);  // the destroyed view is no longer called
}

}  // namespace
