/*
 * Runs the game binary headless with the bot playing and checks the JSON report it leaves. Play
 * gives each named player a data folder and report file of its own, expects exit code 0 and hands
 * back the parsed report, whose list of levels the tests then read. Bad flag values go straight to
 * Run instead, where exit code 2 and a usage text are expected.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/RunnerFixture.h"

namespace fs = std::filesystem;

namespace {

// The runner's --autoplay, --bot-skill and --levels flags and the report's "levels" list.
class RunnerAutoplayTest : public rftest::RunnerFixture {
protected:
    // A fresh player (own data folder) playing with the bot; returns the report.
    nlohmann::json Play(const std::string& name, const std::string& args) {
        const fs::path report = dir / (name + ".json");
        const std::string all =
            "--headless --autoplay " + args + " --data-dir " + (dir / name).string() + " --report " + report.string();
        EXPECT_EQ(Run(all), 0) << Slurp(dir / "out.txt");
        // With exceptions off, a missing or broken report parses to a discarded value; is_object()
        // is then false and the caller's ASSERT ends the test.
        return nlohmann::json::parse(Slurp(report), nullptr, false);
    }
};

// The bot plays five levels to their end and the report lists each; the same seed plays
// the same run.
TEST_F(RunnerAutoplayTest, FiveLevelsArePlayedToTheirEndAndReported) {
    const auto a = Play("a", "--seed 3 --levels 5");
    ASSERT_TRUE(a.is_object());
    for (const char* key : {"frames", "scene", "phase", "analytics", "tower", "timings"}) {
        EXPECT_TRUE(a.contains(key)) << "the report keeps " << key;
    }
    const auto& levels = a["levels"];
    ASSERT_TRUE(levels.is_array());
    ASSERT_EQ(levels.size(), 5u);
    int expectedIndex = 0;
    for (const auto& level : levels) {
        SCOPED_TRACE(level.dump());
        const std::string outcome = level["outcome"];
        EXPECT_TRUE(outcome == "win" || outcome == "fail");
        EXPECT_EQ(level["index"], expectedIndex) << "a win moves on, a fail plays the level again";
        if (outcome == "win") ++expectedIndex;
        const std::string kind = level["kind"];
        // Within each five indices, 1 and 3 are reward levels: 3 % 5 % 2 is 1, a reward, while 4
        // gives 0, normal, and 5 wraps round to 0, normal again.
        EXPECT_EQ(kind, level["index"].get<int>() % 5 % 2 == 1 ? "reward" : "normal");
        EXPECT_GT(level["frames"].get<int>(), 0);
        EXPECT_GT(level["layersPassed"].get<int>(), 0);
        EXPECT_GE(level["score"].get<int>(), level["layersPassed"].get<int>()) << "every pass scores";
        for (const char* flag : {"streak", "fever", "shield", "boost"}) EXPECT_TRUE(level[flag].is_boolean()) << flag;
    }
    EXPECT_LT(a["frames"].get<int>(), 5 * 36000) << "it stopped at the fifth level, not at the frame budget";

    // A folder of its own keeps whatever the first player saved out of the second run; the timings
    // are not compared.
    const auto b = Play("b", "--seed 3 --levels 5");
    ASSERT_TRUE(b.is_object());
    EXPECT_EQ(a["levels"], b["levels"]);
    EXPECT_EQ(a["frames"], b["frames"]);
    EXPECT_EQ(a["analytics"], b["analytics"]);
}

// A run that ends mid-level reports that level as unfinished, with its counts so far.
TEST_F(RunnerAutoplayTest, TheLevelInPlayAtTheEndIsUnfinished) {
    const auto r = Play("a", "--seed 3 --frames 100");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["phase"], "GAME") << "the bot pressed Play";
    ASSERT_EQ(r["levels"].size(), 1u);
    const auto& level = r["levels"][0];
    EXPECT_EQ(level["index"], 0);
    EXPECT_EQ(level["kind"], "normal");
    EXPECT_EQ(level["outcome"], "unfinished");
    EXPECT_GT(level["frames"].get<int>(), 0);
    // Strictly below the run's 100 frames, since those before the bot pressed Play don't belong to
    // the level.
    EXPECT_LT(level["frames"].get<int>(), 100);
}

TEST_F(RunnerAutoplayTest, BadPlayFlagsAreRefused) {
    // The bare --bot-skill ends the command line, so no value follows it.
    for (const char* args :
         {"--levels 0", "--levels x", "--bot-skill 1.5", "--bot-skill -0.1", "--bot-skill", "--bot-reaction -1"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(std::string("--headless ") + args), 2);
        EXPECT_NE(Slurp(dir / "out.txt").find("usage"), std::string::npos);
    }
}

}  // namespace
