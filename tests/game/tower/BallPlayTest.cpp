// One level played headless end to end: the ball falls on a built tower under gravity while a
// scripted drag turns the tower, so that it bounces on layers and drops through their gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/RingSectorCollider.h"
#include "game/flow/GameManager.h"
#include "tests/game/tower/BallFixture.h"

namespace {

class BallPlayTest : public rftest::BallFixture {
protected:
    // The middle of the widest stretch of the layer's ring without a solid piece, in the
    // layer's own angles.
    static float GapCentre(const rf::GameObject& layer) {
        std::vector<std::pair<float, float>> spans;
        for (rf::Transform* child : layer.transform().children()) {
            auto* c = child->gameObject().GetComponent<rf::RingSectorCollider>();
            if (c && !c->isTrigger && c->enabled()) spans.push_back({c->startAngle, c->endAngle});
        }
        if (spans.empty()) return 0.0f;
        std::sort(spans.begin(), spans.end());
        float best = -1.0f, centre = 0.0f, cursor = spans.back().second - 360.0f;
        for (auto [a, b] : spans) {
            if (a - cursor > best) {
                best = a - cursor;
                centre = (a + cursor) * 0.5f;
            }
            cursor = std::max(cursor, b);
        }
        return centre;
    }
    // The pointer movement, in pixels, that turns the tower so that the gap of the layer the
    // ball stands on comes under it (the ball sits at the tower's front, world −Z).
    float DragTowardsGap() const {
        rf::GameObject* layer = Layer(std::min(ball->currentPlatformId, LayerCount() - 1));
        if (!layer) return 0.0f;
        const float target = 180.0f - GapCentre(*layer) - layer->transform().localEulerAngles().y;
        float diff = std::fmod(target - base->currentAngle, 360.0f);
        if (diff > 180.0f) diff -= 360.0f;
        if (diff < -180.0f) diff += 360.0f;
        const float width = static_cast<float>(rf::Input::Current().screenWidth());
        return std::clamp(-diff * width / base->rotateSpeed, -base->maxRotSpeed * 0.9f, base->maxRotSpeed * 0.9f);
    }
};

TEST_F(BallPlayTest, AScriptedDragTakesTheBallDownThroughTheTower) {
    Begin(5, "GAME_NORMAL", false);
    auto input = std::make_unique<rf::ScriptedInputSource>();
    rf::ScriptedInputSource* script = input.get();
    engine->input().SetSource(std::move(input));
    std::vector<mc::LevelSummary> ended;
    int started = -1;
    auto s1 = mc::OnLevelStarted.Add([&](int level) { started = level; });
    auto s2 = mc::OnLevelEnded.Add([&](const mc::LevelSummary& s) { ended.push_back(s); });

    Frames(30);  // the ball bounces on the start layer in the menu
    EXPECT_GE(ball->bounces(), 1);
    EXPECT_EQ(ball->currentPlatformId, 0) << "no drag before Play";
    GameManager::Instance()->OnPlayClicked();
    glm::vec2 pointer{540.0f, 900.0f};
    script->PointerDown(pointer);
    Frames(1);
    EXPECT_EQ(started, 5);

    for (int frame = 0; frame < 60 * 60 && ended.empty(); ++frame) {
        pointer.x += DragTowardsGap();
        // Keep the finger on the screen: wrap it back without a jump the tower would read.
        if (pointer.x < 100.0f || pointer.x > 980.0f) {
            script->PointerUp();
            Frames(1);
            pointer.x = 540.0f;
            script->PointerDown(pointer);
        } else {
            script->PointerMove(pointer);
        }
        Frames(1);
    }
    ASSERT_EQ(ended.size(), 1u) << "the level ended within a minute";
    // Aiming at the gaps, the ball goes down every layer to the goal; the streak smashes
    // most of the layers it lands on, so it bounces only a few times.
    EXPECT_EQ(ended[0].outcome, mc::Outcome::Win);
    EXPECT_EQ(Phase(), GamePhase::SUCCESS);
    EXPECT_EQ(ball->layersPassed(), LayerCount() - 1);
    EXPECT_EQ(ended[0].layersPassed, ball->layersPassed());
    EXPECT_GE(ball->bounces(), 2);
    EXPECT_TRUE(ended[0].streak);
    EXPECT_GT(mc::score, 0);
    EXPECT_EQ(ended[0].score, mc::score);
    EXPECT_EQ(store().GetInt("currentLevel"), 6);
}

}  // namespace
