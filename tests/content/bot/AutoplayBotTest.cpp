#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/TowerContent.h"
#include "content/bot/AutoplayBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/FSMManager.h"
#include "game/screens/FailureView.h"
#include "game/screens/SuccessView.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"
#include "tests/support/GameFixture.h"

namespace {

// The layer's own angle (its sectors' frame) that lies under the ball now.
float LocalAngleUnderBall(const rf::GameObject& layer) {
    const glm::vec3 ball = mc::Instance()->transform().position();
    const glm::vec3 local = layer.transform().InverseTransformPoint(ball);
    float a = std::atan2(local.x, local.z) * rf::Mathf::Rad2Deg;
    return a < 0.0f ? a + 360.0f : a;
}

// Half the angle the ball covers on its circle round the axis.
float BallHalfWidth() {
    const glm::vec3 ball = mc::Instance()->transform().position();
    const float r = std::hypot(ball.x, ball.z);
    return std::asin(0.5f * mc::Instance()->transform().lossyScale().x / r) * rf::Mathf::Rad2Deg;
}

class AutoplayBotTest : public rftest::GameFixture {
protected:
    void StartWithBot() {
        Start();
        content::BotSettings s;
        s.skill = 1.0f;
        s.reactionFrames = 6;
        s.menuDelayFrames = 10;
        s.seed = 7;
        bot = std::make_unique<content::AutoplayBot>(*engine, s);
    }
    void TearDown() override {
        bot.reset();
        GameFixture::TearDown();
    }
    GamePhase Phase() const { return FSMManager::Instance()->CurrentPhase; }

    std::unique_ptr<content::AutoplayBot> bot;
};

// From the menu to play, through the Play button; then the ball falls through the start
// layer's gap, which the bot turned under it with the drag input alone, never leaving the
// tower spinning after a release.
TEST_F(AutoplayBotTest, PressesPlayThenTurnsTheGapUnderTheBall) {
    StartWithBot();
    Base* base = Base::Instance();
    mc* ball = mc::Instance();
    rf::GameObject* start = base->platforms[0].Get();
    ASSERT_NE(start, nullptr);
    const float before = LocalAngleUnderBall(*start);
    ASSERT_FALSE(before > 100.0f && before < 160.0f) << "the start layer's gap (100°–160°) starts away from the ball";

    Frames(20);
    EXPECT_EQ(Phase(), GamePhase::MAIN_MENU) << "it waits for the menu to settle";
    Frames(40);
    ASSERT_EQ(Phase(), GamePhase::GAME);
    EXPECT_EQ(bot->taps(), 1);

    const float layerY = start->transform().position().y;
    float passedAt = -1.0f;
    for (int i = 0; i < 240 && passedAt < 0.0f; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(base->currentAngleSpeed, 0.0f) << "no flick at frame " << i;
        if (ball->transform().position().y < layerY) passedAt = LocalAngleUnderBall(*start);
    }
    ASSERT_GE(passedAt, 0.0f) << "the ball never got below the start layer";
    EXPECT_GE(bot->drags(), 1);
    EXPECT_GT(passedAt, 100.0f);
    EXPECT_LT(passedAt, 160.0f);
}

// A layer whose only gap is narrower than the ball, flanked by danger, right under it:
// the bot turns a solid spot clear of the danger under the ball instead.
TEST_F(AutoplayBotTest, NeverAimsDangerUnderTheBallWhenASolidSpotIsLeft) {
    StartWithBot();
    // The ball hangs where it starts, over the layer, so the aim can be watched at leisure.
    mc::Instance()->GetComponent<rf::Rigidbody>()->isKinematic = true;
    const auto layers = nlohmann::json::parse(R"({"templates": {"trap": {"sectors": [
        {"kind": "danger", "from": 150, "to": 172}, {"kind": "gap", "from": 172, "to": 182},
        {"kind": "danger", "from": 182, "to": 210}]}}})");
    auto data = std::make_shared<const content::TowerData>(
        content::ParseTowerData(layers, nlohmann::json::object(), nlohmann::json::object()));
    Base* base = Base::Instance();
    rf::GameObject* trap = rf::Instantiate(content::MakeLayerTemplate(data, "trap"), &base->transform());
    ASSERT_NE(trap, nullptr);
    trap->transform().SetLocalPosition({0.0f, 5.0f, 0.0f});  // between the ball (10) and the start layer (0)
    base->platforms.emplace_back(trap);
    const float before = LocalAngleUnderBall(*trap);
    ASSERT_GT(before, 150.0f);
    ASSERT_LT(before, 210.0f);

    Frames(150);
    ASSERT_EQ(Phase(), GamePhase::GAME);
    const float w = BallHalfWidth();
    const float under = LocalAngleUnderBall(*trap);
    EXPECT_TRUE(under < 150.0f - w || under > 210.0f + w) << "ball over " << under << "°, danger is 150°–210°";
    const float settled = base->currentAngle;
    Frames(20);
    EXPECT_FLOAT_EQ(base->currentAngle, settled) << "the aim has settled there";
}

// After a win it presses Continue, after a fail Restart; each reloads the level, whose
// menu it then plays from again.
TEST_F(AutoplayBotTest, ContinuesAfterAWinAndRestartsAfterAFail) {
    StartWithBot();
    Frames(60);
    ASSERT_EQ(Phase(), GamePhase::GAME);
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "fail");
        const int taps = bot->taps();
        auto count = [this](const char* name) {
            const auto names = EventNames();
            return std::count(names.begin(), names.end(), name);
        };
        const auto sessions = count("SessionStart");
        // The ball's own outcome, as the goal or a danger sector would bring it.
        if (win) {
            mc::Instance()->Win(false, false);
        } else {
            mc::Instance()->Fail();
        }
        ASSERT_EQ(Phase(), win ? GamePhase::SUCCESS : GamePhase::FAILURE);
        // The screen, the interstitial, the reload and the menu.
        for (int i = 0; i < 400 && Phase() != GamePhase::GAME; ++i) Frames(1);
        EXPECT_EQ(Phase(), GamePhase::GAME);
        EXPECT_EQ(count("SessionStart"), sessions + 1) << "the scene was reloaded once";
        EXPECT_EQ(bot->taps(), taps + 2) << "one tap on the outcome screen, then Play";
    }
}

}  // namespace
