#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Runs the real binary the way a user or CI would.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("ringfall-runner-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int Run(const std::string& args) {
        const std::string cmd = std::string(RINGFALL_BINARY) + " " + args + " > " + (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
};

TEST_F(RunnerTest, AFreshHeadlessRunReportsTheMenuAndItsSessionStart) {
    const fs::path data = dir / "data";
    const fs::path report = dir / "r.json";
    ASSERT_EQ(Run("--headless --frames 120 --data-dir " + data.string() + " --report " + report.string()), 0)
        << Slurp(dir / "out.txt");
    const auto r = nlohmann::json::parse(Slurp(report));
    EXPECT_EQ(r["frames"], 120);
    EXPECT_EQ(r["phase"], "MAIN_MENU");
    ASSERT_FALSE(r["analytics"].empty());
    EXPECT_EQ(r["analytics"][0]["name"], "SessionStart");
    EXPECT_EQ(r["analytics"][0]["params"]["LevelNumber"], 1);

    std::ifstream lines(data / "analytics.jsonl");
    std::string line;
    size_t i = 0;
    while (std::getline(lines, line)) {
        const auto e = nlohmann::json::parse(line);
        ASSERT_LT(i, r["analytics"].size());
        EXPECT_EQ(e["name"], r["analytics"][i]["name"]);
        EXPECT_EQ(e["params"], r["analytics"][i]["params"]);
        ++i;
    }
    EXPECT_EQ(i, r["analytics"].size());
}

TEST_F(RunnerTest, TheLevelFlagAndTheCohortReachTheGame) {
    const fs::path report = dir / "r.json";
    ASSERT_EQ(Run("--headless --frames 5 --level 7 --cohort CHEST_KEY --data-dir " + (dir / "d").string() +
                  " --report " + report.string()),
              0);
    const auto r = nlohmann::json::parse(Slurp(report));
    EXPECT_EQ(r["cohort"], "CHEST_KEY");
    EXPECT_EQ(r["analytics"][0]["params"]["LevelNumber"], 7);
}

TEST_F(RunnerTest, TheSameSeedGivesTheSameRun) {
    auto run = [&](const std::string& name) {
        const fs::path report = dir / (name + ".json");
        EXPECT_EQ(Run("--frames 600 --seed 11 --quiet --data-dir " + (dir / name).string() + " --report " +
                      report.string()),
                  0);
        auto r = nlohmann::json::parse(Slurp(report));
        r.erase("timings");
        return r;
    };
    const auto a = run("a");
    const auto b = run("b");
    EXPECT_EQ(a, b);
    EXPECT_GE(a["analytics"].size(), 3u);  // the demo pressed Play and restarted
}

TEST_F(RunnerTest, ACorruptSettingsFileIsMovedAsideAndTheGameStartsFresh) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    {
        std::ofstream garbage(data / "settings.db", std::ios::binary);
        garbage << "this is not a database, just bytes left by a broken disk";
    }
    const fs::path report = dir / "r.json";
    ASSERT_EQ(Run("--headless --frames 10 --data-dir " + data.string() + " --report " + report.string()), 0)
        << Slurp(dir / "out.txt");
    const auto r = nlohmann::json::parse(Slurp(report));
    EXPECT_EQ(r["analytics"][0]["params"]["LevelNumber"], 1);
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(data)) {
        movedAside |= entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    }
    EXPECT_TRUE(movedAside);
}

TEST_F(RunnerTest, BadArgumentsAreRefusedWithUsage) {
    EXPECT_EQ(Run("--frames lots"), 2);
    EXPECT_NE(Slurp(dir / "out.txt").find("--frames needs a whole number"), std::string::npos);
    EXPECT_EQ(Run("--bogus"), 2);
    EXPECT_EQ(Run("--headless --frames 1 --scene Nowhere --data-dir " + (dir / "d").string()), 2);
}

}  // namespace
