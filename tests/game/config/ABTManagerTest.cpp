/*
 * Runs the A/B assignment from JSON to result. Run loads a model built from sheets into
 * ConfigModelManager and calls ABTManager::Init, which works through groups, values and overrides
 * against a device context; the tests then read ABTManager's static results, the changed models,
 * the log and the saved settings. A group decision is stored as 1 or 0 under the group's key and
 * outlives a relaunch, so a test that wants a fresh decision deletes the settings first. Launch
 * has to come before Run, since the settings store belongs to the engine it creates.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "game/config/ABTManager.h"
#include "game/config/CMGamePieces.h"
#include "game/config/ConfigModelManager.h"
#include "tests/game/config/ConfigModelTestSupport.h"

namespace {

using rftest::Model;
using rftest::Sheet;

// A game launch: an engine with the SQLite settings store of one data folder, so a second
// launch on the same folder sees what the first one saved.
class ABTManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rf::Debug::SetEcho(false);
        // A fixed clock keeps the start and end dates in the tests on the same side of now,
        // whatever day they run.
        context.nowUtcSeconds = *CMABTGroup::ParseDateTime("2026-06-15T12:00:00");
        context.utcOffsetHours = 1.0f;
        context.language = "english";
        context.platform = "android";
        context.configVersion = 2;
        context.configInitialised = true;
    }
    void TearDown() override {
        engine.reset();
        rf::Debug::SetEcho(true);
    }
    void Launch(uint64_t seed = 7) {
        // The old engine and its store go before a new store opens the same folder.
        engine.reset();
        rf::EngineOptions options;
        options.seed = seed;
        engine = std::make_unique<rf::Engine>(options);
        engine->SetSettings(std::make_unique<rf::SqliteSettingsStore>(folder.Path(), [](const std::string&) {}));
    }
    // Loads a model with one group (extra JSON fields), the sheets given, and runs Init.
    void Run(const std::string& groupFields, const std::string& otherSheets = "", bool verbose = true) {
        // The caller's fields follow the fixed ones, so a repeated key such as "active":false
        // relies on the later duplicate winning. The fixed maxConfigVersion of 5 admits the
        // context's version 2.
        const std::string groups = Sheet("ABTGroup", R"([{"id":"g1","active":true,"maxConfigVersion":5)" +
                                                         (groupFields.empty() ? "" : "," + groupFields) + "}]");
        // Empty sheets stand in by default because Init stops when one is missing. A caller that
        // passes its own sheets has to supply both ABTValue and ABTOverride.
        const std::string rest =
            otherSheets.empty() ? Sheet("ABTValue", "[]") + "," + Sheet("ABTOverride", "[]") : otherSheets;
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(ConfigModelManager::ProcessConfigModel(Model(groups + "," + rest)));
        ABTManager::Init(verbose, context);
    }
    bool Member() const { return ABTManager::UserActiveGroups.count("g1") > 0; }

    rftest::ConfigModelScope scope;
    // Declared before the engine and kept for the whole test, so the database is still there when
    // a relaunch opens it.
    rftest::ConfigTempFolder folder;
    ABTContext context;
    std::unique_ptr<rf::Engine> engine;
};

TEST_F(ABTManagerTest, RolloutZeroAdmitsNobodyAndHundredAdmitsEveryone) {
    // Several seeds, so that the two limits do not pass by the luck of one draw.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Launch(seed);
        // The folder is shared by all passes of the loop. Without this, the decision saved by the
        // previous run would be used and the rollout value ignored.
        rf::Settings::DeleteAll();
        Run(R"("rolloutPercentage":0)");
        EXPECT_FALSE(Member()) << seed;
        // The default of -1 separates a saved refusal, 0, from a key that was never written.
        EXPECT_EQ(rf::Settings::GetInt("zandor:abt:group:g1", -1), 0);

        rf::Settings::DeleteAll();
        Run(R"("rolloutPercentage":100)");
        EXPECT_TRUE(Member()) << seed;
        EXPECT_EQ(rf::Settings::GetInt("zandor:abt:group:g1", -1), 1);
        EXPECT_EQ(ABTManager::UserActiveGroupIds, std::vector<std::string>{"g1"});
        EXPECT_TRUE(ABTManager::Initialised);
    }
}

TEST_F(ABTManagerTest, TheFirstDecisionIsKeptOnRelaunchWithoutANewDraw) {
    Launch(3);
    Run(R"("rolloutPercentage":50)");
    // At 50 percent the outcome depends on the draw, so the rest of the test follows whichever
    // side came up.
    const bool first = Member();
    EXPECT_TRUE(scope.log.Contains(first ? "[ABTManager.ProcessGroup] user is in group g1"
                                         : "[ABTManager.ProcessGroup] user is not in group g1"));
    EXPECT_EQ(rf::Settings::GetInt("zandor:abt:group:g1", -1), first ? 1 : 0);

    // Relaunch with the rollout flipped: the saved integer decides, and no number is drawn.
    Launch(11);
    // The first number that seed 11 gives. If Init drew one, the value read at the end would be
    // the second of the sequence and would differ.
    const float expectedNextDraw = [] {
        rf::Random::InitState(11);
        return rf::Random::value();
    }();
    // Seeded again, because working out the expected number has used up the first draw.
    rf::Random::InitState(11);
    scope.log.Clear();
    // A member now gets 0 percent and an outsider 100, so a new decision would give the opposite
    // answer.
    Run(first ? R"("rolloutPercentage":0)" : R"("rolloutPercentage":100)");
    EXPECT_EQ(Member(), first);
    EXPECT_TRUE(scope.log.Contains(first ? "[ABTManager.ProcessGroup] user was in group g1"
                                         : "[ABTManager.ProcessGroup] user was  not in group g1"));
    EXPECT_FLOAT_EQ(rf::Random::value(), expectedNextDraw);
}

TEST_F(ABTManagerTest, AFailedFilterOnTheFirstDecisionKeepsThePlayerOutside) {
    Launch();
    context.language = "french";
    // Rollout 100 would admit the player, but the language filter refuses and the refusal is saved
    // as 0.
    Run(R"("rolloutPercentage":100,"languages":["english"])");
    EXPECT_FALSE(Member());
    EXPECT_EQ(rf::Settings::GetInt("zandor:abt:group:g1", -1), 0);
    Launch();
    context.language = "english";
    // The player now passes both the filter and the rollout, yet the 0 saved by the first launch
    // still decides.
    Run(R"("rolloutPercentage":100,"languages":["english"])");
    EXPECT_FALSE(Member());
}

TEST_F(ABTManagerTest, AnInactiveGroupWritesNoKey) {
    // Against the fixed date 2026-06-15 and config version 2, these groups are over, not yet
    // begun, switched off, and limited to version 1. The rollout of 100 would admit the player if
    // any of them counted as active.
    for (const char* fields :
         {R"("rolloutPercentage":100,"endDate":"2026-06-01")", R"("rolloutPercentage":100,"startDate":"2027-01-01")",
          R"("rolloutPercentage":100,"active":false)", R"("rolloutPercentage":100,"maxConfigVersion":1)"}) {
        Launch();
        Run(fields);
        EXPECT_FALSE(Member()) << fields;
        // With no key saved, the decision stays open for a later launch. The cases share one
        // folder, so a key written by an earlier case would show up here as well.
        EXPECT_FALSE(rf::Settings::HasKey("zandor:abt:group:g1")) << fields;
        EXPECT_TRUE(scope.log.Contains("[ABTManager.ProcessGroup] group g1 is not active"));
    }
}

TEST_F(ABTManagerTest, TimeZoneOfUtcPlusFiveThirty) {
    context.utcOffsetHours = 5.5f;
    Launch();
    // The half hour counts: 5.5 lies within 5 to 6 but outside 6 to 7.
    Run(R"("rolloutPercentage":100,"filterTimeZone":true,"minTimeZone":5,"maxTimeZone":6)");
    EXPECT_TRUE(Member());
    rf::Settings::DeleteAll();
    Run(R"("rolloutPercentage":100,"filterTimeZone":true,"minTimeZone":6,"maxTimeZone":7)");
    EXPECT_FALSE(Member());
    // The time zone belongs to the active check, so a mismatch saves nothing, unlike a failed
    // language filter, which saves 0.
    EXPECT_FALSE(rf::Settings::HasKey("zandor:abt:group:g1"));
}

TEST_F(ABTManagerTest, ValuesTakeTheGroupValueOnlyForMembersOfAnActiveValue) {
    // An active value gives members B, an inactive one gives them the default A, and one whose
    // group does not exist is left out, so that looking it up later logs a missing value.
    const std::string values =
        Sheet("ABTValue", R"([{"id":"on","group":"g1","active":true,"defaultValue":"A","groupValue":"B"},
        {"id":"off","group":"g1","active":false,"defaultValue":"A","groupValue":"B"},
        {"id":"orphan","group":"nope","active":true,"defaultValue":"A","groupValue":"B"}])");
    const std::string sheets = values + "," + Sheet("ABTOverride", "[]");
    Launch();
    Run(R"("rolloutPercentage":100)", sheets);
    EXPECT_EQ(ABTManager::GetValue("on"), "B");
    EXPECT_EQ(ABTManager::GetValue("off"), "A");
    EXPECT_TRUE(scope.log.Contains("[ABTManager.InitValues] missing group for value orphan"));
    EXPECT_EQ(ABTManager::GetValue("orphan"), "");
    EXPECT_TRUE(scope.log.Contains("[ABTManager.GetValue] missing value orphan"));

    // The saved 1 has to go, or the player would stay a member in spite of the 0 percent rollout.
    rf::Settings::DeleteAll();
    Run(R"("rolloutPercentage":0)", sheets);
    EXPECT_EQ(ABTManager::GetValue("on"), "A");
    EXPECT_EQ(ABTManager::GetValue("off"), "A");
}

TEST_F(ABTManagerTest, AnOverrideChangesAGamePieceForMembersOnly) {
    // For a member, o1 takes boxer from 1 to 3, while o5 and o6 set wall to 4 and then 6. o2 is
    // inactive, o3 names an item that is not in the sheet, and o4 names an unknown group.
    const std::string sheets =
        Sheet("GamePieces", R"([{"id":"boxer","level":1},{"id":"wall","level":2}])") + "," + Sheet("ABTValue", "[]") +
        "," +
        Sheet(
            "ABTOverride",
            R"([{"id":"o1","group":"g1","active":true,"sheet":"GamePieces","itemId":"boxer","property":"level","value":"3"},
        {"id":"o2","group":"g1","active":false,"sheet":"GamePieces","itemId":"wall","property":"level","value":"8"},
        {"id":"o3","group":"g1","active":true,"sheet":"GamePieces","itemId":"ghost","property":"level","value":"5"},
        {"id":"o4","group":"nope","active":true,"sheet":"GamePieces","itemId":"wall","property":"level","value":"9"},
        {"id":"o5","group":"g1","active":true,"sheet":"GamePieces","itemId":"wall","property":"level","value":"4"},
        {"id":"o6","group":"g1","active":true,"sheet":"GamePieces","itemId":"wall","property":"level","value":"6"}])");
    Launch();
    Run(R"("rolloutPercentage":100)", sheets);
    auto pieces = ConfigModelManager::GetConfigModel<CMGamePieces>();
    EXPECT_EQ(pieces->Find("boxer")->Level(), 3);
    EXPECT_EQ(pieces->Find("wall")->Level(), 6);  // the later override of the same member wins
    // o1, o3, o5 and o6. An override counts as active even when it finds nothing to change, as o3
    // does.
    EXPECT_EQ(ABTManager::UserActiveOverrides.size(), 4u);
    EXPECT_TRUE(scope.log.Contains("[ABTManager.InitOverrides] missing group for override o4"));
    EXPECT_TRUE(scope.log.Contains("override o3 changed nothing"));

    rf::Settings::DeleteAll();
    // Overrides write into the loaded models, so loading the sheets again is what brings boxer
    // back from 3 to 1 and wall from 6 to 2.
    Run(R"("rolloutPercentage":0)", sheets);  // a fresh model without overrides, for a non-member
    pieces = ConfigModelManager::GetConfigModel<CMGamePieces>();
    EXPECT_EQ(pieces->Find("boxer")->Level(), 1);
    EXPECT_EQ(pieces->Find("wall")->Level(), 2);
    EXPECT_TRUE(ABTManager::UserActiveOverrides.empty());
}

TEST_F(ABTManagerTest, MissingSheetsOrLoadersStopInit) {
    Launch();
    struct Case {
        std::string sheets, warning;
    };
    // Each case leaves out one of the two sheets, and Init must then end with Initialised false.
    for (const Case& c :
         {Case{Sheet("ABTOverride", "[]"), "[ABTManager.InitValues] missing ABTValue config model data"},
          Case{Sheet("ABTValue", "[]"), "[ABTManager.InitOverrides] missing ABTOverride config model data"}}) {
        Run(R"("rolloutPercentage":100)", c.sheets);
        EXPECT_FALSE(ABTManager::Initialised);
        EXPECT_TRUE(scope.log.Contains(c.warning)) << c.warning;
    }
    ASSERT_TRUE(
        ConfigModelManager::ProcessConfigModel(Model(Sheet("ABTValue", "[]") + "," + Sheet("ABTOverride", "[]"))));
    // Called directly, because Run adds an ABTGroup sheet to the model it builds.
    ABTManager::Init(false, context);
    EXPECT_TRUE(scope.log.Contains("[ABTManager.InitGroups] missing ABTGroup config model data"));
    EXPECT_FALSE(ABTManager::Initialised);

    context.configInitialised = false;
    ABTManager::Init(false, context);
    EXPECT_TRUE(scope.log.Contains("[ABTManager.Init] ConfigManager was not initialised"));
    // Switched back on so that Init gets past this check and reaches the one for the cleared model
    // manager.
    context.configInitialised = true;
    ConfigModelManager::Clear();
    ABTManager::Init(false, context);
    EXPECT_TRUE(scope.log.Contains("[ABTManager.Init] ConfigModelManager was not initialised"));
    EXPECT_FALSE(ABTManager::Initialised);
}

TEST_F(ABTManagerTest, QuietUnlessVerbose) {
    Launch();
    Run(R"("rolloutPercentage":100)", "", false);
    // Leaving out the log lines must not change the decision itself.
    EXPECT_TRUE(Member());
    EXPECT_FALSE(scope.log.Contains("[ABTManager.ProcessGroup]"));
}

}  // namespace
