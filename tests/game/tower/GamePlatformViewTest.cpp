/*
 * Builds single layers from templates in the running game scene and drives their parts directly
 * through `Hit` and `Press`, without physics. An item's hit passes through its layer's view, which
 * takes the item off its open list and reports the type to its own listeners; coins also raise the
 * counter in `Base`. The cohort given to `Start` decides which items are unlocked, so it has to be
 * chosen before a layer is created. Effects that take time, such as falling tiles, the glove and
 * the rotator, are checked by stepping frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/tower/Base.h"
#include "game/tower/GamePlatformView.h"
#include "game/tower/PieceShape.h"
#include "game/tower/PuncherAnchor.h"
#include "game/tower/RotatorAnchor.h"
#include "game/tower/SwitchLayerTrigger.h"
#include "game/tower/TextureChanger.h"
#include "tests/support/GameFixture.h"

namespace {

// Layers built from the shipped templates inside the game scene.
class GamePlatformViewTest : public rftest::GameFixture {
protected:
    // A missing template is reported by name and gives null instead of a layer.
    rf::GameObject* Layer(const std::string& name) {
        const rf::Template* t = engine->resources().LoadTemplate("tower/" + name);
        EXPECT_NE(t, nullptr) << name;
        return t ? rf::Instantiate(*t) : nullptr;
    }
    // Returns the first item of the type, or null. It searches `platformItems`, which also holds
    // locked and already hit items, whereas `platformItemList` keeps only those that can still
    // report.
    static GamePlatformItemView* Item(GamePlatformView& view, GamePlatformItemType type) {
        for (auto& i : view.platformItems)
            if (i && i->Type == type) return i.Get();
        return nullptr;
    }
};

// Outside "OSTREL_FLOW" only walls show; every other item hides behind its stand-in. In the
// cohort (no game-piece records yet) everything shows.
TEST_F(GamePlatformViewTest, LockedItemsHideAndShowTheirStandIn) {
    for (const char* cohort : {"GAME_NORMAL", "OSTREL_FLOW"}) {
        TearDown();
        SetUp();
        Start(cohort);
        const bool flow = std::string(cohort) == "OSTREL_FLOW";
        auto* view = Layer("mid_new_00")->GetComponent<GamePlatformView>();
        GamePlatformItemView* wall = Item(*view, GamePlatformItemType::Wall);
        GamePlatformItemView* tile = Item(*view, GamePlatformItemType::Breakable);
        ASSERT_TRUE(wall && tile);
        EXPECT_TRUE(wall->gameObject().activeSelf());
        EXPECT_EQ(tile->gameObject().activeSelf(), flow) << cohort;
        ASSERT_EQ(tile->Versus.size(), 1u);
        EXPECT_EQ(tile->Versus[0]->activeSelf(), !flow) << cohort;
        // Outside the cohort only the wall remains open, hence 1; in the cohort the open list is
        // as long as the full one.
        EXPECT_EQ(view->platformItemList.size(), flow ? view->platformItems.size() : 1u);
    }
}

// Contact and trigger in the same step report once; a locked item never reports.
TEST_F(GamePlatformViewTest, EachUnlockedItemReportsOnceAndLockedOnesNever) {
    Start("GAME_NORMAL");
    auto* view = Layer("mid_new_00")->GetComponent<GamePlatformView>();
    std::vector<GamePlatformItemType> reported;
    auto sub = view->OnItemHitted.Add([&](GamePlatformItemType t) { reported.push_back(t); });
    // The tile is locked in this cohort, so its hit must not show up in `reported`. Of the three
    // hits in this test only the first on the wall counts.
    Item(*view, GamePlatformItemType::Breakable)->Hit();
    GamePlatformItemView* wall = Item(*view, GamePlatformItemType::Wall);
    wall->Hit();
    wall->Hit();
    EXPECT_EQ(reported, std::vector<GamePlatformItemType>{GamePlatformItemType::Wall});
    // The wall was the only open item, and a reported item leaves the list.
    EXPECT_TRUE(view->platformItemList.empty());
}

// Coins reach the tower's bonus counter once each; a breakable tile falls apart and hides.
TEST_F(GamePlatformViewTest, CoinsCountOnceAndBreakableTilesFallApart) {
    Start("OSTREL_FLOW");
    Base& base = *Base::Instance();
    base.bonusCoinCounter = 0;
    rf::GameObject* rainbow = base.GeneratePlatform(base.bonusRainbowPlatform);
    auto* view = rainbow->GetComponent<GamePlatformView>();
    GamePlatformItemView* coin = Item(*view, GamePlatformItemType::Coin);
    coin->Hit();
    coin->Hit();
    ASSERT_FALSE(view->platformItemList.empty());
    // The first coin has left the list after its hit, so the front is a different item. Three hits
    // on two coins therefore add up to 2.
    view->platformItemList.front()->Hit();  // the next coin of the layer
    EXPECT_EQ(base.BonusCoinCollected(), 2);
    base.ResetBonusCoins();
    EXPECT_EQ(base.BonusCoinCollected(), 0);

    auto* layer = Layer("begin_new_00")->GetComponent<GamePlatformView>();
    GamePlatformItemView* tile = Item(*layer, GamePlatformItemType::Breakable);
    tile->Hit();
    Frames(2);
    EXPECT_TRUE(tile->gameObject().activeSelf()) << "falling for a second";
    // Together with the two frames above this makes 62, just over the second that the fall lasts
    // at 60 frames per second.
    Frames(60);
    EXPECT_FALSE(tile->gameObject().activeSelf());
}

// A destroyed layer leaves no handler on the items it still listed.
TEST_F(GamePlatformViewTest, ADestroyedLayerDropsItsItemHandlers) {
    Start("GAME_NORMAL");
    rf::GameObject* layer = Layer("hard_new_00");
    auto* view = layer->GetComponent<GamePlatformView>();
    GamePlatformItemView* wall = Item(*view, GamePlatformItemType::Wall);
    EXPECT_EQ(wall->OnItemHitted.ListenerCount(), 1u);
    // Only the view component is destroyed, so the wall survives and its listener count can still
    // be read. The removal takes effect during the next frame, which is why one is stepped first.
    rf::Destroy(view);
    Frames(1);
    EXPECT_EQ(wall->OnItemHitted.ListenerCount(), 0u);
    wall->Hit();  // nothing left to call
}

// The switch button breaks its layer and hides itself.
TEST_F(GamePlatformViewTest, PressingTheSwitchBreaksItsLayer) {
    Start("OSTREL_FLOW");
    rf::GameObject* layer = Layer("switch_00");
    auto* trigger = layer->GetComponentInChildren<SwitchLayerTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->Platform.Get(), layer->GetComponent<SwitchPlatformView>());
    rf::GameObject* button = trigger->Button.Get();
    ASSERT_TRUE(button->CompareTag("switch"));
    // Counted before the press, because the layer has no children left once the pieces have come
    // loose.
    const size_t pieces = layer->transform().childCount();
    trigger->Press();
    EXPECT_FALSE(button->activeSelf());
    Frames(2);
    // The pieces leave the layer soon after the press, while the emptied layer itself is hidden
    // only later.
    EXPECT_EQ(layer->transform().childCount(), 0u) << pieces << " pieces fly off";
    Frames(60);
    EXPECT_FALSE(layer->activeSelf());
}

// The glove rests, punches out to 0.5 and comes back; the rotator bobs within its height
// and spins.
TEST_F(GamePlatformViewTest, TheGlovePunchesAndTheRotatorBobs) {
    Start("OSTREL_FLOW");
    auto* puncher = Layer("boxer")->GetComponentInChildren<PuncherAnchor>();
    ASSERT_TRUE(puncher && puncher->Glove);
    rf::Transform& glove = puncher->Glove->transform();
    Frames(50);
    EXPECT_FLOAT_EQ(glove.localPosition().x, 0.0f) << "resting for PunchWait";
    float reach = 0.0f;
    // Keeps the furthest position seen, because the turning point may fall between two frames.
    // That is also why the limit below is 0.45 and not the full 0.5.
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        reach = std::max(reach, glove.localPosition().x);
    }
    EXPECT_GT(reach, 0.45f);
    Frames(32);
    EXPECT_NEAR(glove.localPosition().x, 0.0f, 1e-3f) << "back home after half a second";

    auto* rotator = Layer("rotator")->GetComponentInChildren<RotatorAnchor>();
    ASSERT_NE(rotator, nullptr);
    const glm::vec3 start = rotator->transform().localPosition();
    float low = start.y, high = start.y;
    // 240 frames cover four seconds of movement. The extremes are measured from the starting
    // height, so the rotator may move by up to `Height` in either direction.
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        low = std::min(low, rotator->transform().localPosition().y);
        high = std::max(high, rotator->transform().localPosition().y);
    }
    EXPECT_LE(high - start.y, rotator->Height);
    EXPECT_LE(start.y - low, rotator->Height);
    EXPECT_GT(high - low, 0.0f);
    EXPECT_NE(rotator->transform().localRotation(), glm::quat(1, 0, 0, 0));
}

// TextureChanger hands its texture to the piece's material when first enabled.
TEST_F(GamePlatformViewTest, TheTextureChangerSetsTheTextureProperty) {
    Start();
    rf::GameObject* go = rf::GameObject::Create("Piece");
    // The object stays inactive until both fields are filled, because the texture is handed over
    // at the first enable and would otherwise have neither a name nor a target.
    go->SetActive(false);
    auto* shape = go->AddComponent<PieceShape>();
    auto* changer = go->AddComponent<TextureChanger>();
    changer->texturte = "stripes";
    changer->mat = shape;
    go->SetActive(true);
    EXPECT_EQ(shape->properties["_Texture"], "stripes");
}

}  // namespace
