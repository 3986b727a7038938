// The ball's effects and coins: splashes and their fade, the popups, coins and objects.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/PoolManager.h"
#include "tests/game/tower/BallFixture.h"

namespace {

class BallEffectsTest : public rftest::BallFixture {
protected:
    // Popups under the ball's popup parent, by the text of their first child.
    std::vector<std::string> PopupTexts() const {
        std::vector<std::string> texts;
        for (rf::Transform* popup : ball->canvas->transform().children()) {
            if (popup->gameObject().IsDestroying()) continue;
            if (auto* t = popup->GetChild(0)->gameObject().GetComponent<rf::Text>()) texts.push_back(t->text());
        }
        return texts;
    }
};

// With 20 splashes listed the next bounce starts fading the oldest and still adds its own;
// when the fade ends the oldest goes back to the pool.
TEST_F(BallEffectsTest, TheTwentyFirstSplashFadesTheOldestOut) {
    Begin(0);
    rf::GameObject* piece = Piece(*Layer(0));
    for (int i = 0; i < 20; ++i) {
        ball->currentPlatform = nullptr;  // a fresh contact each time
        Touch(*piece);
    }
    ASSERT_EQ(ball->previousDecals.size(), 20u);
    rf::GameObject* oldest = ball->previousDecals.front().Get();
    EXPECT_EQ(oldest->transform().parent(), &piece->transform()) << "a splash sits on the collider touched";
    EXPECT_NEAR(oldest->transform().position().y, piece->transform().position().y + 1.5f, 1e-4f);

    ball->currentPlatform = nullptr;
    Touch(*piece);
    EXPECT_EQ(ball->previousDecals.size(), 21u) << "21 listed until the fade ends";
    Frames(6);
    auto* picture = oldest->GetComponent<rf::SpriteRenderer>();
    EXPECT_LT(picture->color().a, 1.0f);
    Frames(10);
    EXPECT_EQ(ball->previousDecals.size(), 20u);
    EXPECT_FALSE(oldest->activeSelf()) << "back in the pool";
    EXPECT_NE(ball->previousDecals.front().Get(), oldest);

    ball->RemoveSpots();
    for (auto& d : ball->previousDecals) EXPECT_FALSE(d->activeSelf());
    ball->RemoveDecals();
    EXPECT_TRUE(ball->previousDecals.empty());
    EXPECT_EQ(PoolManager::Instance()->GetPool("Splash")->m_BusyInstances.size(), 0u);
}

// "+N" for every scored layer; the award word exactly when the streak value is 3L + 3 or
// 5L + 5 as the popup starts; both gone after 0.95 seconds.
TEST_F(BallEffectsTest, TheAwardPopupShowsOnlyOnTheStreakMilestones) {
    Begin(0);
    const struct {
        int inRow;
        bool award;
    } cases[] = {{2, false}, {3, true}, {4, false}, {5, true}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inRow);
        ball->scoreInRow = c.inRow;
        ball->StartPlusPopup(7);
        const auto texts = PopupTexts();
        ASSERT_EQ(texts.size(), c.award ? 2u : 1u);
        EXPECT_EQ(texts[0], "+7");
        if (c.award) {
            EXPECT_NE(std::find(ball->awardMessages.begin(), ball->awardMessages.end(), texts[1]),
                      ball->awardMessages.end());
        }
        Frames(58);
        EXPECT_EQ(PopupTexts().size(), 0u) << "destroyed after 0.95 s";
    }
}

TEST_F(BallEffectsTest, CoinsNeverGoBelowZeroAndTheSpinPaysFiftyPerFactor) {
    UseSqliteStore();
    Begin(0);
    ball->AddMoney(30);
    ball->AddMoney(-100);
    EXPECT_EQ(ball->Currency, 0);
    EXPECT_EQ(ReopenStore()->GetInt("currency", -1), 0);
    ball->OnSpinEnd(2.5f);
    EXPECT_EQ(ball->Currency, 125);
    ball->OnSpinEnd(0.05f);  // 2.5 rounds to even
    EXPECT_EQ(ball->Currency, 127);
}

// Objects are bought in order while the coins suffice; each purchase is saved.
TEST_F(BallEffectsTest, LevelUpBuysTheNextObjectWhenTheCoinsSuffice) {
    Begin(0);
    for (int i = 0; i < 2; ++i) {
        rf::GameObject* go = rf::GameObject::Create("Object" + std::to_string(i));
        go->SetActive(false);
        ball->objects.emplace_back(go);
    }
    ball->currencyList = {50, 80};
    ball->AddMoney(100 - ball->Currency);
    ball->LevelUp();
    EXPECT_EQ(ball->Currency, 50);
    EXPECT_EQ(ball->currentObjectLevel, 1);
    EXPECT_TRUE(ball->objects[0]->activeSelf());
    ball->LevelUp();
    EXPECT_EQ(ball->Currency, 50) << "80 is more than the coins";
    EXPECT_FALSE(ball->objects[1]->activeSelf());
    EXPECT_EQ(store().GetInt("currentObjectLevel"), 1);
}

// Layers passed and smashed fall apart: pieces leave the layer, fall, and are hidden.
TEST_F(BallEffectsTest, APassedLayerFallsApartAndIsHidden) {
    Begin(0);
    rf::GameObject* layer = Layer(1);
    const size_t pieces = layer->transform().childCount();
    ASSERT_GT(pieces, 0u);
    DropBelow(0);
    DropBelow(1);
    EXPECT_EQ(layer->transform().childCount(), 0u) << "the pieces left the layer";
    Frames(61);
    EXPECT_FALSE(layer->activeSelf());
}

}  // namespace
