/*
 * Builds one normal and one reward level in the game binary, one frame each, and checks the tower
 * section of the JSON report against the level asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/RunnerFixture.h"

namespace fs = std::filesystem;

namespace {

// The runner's "tower" key: what was built for the level asked for.
class RunnerTowerReportTest : public rftest::RunnerFixture {};

TEST_F(RunnerTowerReportTest, TheReportDescribesTheBuiltTower) {
    struct Case {
        int level;
        const char* kind;
    };
    // The flag counts from 1 and the index from 0: level 10 is index 9, a normal level, and level
    // 2 is index 1, a reward.
    for (const Case& c : {Case{10, "normal"}, Case{2, "reward"}}) {
        SCOPED_TRACE(c.level);
        const fs::path report = dir / ("r" + std::to_string(c.level) + ".json");
        // Straight into the game scene: the start-up would take a few frames to load it.
        ASSERT_EQ(Run("--headless --scene Game --level " + std::to_string(c.level) + " --frames 1 --data-dir " +
                      (dir / "data").string() + " --report " + report.string()),
                  0)
            << Slurp(dir / "out.txt");
        const auto tower = nlohmann::json::parse(Slurp(report)).at("tower");
        EXPECT_EQ(tower["levelIndex"], c.level - 1);
        EXPECT_EQ(tower["kind"], c.kind);
        const auto& pools = tower["pools"];
        const int sum = pools["begin"].get<int>() + pools["easy"].get<int>() + pools["mid"].get<int>() +
                        pools["hard"].get<int>();
        if (std::string(c.kind) == "normal") {
            // Six pool layers are the least allowed, so a normal tower has at least seven layers
            // with its goal.
            EXPECT_GE(sum, 6);
            EXPECT_EQ(tower["layers"], sum + 1) << "the pools' layers and the goal";
        } else {
            // A reward tower takes no layers from the four pools, yet still has to be 31 or more
            // high.
            EXPECT_EQ(sum, 0);
            EXPECT_GE(tower["layers"].get<int>(), 31);
        }
    }
}

}  // namespace
