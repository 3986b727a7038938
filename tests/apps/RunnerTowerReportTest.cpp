#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// The runner's "tower" key: what was built for the level asked for.
TEST(RunnerTowerReportTest, TheReportDescribesTheBuiltTower) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("ringfall-tower-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        int level;
        const char* kind;
    };
    for (const Case& c : {Case{10, "normal"}, Case{2, "reward"}}) {
        SCOPED_TRACE(c.level);
        const fs::path report = dir / ("r" + std::to_string(c.level) + ".json");
        // Straight into the game scene: the start-up would take a few frames to load it.
        const std::string cmd = std::string(RINGFALL_BINARY) + " --headless --scene Game --level " +
                                std::to_string(c.level) +
                                " --frames 1 --data-dir " + (dir / "data").string() + " --report " + report.string() +
                                " > " + (dir / "out.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(report);
        std::stringstream ss;
        ss << in.rdbuf();
        const auto tower = nlohmann::json::parse(ss.str()).at("tower");
        EXPECT_EQ(tower["levelIndex"], c.level - 1);
        EXPECT_EQ(tower["kind"], c.kind);
        const auto& pools = tower["pools"];
        const int sum = pools["begin"].get<int>() + pools["easy"].get<int>() + pools["mid"].get<int>() +
                        pools["hard"].get<int>();
        if (std::string(c.kind) == "normal") {
            EXPECT_GE(sum, 6);
            EXPECT_EQ(tower["layers"], sum + 1) << "the pools' layers and the goal";
        } else {
            EXPECT_EQ(sum, 0);
            EXPECT_GE(tower["layers"].get<int>(), 31);
        }
    }
    fs::remove_all(dir);
}

}  // namespace
