/*
 * Drives the static Gravlin interface and checks what it leaves behind in memory, in the
 * analytics.jsonl file and in the settings store. A test that needs a second run calls Shutdown,
 * changes the options and calls Init again, while the fixture's store carries saved values from
 * one run to the next. The cohort tests play the seed, the weights, the stored value and the
 * forced value against each other. The consent tests collect callbacks and move time forward
 * through Update.
 */
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/sdk/GravlinTestSupport.h"

namespace gravlin_test {
namespace {

using GravlinData = GravlinTest;

// Parses each line as a JSON document of its own. ordered_json keeps the keys in file order, which
// the key position checks rely on. A file that cannot be opened gives an empty vector, so callers
// must check the size; a malformed line throws and fails the test.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

TEST_F(GravlinData, FileLinesMatchTheRecordedEvents) {
    GravlinOptions options = Options();
    options.dataDir = (m_Dir / "nested" / "data").string();  // created on demand
    Gravlin::Init(options);

    AnalyticsParams params;
    params.Add("level", 4);
    params.Add("mode", "daily");
    Gravlin::TrackCustomEvent("level_complete", &params);
    params.Clear();  // the caller reuses its map straight away
    params.Add("coins", 50);
    // Moves the clock between the first and second event, so the second line must carry 1.5 as its
    // "t".
    Gravlin::Update(1.5f);
    Gravlin::TrackCustomEvent("shop_open");
    Gravlin::TrackCustomEvent("purchase", &params);

    const std::vector<TrackedEvent>& events = Gravlin::TrackedEvents();
    ASSERT_EQ(events.size(), 3u);
    // The map was cleared and refilled after this event was tracked, so the old values show that
    // the event holds its own copy.
    EXPECT_EQ(events[0].params.ToJson().dump(), R"({"level":4,"mode":"daily"})");

    const auto lines = ReadLines(std::filesystem::path(options.dataDir) / "analytics.jsonl");
    ASSERT_EQ(lines.size(), events.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> keys;
        for (const auto& item : lines[i].items()) keys.push_back(item.key());
        ASSERT_GE(keys.size(), 2u);
        EXPECT_EQ(keys[0], "name");
        EXPECT_EQ(keys[1], "params");
        EXPECT_EQ(lines[i]["name"], events[i].name);
        EXPECT_EQ(lines[i]["params"], events[i].params.ToJson());
    }
    EXPECT_TRUE(lines[1]["params"].is_object());
    EXPECT_TRUE(lines[1]["params"].empty());
    // The default of -1.0 turns a missing "t" into a plain mismatch. 1.5 is exact in binary, so
    // going through float loses nothing.
    EXPECT_DOUBLE_EQ(lines[1].value("t", -1.0), 1.5);

    Gravlin::ClearTrackedEvents();
    EXPECT_TRUE(Gravlin::TrackedEvents().empty());
}

TEST_F(GravlinData, UnwritableFolderWarnsOnceAndKeepsEventsInMemory) {
    std::filesystem::create_directories(m_Dir);
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // Init. A folder cannot be created beneath a regular file, whatever the user's permissions.
    std::ofstream(m_Dir / "blocker") << "a file where a folder should be";
    GravlinOptions options = Options();
    options.dataDir = (m_Dir / "blocker" / "data").string();
    Gravlin::Init(options);
    rf::LogCapture log;
    Gravlin::TrackCustomEvent("one");
    Gravlin::TrackCustomEvent("two");
    EXPECT_EQ(log.Count("[Gravlin:TrackCustomEvent] cannot", rf::LogLevel::Warning), 1);
    EXPECT_EQ(Gravlin::TrackedEvents().size(), 2u);
}

TEST_F(GravlinData, CohortIsDrawnOnceAndReadBackWhateverTheSeed) {
    GravlinOptions options = Options();
    options.seed = 1;
    Gravlin::Init(options);
    const std::string first = Gravlin::GetPlayerCohort();
    EXPECT_EQ(m_Store.GetString("gravlin:cohort"), first);
    Gravlin::Shutdown();

    // Find a seed that would draw something else on a fresh install.
    uint64_t other = 0;
    // 0 means "none found yet", so the search starts above it, and at 2 because seed 1 made the
    // first draw.
    for (uint64_t seed = 2; seed < 200 && other == 0; ++seed) {
        // Each probe needs an empty store; with m_Store the saved cohort would be read back and no
        // seed would ever differ.
        MapSettingsStore fresh;
        GravlinOptions probe = options;
        probe.store = &fresh;
        probe.seed = seed;
        Gravlin::Init(probe);
        if (Gravlin::GetPlayerCohort() != first) other = seed;
        Gravlin::Shutdown();
    }
    ASSERT_NE(other, 0u);

    const int writes = m_Store.Writes();
    options.seed = other;
    Gravlin::Init(options);
    EXPECT_EQ(Gravlin::GetPlayerCohort(), first);
    // Put counts every set call, even one that repeats the same value, so an equal count shows
    // that the second Init did not save again.
    EXPECT_EQ(m_Store.Writes(), writes);
}

TEST_F(GravlinData, CohortDrawFollowsTheWeights) {
    GravlinOptions options = Options();
    // Without a store nothing survives Shutdown, so each Init has to draw anew.
    options.store = nullptr;
    // Zero and negative weights must never be picked. The single positive weight is 2.0, so the
    // weights need not add up to 1.
    options.cohortWeights = {{"NEVER", 0.0}, {"ONLY", 2.0}, {"BAD", -1.0}};
    for (uint64_t seed = 0; seed < 20; ++seed) {
        options.seed = seed;
        Gravlin::Init(options);
        EXPECT_EQ(Gravlin::GetPlayerCohort(), "ONLY");
        Gravlin::Shutdown();
    }

    options.cohortWeights = GravlinOptions{}.cohortWeights;
    int normal = 0;
    std::set<std::string> seen;
    const int draws = 2000;
    for (uint64_t seed = 0; seed < draws; ++seed) {
        options.seed = seed;
        Gravlin::Init(options);
        const std::string cohort = Gravlin::GetPlayerCohort();
        normal += cohort == "GAME_NORMAL";
        seen.insert(cohort);
        Gravlin::Shutdown();
    }
    // Allows 900 to 1100 hits out of 2000. The seeds are fixed, so the share does not vary from
    // run to run by chance.
    EXPECT_NEAR(normal / double(draws), 0.5, 0.05);
    // Each default cohort must turn up at least once; the set ignores repeats.
    EXPECT_EQ(seen.size(), options.cohortWeights.size());
}

TEST_F(GravlinData, ForcedCohortIsUsedButNotSaved) {
    GravlinOptions options = Options();
    options.forcedCohort = "LIVE_OPS";
    Gravlin::Init(options);
    EXPECT_EQ(Gravlin::GetPlayerCohort(), "LIVE_OPS");
    EXPECT_FALSE(m_Store.HasKey("gravlin:cohort"));
    Gravlin::Shutdown();

    m_Store.SetString("gravlin:cohort", "CHEST_KEY");
    Gravlin::Init(options);
    EXPECT_EQ(Gravlin::GetPlayerCohort(), "LIVE_OPS");
    EXPECT_EQ(m_Store.GetString("gravlin:cohort"), "CHEST_KEY");
    Gravlin::Shutdown();

    // With the forced value gone, the stored cohort shows again, so forcing only hid it.
    options.forcedCohort.clear();
    Gravlin::Init(options);
    EXPECT_EQ(Gravlin::GetPlayerCohort(), "CHEST_KEY");
}

TEST_F(GravlinData, SetPlayerCohortIsSavedForLaterRuns) {
    Gravlin::Init(Options());
    Gravlin::SetPlayerCohort("DAILY_REWARDS");
    Gravlin::SetPlayerCohort("");  // refused
    EXPECT_EQ(Gravlin::GetPlayerCohort(), "DAILY_REWARDS");
    Gravlin::Shutdown();
    Gravlin::Init(Options());
    EXPECT_EQ(Gravlin::GetPlayerCohort(), "DAILY_REWARDS");
    EXPECT_EQ(Gravlin::GetAbTests(), std::vector<std::string>{"cohort"});
}

TEST_F(GravlinData, WithoutAStoreTheCohortLivesInMemory) {
    rf::LogCapture log;
    GravlinOptions options = Options();
    options.store = nullptr;
    Gravlin::Init(options);
    EXPECT_EQ(log.Count("[Gravlin:Init] no settings store", rf::LogLevel::Warning), 1);
    Gravlin::SetPlayerCohort("CHEST_KEY");
    EXPECT_EQ(Gravlin::GetPlayerCohort(), "CHEST_KEY");
    EXPECT_FALSE(m_Store.HasKey("gravlin:cohort"));
}

TEST_F(GravlinData, GdprApplicabilityComesFromTheSetting) {
    struct Case {
        const char* name;
        int stored;  // -1: absent
        bool fallback;
        bool applies;
    };
    const Case cases[] = {
        {"absent, default off", -1, false, false},
        {"absent, default on", -1, true, true},
        {"stored 1", 1, false, true},
        {"stored 0 beats default on", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapSettingsStore store;
        // A negative value leaves the key unset, which differs from a stored 0: the latter must
        // override the default.
        if (c.stored >= 0) store.SetInt("gravlin:gdpr:applies", c.stored);
        GravlinOptions options = Options();
        options.store = &store;
        options.gdprAppliesDefault = c.fallback;
        Gravlin::Init(options);
        // Collecting the answers in a list also catches a callback that runs twice.
        std::vector<bool> answers;
        Gravlin::RequestGdprApplicability([&](bool applies) { answers.push_back(applies); });
        // The answer must wait for the next Update, even one of zero seconds, and not arrive
        // inside the request.
        EXPECT_TRUE(answers.empty());
        Gravlin::Update(0.0f);
        EXPECT_EQ(answers, std::vector<bool>{c.applies});
        Gravlin::Shutdown();
    }
}

TEST_F(GravlinData, ConsentScreenClosesAfterItsDelay) {
    GravlinOptions options = Options();
    options.gdprSettingsSeconds = 2.0f;
    Gravlin::Init(options);
    int closed = 0;
    Gravlin::ShowGDPRSettings([&] { ++closed; });
    // The second request joins the open screen: both callbacks run at the same close, taking the
    // counter from 0 to 2.
    Gravlin::ShowGDPRSettings([&] { ++closed; });  // asked again while open
    // Three steps of 0.5 s reach 1.5 s, short of the 2.0 s delay; the fourth reaches it exactly.
    Step(3);
    EXPECT_TRUE(Gravlin::IsGdprSettingsShown());
    EXPECT_EQ(closed, 0);
    Step(1);
    EXPECT_FALSE(Gravlin::IsGdprSettingsShown());
    EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace gravlin_test
