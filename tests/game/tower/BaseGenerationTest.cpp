/*
 * Builds towers inside a loaded game scene and compares three views of the result: the build log,
 * the `platforms` list and the objects placed in the scene. Most tests start the scene once
 * through `StartAt`, then call `Rebuild` with fixed seeds to generate many towers in the same
 * scene. Tests that vary the cohort or the starting level tear the fixture down and set it up
 * again for each case, because those inputs must be in place before the scene loads. The goal is
 * the last entry of both log and list, but only the list also holds the start layer, so log entry
 * i belongs to `platforms[i + 1]`.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "game/tower/Base.h"
#include "game/tower/BonusModeManager.h"
#include "tests/support/GameFixture.h"

namespace {

using Pool = Base::Pool;

class BaseGenerationTest : public rftest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Both values are static, so they outlive the scene. Without this reset, a key wait or a
        // bonus round left by one case would change the tower built in the next.
        Base::NextKeyIn = 0;
        BonusModeManager::IsBonusRound = false;
    }
    // Loads the game scene at level `index` in `cohort`.
    Base& StartAt(int index, const std::string& cohort = "GAME_NORMAL") {
        // The index has to be stored before `Start`, because the tower is already built from it
        // when the scene has loaded.
        store().SetInt("currentLevel", index);
        Start(cohort);
        // The reference belongs to the current scene. After a `TearDown` or another scene load,
        // callers must fetch a new one.
        return *Base::Instance();
    }
    // Rebuilds the normal level for `index` with the random source at `seed`.
    static void Rebuild(Base& base, int index, uint32_t seed) {
        // Seeding comes first so that a seed and an index reproduce the same tower.
        // `CreateLevel()` builds from the pools even for an index such as 1, which `StartAt` would
        // turn into a reward level.
        rf::Random::InitState(seed);
        Base::currentLevel = index;
        // A build leaves this offset at the height of the goal. Without the reset, the next tower
        // would continue below the previous one.
        base.currentYOffset = -15.0f;
        base.CreateLevel();
    }
    // Brings the yaw into [0, 360), so that -50 becomes 310. This holds for angles from -360
    // upwards.
    static float Yaw(const rf::GameObject& go) {
        float y = go.transform().localEulerAngles().y;
        return std::fmod(y + 360.0f, 360.0f);
    }
};

// The count tables decide the pools of every level index; past 90 the entry of 90 is used.
TEST_F(BaseGenerationTest, PoolCountsFollowTheTablesByLevelIndex) {
    Base& base = StartAt(0);
    for (int index : {0, 1, 2, 9, 50, 90, 91, 150}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("level index " + std::to_string(index) + ", seed " + std::to_string(seed));
            Rebuild(base, index, seed);
            // Indexes 91 and 150 both read entry 90, the same clamp that the generator is expected
            // to apply.
            const size_t k = static_cast<size_t>(std::min(index, 90));
            // Each table entry is divided on its own and rounded down before the sum is taken.
            // Entries of 7 and 8 would give 2 + 2 = 4 layers, not 15 / 3 = 5.
            const std::array<int, 4> expected = {base.beginCount[k] / 3, base.easyCount[k] / 3, base.midCount[k] / 3,
                                                 base.hardCount[k] / 3};
            EXPECT_EQ(base.poolCounts(), expected);
            const int N = expected[0] + expected[1] + expected[2] + expected[3];
            // With N = 6 the key range is [3, 4), which leaves exactly layer 3. With N = 5 it
            // would be empty.
            ASSERT_GE(N, 6) << "the key range [3, N - 2) must not be empty";
            ASSERT_EQ(base.buildLog().size(), static_cast<size_t>(N + 1));
            ASSERT_EQ(base.platforms.size(), static_cast<size_t>(N + 2));  // start layer + N + goal
            std::array<int, 4> seen{};
            // Stops before the goal's record, since `seen` has slots for the four ordinary pools
            // only.
            for (int i = 0; i < N; ++i) seen[static_cast<size_t>(base.buildLog()[static_cast<size_t>(i)].pool)]++;
            EXPECT_EQ(seen, expected);
            EXPECT_EQ(base.buildLog().back().pool, Pool::Finish);
            EXPECT_EQ(base.buildLog().back().templateName, "finish");
        }
    }
}

// Spacing 15 / 15 / 17.5 / 18 and turns of 20–59, 60–79, 80–119, 90–179 degrees to either side.
TEST_F(BaseGenerationTest, SpacingAndAngleStepsGrowWithDifficulty) {
    // `spacing` is the drop from a layer to the next one. `lo` and `hi` bound the size of the turn
    // in whole degrees, with `hi` excluded.
    struct Rule {
        float spacing;
        int lo, hi;
    };
    const std::map<Pool, Rule> rules = {
        {Pool::Begin, {15.0f, 20, 60}}, {Pool::Easy, {15.0f, 60, 80}}, {Pool::Mid, {17.5f, 80, 120}},
        {Pool::Hard, {18.0f, 90, 180}}, {Pool::Finish, {0.0f, 90, 180}}};
    Base& base = StartAt(0);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Every third seed uses index 90 and the others use the seed itself as index, so seeds 1,
        // 2, 3, 4 build levels 1, 2, 90, 4. That mixes early towers with the last entry of the
        // tables.
        Rebuild(base, static_cast<int>(seed % 3 == 0 ? 90 : seed), seed);
        const auto& log = base.buildLog();
        for (size_t i = 0; i < log.size(); ++i) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", layer " + std::to_string(i));
            const Rule& r = rules.at(log[i].pool);
            // The sign only tells the side of the turn, so it is dropped before the range check. A
            // step of -59 counts as 59 and fits the Begin rule of 20 to 59.
            const int step = static_cast<int>(std::fabs(log[i].angleStep));
            EXPECT_GE(step, r.lo);
            EXPECT_LT(step, r.hi);
            if (i + 1 < log.size()) {
                // The gap below a layer follows the pool of the upper layer: under a Mid layer the
                // next one sits 17.5 lower, whatever its own pool is. The goal has nothing below
                // it, so its spacing of 0 in the table is not compared.
                EXPECT_FLOAT_EQ(log[i].y - log[i + 1].y, r.spacing);
            }
            // The record is what was built: the layer object sits there.
            const rf::GameObject* layer = base.platforms[i + 1].Get();
            ASSERT_NE(layer, nullptr);
            EXPECT_FLOAT_EQ(layer->transform().localPosition().y, log[i].y);
            // Compares the angles on a circle. If they differ by 359.995 degrees, the real
            // distance is 0.005, which the minimum on the next line picks.
            const float off = std::fmod(std::fabs(Yaw(*layer) - log[i].angle), 360.0f);
            EXPECT_NEAR(std::min(off, 360.0f - off), 0.0f, 0.01f);
        }
        EXPECT_FLOAT_EQ(base.finishCoordY, log.back().y);
        EXPECT_FLOAT_EQ(base.currentYOffset, log.back().y) << "the goal does not move the offset";
    }
}

// The four ...Addnew pools join from level index 2 on; the ...AddFl pools only in two cohorts.
TEST_F(BaseGenerationTest, AddedPoolsJoinByLevelIndexAndCohort) {
    struct Case {
        int index;
        const char* cohort;
        bool addnew, addFl;
    };
    // The two additions are independent: "CHEST_KEY" at index 0 gets only the second kind,
    // "OSTREL_FLOW" at 4 gets both and "LIVE_OPS" at 4 gets only the first. In "OSTREL_FLOW" index
    // 2 would build a bonus tower, so index 4 stands for its normal levels.
    const Case cases[] = {{0, "GAME_NORMAL", false, false}, {1, "GAME_NORMAL", false, false},
                          {2, "GAME_NORMAL", true, false},  {0, "CHEST_KEY", false, true},
                          {4, "OSTREL_FLOW", true, true},   {4, "LIVE_OPS", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.cohort);
        // GoogleTest has already run `SetUp` once before the body and will run `TearDown` once
        // after it. Calling them in this order keeps the pairs matched while each case gets a
        // fresh scene.
        TearDown();
        SetUp();
        Base& base = StartAt(c.index, c.cohort);
        // Collects the names in a set, so the counts below are 0 or 1 even if a pool lists a
        // template more than once.
        auto names = [](const std::vector<rf::Template>& pool) {
            std::set<std::string> out;
            for (const auto& t : pool) out.insert(t.name);
            return out;
        };
        const auto begin = names(base.begin), easy = names(base.easy), mid = names(base.mid), hard = names(base.hard);
        EXPECT_EQ(begin.count("begin_new_00"), c.addnew ? 1u : 0u);
        EXPECT_EQ(hard.count("hard_new_00"), c.addnew ? 1u : 0u);
        EXPECT_EQ(easy.count("easy_fl_00"), c.addFl ? 1u : 0u);
        EXPECT_EQ(mid.count("mid_fl_00"), c.addFl ? 1u : 0u);
        EXPECT_EQ(hard.count("hard_fl_00"), c.addFl ? 1u : 0u);
    }
}

// Level indexes with remainder 1 or 3 by 5 are reward levels: copies of the start layer.
TEST_F(BaseGenerationTest, RewardLevelsAreIndexesOneAndThreeModuloFive) {
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {3, true}, {5, false}, {6, true}, {8, true}, {90, false}, {91, true}};
    for (auto [index, reward] : cases) {
        SCOPED_TRACE(index);
        TearDown();
        SetUp();
        Base& base = StartAt(index);
        EXPECT_EQ(base.isRewardLevel, reward);
        EXPECT_EQ(base.levelKind(), reward ? "reward" : "normal");
        if (!reward) continue;
        // The number of reward layers is random, from 30 to 49, so only its range can be checked.
        const size_t layers = base.platforms.size() - 2;  // without the start layer and the goal
        EXPECT_GE(layers, 30u);
        EXPECT_LT(layers, 50u);
        for (size_t i = 1; i + 1 < base.platforms.size(); ++i) {
            EXPECT_EQ(base.platforms[i]->name(), base.platforms[0]->name());
            // `platforms[0]` is the start layer, so a layer's position in the list gives its
            // depth: the third one sits at -45.
            EXPECT_FLOAT_EQ(base.platforms[i]->transform().localPosition().y, -15.0f * static_cast<float>(i));
        }
        EXPECT_EQ(base.platforms.back()->name(), "finish");
    }
}

// Pickups: none on the last six layers; outside the two cohorts only boosts, on about 5 %.
TEST_F(BaseGenerationTest, PickupsAvoidTheLastSixLayersAndFollowTheCohort) {
    for (const char* cohort : {"GAME_NORMAL", "OSTREL_FLOW"}) {
        TearDown();
        SetUp();
        Base& base = StartAt(0, cohort);
        std::map<std::string, int> kinds;
        int eligible = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            Rebuild(base, 90, seed);
            const int N = static_cast<int>(base.buildLog().size()) - 1;
            for (int i = 0; i <= N; ++i) {
                const std::string& pickup = base.buildLog()[static_cast<size_t>(i)].pickup;
                // N is the log index of the goal, so this covers the six layers above it and the
                // goal itself. With N = 40, records 34 to 40 must be empty and 0 to 33 count as
                // eligible.
                if (i >= N - 6) {
                    EXPECT_EQ(pickup, "") << cohort << " seed " << seed << " layer " << i;
                } else {
                    ++eligible;
                }
                if (!pickup.empty()) kinds[pickup]++;
            }
        }
        int total = 0;
        for (auto& [k, n] : kinds) total += n;
        if (std::string(cohort) == "GAME_NORMAL") {
            // The size has to be checked before the next line, because `kinds["boost"]` inserts an
            // entry when there is none and would hide a missing boost.
            EXPECT_EQ(kinds.size(), 1u);
            EXPECT_GT(kinds["boost"], 0);
        } else {
            // With no game-piece records every pickup kind is available in the live-ops cohort.
            EXPECT_GT(kinds["fever"], 0);
            EXPECT_GT(kinds["shield"], 0);
            EXPECT_GT(kinds["boost"], 0);
        }
        EXPECT_EQ(kinds.count("key"), 0u);
        // The share is taken over all 60 seeds of a cohort and may lie between 3 % and 7 %.
        // Records that can't hold a pickup are left out of the divisor, or they would pull the
        // share down.
        EXPECT_NEAR(static_cast<double>(total) / eligible, 0.05, 0.02) << cohort;
    }
}

// The chest key: one, on the key layer in [3, N − 2), only in "CHEST_KEY" with NextKeyIn 0.
TEST_F(BaseGenerationTest, TheKeyIsPlacedOnlyInTheChestCohortWhenNoWaitIsLeft) {
    struct Case {
        const char* cohort;
        int nextKeyIn;
        bool key;
    };
    for (const Case& c : {Case{"CHEST_KEY", 0, true}, Case{"CHEST_KEY", 2, false}, Case{"GAME_NORMAL", 0, false},
                          Case{"OSTREL_FLOW", 0, false}}) {
        TearDown();
        SetUp();
        Base& base = StartAt(0, c.cohort);
        // Set after `StartAt`, because `SetUp` puts it back to 0. The tower built with the scene
        // therefore still sees 0, and only the rebuilds below see the case's value.
        Base::NextKeyIn = c.nextKeyIn;
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            // Seeds 1 to 25 give the indexes 3, 6, 9 up to 75, so towers of different lengths are
            // covered.
            Rebuild(base, static_cast<int>(seed * 3 % 91), seed);
            const auto& log = base.buildLog();
            const int N = static_cast<int>(log.size()) - 1;
            int keys = 0;
            for (int i = 0; i <= N; ++i) {
                if (log[static_cast<size_t>(i)].pickup != "key") continue;
                ++keys;
                EXPECT_GE(i, 3);
                EXPECT_LT(i, N - 2);
            }
            // The same count must hold for each of the 25 rebuilds, so building a tower neither
            // uses up the key nor counts down the wait.
            EXPECT_EQ(keys, c.key ? 1 : 0) << c.cohort << " NextKeyIn " << c.nextKeyIn << " seed " << seed;
        }
    }
}

// Rainbow: spacing shrinks by 0.6 from 30 to the floor of 10. Trampoline: the last layer
// is the breakable one, unturned.
TEST_F(BaseGenerationTest, BonusTowersShrinkTheirSpacingToTheFloorAndEndOnTheGoal) {
    for (uint32_t seed : {4u, 5u, 6u}) {
        TearDown();
        SetUp();
        Base& b = StartAt(0);
        rf::Random::InitState(seed);
        // The first argument counts the goal too, which is why 100 yields 99 layers.
        b.CreateBonusLevel(100, Base::BonusType::Rainbow);
        const auto& log = b.buildLog();
        ASSERT_EQ(log.size(), 100u);  // 99 layers and the goal
        for (size_t i = 0; i + 1 < log.size(); ++i) {
            const float gap = log[i].y - log[i + 1].y;
            EXPECT_GE(gap, 10.0f - 1e-3f);
            // The gap is 30 after the first layer and 24 after the eleventh. At i = 33 it is 10.2,
            // and from i = 34 on, where the formula gives 9.6, the floor of 10 applies. The
            // tolerance absorbs float rounding in the summed heights.
            EXPECT_NEAR(gap, std::max(30.0f - 0.6f * static_cast<float>(i), 10.0f), 1e-3f);
        }
        EXPECT_EQ(b.levelKind(), "bonusRainbow");
        EXPECT_EQ(b.platforms.back()->name(), "finish");
        EXPECT_FLOAT_EQ(b.finishCoordY, log.back().y);
        EXPECT_TRUE(b.bonusRainbowPlatformStart->activeSelf());
    }
    TearDown();
    SetUp();
    Base& t = StartAt(0);
    t.CreateBonusLevel(35, Base::BonusType::Trampolin);
    ASSERT_EQ(t.buildLog().size(), 35u);
    // Of the 35 records, 34 is the goal, so 33 is the last layer and 32 the ordinary one above it.
    const auto& last = t.buildLog()[33];
    EXPECT_EQ(last.templateName, "bonus_trampolin_breakable");
    EXPECT_FLOAT_EQ(last.angle, 0.0f);
    EXPECT_EQ(t.buildLog()[32].templateName, "bonus_trampolin");
}

// In "OSTREL_FLOW" indexes 2, 7, 12 are natural bonus rounds; 3 is a reward level instead.
TEST_F(BaseGenerationTest, NaturalBonusRoundsComeEveryFifthLevelInTheLiveOpsFlow) {
    // Either bonus type is accepted where a round is due, so the test doesn't depend on which one
    // gets built. The other indexes allow a single kind.
    for (auto [index, kinds] : std::vector<std::pair<int, std::set<std::string>>>{
             {2, {"bonusRainbow", "bonusTrampolin"}}, {7, {"bonusRainbow", "bonusTrampolin"}},
             {12, {"bonusRainbow", "bonusTrampolin"}}, {3, {"reward"}}, {4, {"normal"}}}) {
        TearDown();
        SetUp();
        Base& base = StartAt(index, "OSTREL_FLOW");
        EXPECT_EQ(kinds.count(base.levelKind()), 1u) << index << " built " << base.levelKind();
        EXPECT_EQ(BonusModeManager::IsBonusRound, index % 5 == 2) << index;
    }
    TearDown();
    SetUp();
    // The same index outside the live-ops cohort gives an ordinary tower, so the remainder alone
    // doesn't start a bonus round.
    EXPECT_EQ(StartAt(2, "GAME_NORMAL").levelKind(), "normal");
}

// Every task tower builds, is played as index 0 and ends on the goal; a wrong id is logged.
TEST_F(BaseGenerationTest, TaskTowersBuildAsLevelZeroAndAWrongIdIsLogged) {
    // Starting at 9 makes the check for index 0 below meaningful, since the task build has to
    // change the value.
    Base& base = StartAt(9);
    ASSERT_GE(base.levelTowers.size(), 12u);
    for (size_t id = 0; id < base.levelTowers.size(); ++id) {
        SCOPED_TRACE(id);
        base.CreateLevel(static_cast<int>(id));
        EXPECT_EQ(Base::currentLevel, 0);
        EXPECT_EQ(base.levelKind(), "task");
        ASSERT_GE(base.platforms.size(), 8u);
        EXPECT_EQ(base.platforms.back()->name(), "finish");
        for (size_t i = 1; i < base.platforms.size(); ++i) EXPECT_FALSE(base.platforms[i]->CompareTag("Boost"));
        // The goal of an 8-entry tower lies at -18 * 7 = -126. Nothing here resets the offset
        // between ids, so the task build has to start over from the top by itself.
        EXPECT_FLOAT_EQ(base.currentYOffset, -18.0f * static_cast<float>(base.platforms.size() - 1));
        Frames(1);  // the previous tower's layers go at the frame's destruction point
    }
    rf::LogCapture log;
    const size_t before = base.platforms.size();
    base.CreateLevel(99);
    // A wrong id must be rejected before the current tower is cleared, which leaves the level
    // playable.
    EXPECT_EQ(base.platforms.size(), before);
    EXPECT_TRUE(log.Contains("no task tower 99"));
}

// Revive turns the tower back and slips a safe layer in at the ball's index.
TEST_F(BaseGenerationTest, ReviveInsertsASafeLayerAtTheIndex) {
    Base& base = StartAt(0);
    base.currentAngle = 123.0f;
    const size_t before = base.platforms.size();
    // Taken before the insertion, so the check below can show that the same object moved from slot
    // 3 to slot 4 and wasn't rebuilt.
    const rf::GameObject* third = base.platforms[3].Get();
    base.Revive(3);
    EXPECT_EQ(base.currentAngle, 0.0f);
    ASSERT_EQ(base.platforms.size(), before + 1);
    EXPECT_EQ(base.platforms[3]->name(), "revive");
    EXPECT_EQ(base.platforms[4].Get(), third);
    // The safe layer shares the height of the layer it displaced and takes no step of its own in
    // the spacing.
    EXPECT_FLOAT_EQ(base.platforms[3]->transform().localPosition().y, third->transform().localPosition().y);
    EXPECT_NEAR(base.platforms[3]->transform().localEulerAngles().y, 50.0f, 1e-3f);
}

// Fever coins: one coin layer above each layer but the goal, one per frame; cleaned up whole.
TEST_F(BaseGenerationTest, FeverCoinsAppearOnePerFrameAndAreCleanedUp) {
    Base& base = StartAt(0);
    const size_t layers = base.platforms.size();
    base.SpawnCoins();
    // The first coin layer appears within the call itself, and the rest need a frame each. The
    // `layers + 2` frames below are more than enough for the remaining `layers - 2`.
    EXPECT_EQ(base.feverPlatforms.size(), 1u);
    Frames(static_cast<int>(layers) + 2);
    ASSERT_EQ(base.feverPlatforms.size(), layers - 1);
    EXPECT_FLOAT_EQ(base.feverPlatforms[2]->transform().localPosition().y,
                    base.platforms[2]->transform().localPosition().y + 5.0f);
    base.CleanUpCoins();
    EXPECT_TRUE(base.feverPlatforms.empty());
}

// The development level selector stores the typed level − 1; text that is no number is logged.
TEST_F(BaseGenerationTest, TheLevelSelectorStoresTheTypedLevel) {
    Base& base = StartAt(0);
    rf::GameObject* field = rf::GameObject::Create("LevelSelector");
    base.levelSelectorInputField = field->AddComponent<rf::Text>();
    rf::LogCapture log;
    base.levelSelectorInputField->SetText("seven");
    base.GoToLevel();
    EXPECT_TRUE(log.Contains(" ---> "));
    // Text that can't be parsed must leave the stored 0 alone. The default of -1 tells a missing
    // entry from a real 0.
    EXPECT_EQ(store().GetInt("currentLevel", -1), 0);
    base.levelSelectorInputField->SetText("12");
    base.GoToLevel();
    EXPECT_EQ(store().GetInt("currentLevel", -1), 11);
}

// The new-record marker shows at the last fail position only on the level it happened on,
// read back from a real settings file.
class NewRecordTest : public rftest::GameFixture {};

// Records a fail at layer 5 on level index 4, checks that the marker stands at that layer, then
// loads the scene at index 6, where the stored level no longer matches.
TEST_F(NewRecordTest, TheMarkerShowsAtTheStoredLayerOnlyOnItsLevel) {
    // The process id keeps test runs that execute side by side out of each other's settings.
    const auto dir = std::filesystem::temp_directory_path() / ("ringfall-nr-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The store is swapped before the first write and before `Start`, so the level index and the
    // record both go through the file-backed settings.
    engine->SetSettings(std::make_unique<rf::SqliteSettingsStore>(dir));
    store().SetInt("currentLevel", 4);
    Start();
    Base& base = *Base::Instance();
    base.SetNewRecord(5);
    EXPECT_EQ(store().GetInt("NR.P", -1), 5);
    EXPECT_EQ(store().GetInt("NR.L", -1), 4);
    base.TryActivateNewRecord();
    ASSERT_TRUE(base.newRecordMarker->activeSelf());
    EXPECT_FLOAT_EQ(base.newRecordMarker->transform().position().y, base.platforms[5]->transform().position().y);

    // Next scene, another level: the marker stays hidden.
    store().SetInt("currentLevel", 6);
    // Loading the scene replaces the tower, so `base` must not be used from here on and the
    // instance is fetched again.
    engine->scenes().LoadSceneImmediate(content::kGameScene);
    Base::Instance()->TryActivateNewRecord();
    EXPECT_FALSE(Base::Instance()->newRecordMarker->activeSelf());
    std::filesystem::remove_all(dir);
}

}  // namespace
