#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The runner's --autoplay, --bot-skill and --levels flags and the report's "levels" list.
class RunnerAutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("ringfall-autoplay-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int Run(const std::string& args) {
        const std::string cmd =
            std::string(RINGFALL_BINARY) + " " + args + " > " + (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A fresh player (own data folder) playing with the bot; returns the report.
    nlohmann::json Play(const std::string& name, const std::string& args) {
        const fs::path report = dir / (name + ".json");
        const std::string all =
            "--headless --autoplay " + args + " --data-dir " + (dir / name).string() + " --report " + report.string();
        EXPECT_EQ(Run(all), 0) << Slurp(dir / "out.txt");
        return nlohmann::json::parse(Slurp(report), nullptr, false);
    }
    fs::path dir;
};

TEST_F(RunnerAutoplayTest, TheBotStartsTheLevelAndTheReportListsItAsUnfinished) {
    const auto r = Play("a", "--seed 3 --frames 300");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["phase"], "GAME") << "the bot pressed Play";
    for (const char* key : {"frames", "scene", "phase", "analytics", "tower", "timings"}) {
        EXPECT_TRUE(r.contains(key)) << "the report keeps " << key;
    }
    ASSERT_TRUE(r["levels"].is_array());
    ASSERT_EQ(r["levels"].size(), 1u);
    const auto& level = r["levels"][0];
    EXPECT_EQ(level["index"], 0);
    EXPECT_EQ(level["kind"], "normal");
    EXPECT_EQ(level["outcome"], "unfinished");
    EXPECT_GT(level["frames"].get<int>(), 0);
    EXPECT_LT(level["frames"].get<int>(), 300);
}

TEST_F(RunnerAutoplayTest, TheSameSeedGivesTheSamePlay) {
    const auto a = Play("a", "--seed 11 --frames 400 --bot-skill 0.5");
    const auto b = Play("b", "--seed 11 --frames 400 --bot-skill 0.5");
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_EQ(a["levels"], b["levels"]);
    EXPECT_EQ(a["analytics"], b["analytics"]);
    EXPECT_EQ(a["tower"], b["tower"]);
}

TEST_F(RunnerAutoplayTest, BadPlayFlagsAreRefused) {
    for (const char* args : {"--levels 0", "--levels x", "--bot-skill 1.5", "--bot-skill -0.1", "--bot-skill"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(std::string("--headless ") + args), 2);
        EXPECT_NE(Slurp(dir / "out.txt").find("usage"), std::string::npos);
    }
}

}  // namespace
