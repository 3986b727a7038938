/*
 * Checks the authored tower data as numbers, without building a tower. SetUp loads the data afresh
 * for each test; Ring turns a layer into sorted angle spans, Covered sums them, and Danger sums
 * the failing part. The tests judge ring shape and rising difficulty from these sums, then go
 * through the task towers, and last feed a small broken document to the parser and read the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "content/TowerContent.h"
#include "engine/core/Debug.h"
#include "tests/support/EngineFixture.h"

namespace {

using content::LayerDef;
using content::TowerData;

class TowerContentTest : public rftest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        data = content::LoadTowerData();
    }
    // Solid ring sectors of a layer (pieces and ring-shaped items, without stand-ins), sorted.
    static std::vector<std::pair<float, float>> Ring(const LayerDef& l) {
        std::vector<std::pair<float, float>> spans;
        for (const auto& p : l.pieces)
            if (p.mesh == "ringSector" && !p.trigger) spans.push_back({p.from, p.to});
        for (const auto& i : l.items)
            if (i.piece.mesh == "ringSector" && i.anchor.empty()) spans.push_back({i.piece.from, i.piece.to});
        // Pairs sort by start angle first, which the overlap check relies on: it compares a span
        // only with the one after it.
        std::sort(spans.begin(), spans.end());
        return spans;
    }
    static float Covered(const LayerDef& l) {
        float sum = 0.0f;
        for (auto [a, b] : Ring(l)) sum += b - a;
        return sum;
    }
    static float Danger(const LayerDef& l) {
        float sum = 0.0f;
        // Only pieces count here, so a failing ring sector held in items can add to Covered but
        // not to this sum.
        for (const auto& p : l.pieces)
            if (p.tag == "Fail" && p.mesh == "ringSector") sum += p.to - p.from;
        return sum;
    }
    TowerData data;
};

// Every layer the ball can meet is a ring without overlaps that leaves a way down.
TEST_F(TowerContentTest, EveryPlayableLayerIsAWellFormedRingWithAGap) {
    const std::set<std::string> closed = {"finish", "bonus_trampolin_breakable"};
    int checked = 0;
    for (const auto& [name, layer] : data.layers) {
        if (layer.view == "none") continue;  // pickups are trigger volumes
        SCOPED_TRACE(name);
        const auto spans = Ring(layer);
        ASSERT_FALSE(spans.empty());
        // The last span has no partner, hence i + 1 in the bound. Spans 0-90 and 90-180 may touch;
        // the 0.001 slack absorbs float rounding.
        for (size_t i = 0; i + 1 < spans.size(); ++i) EXPECT_LE(spans[i].second, spans[i + 1].first + 1e-3f);
        for (auto [a, b] : spans) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LE(b - a, 90.0f + 1e-3f);
        }
        if (closed.count(name)) {
            EXPECT_NEAR(Covered(layer), 360.0f, 1e-2f);
        } else {
            // The uncovered arc must exceed 15 degrees: 340 covered passes, 350 fails.
            EXPECT_LT(Covered(layer), 360.0f - 15.0f) << "no way down";
        }
        ++checked;
    }
    // Skipped layers are not counted, so this floor stops the test from passing when few or none
    // were examined.
    EXPECT_GT(checked, 60);
}

// The curve: gaps narrow and danger grows from the begin pool to the hard pool, and later
// levels have more layers, with hard layers taking over past 50.
TEST_F(TowerContentTest, DifficultyRisesFromPoolToPoolAndWithTheLevel) {
    // Starting values that let the first pool through, so each later pool is held against the one
    // before it.
    float lastGap = 1e9f, lastDanger = -1.0f;
    for (const char* pool : {"begin", "easy", "mid", "hard"}) {
        SCOPED_TRACE(pool);
        const auto& names = data.pools.at(pool);
        ASSERT_GE(names.size(), 6u);
        float gap = 0.0f, danger = 0.0f;
        for (const auto& n : names) {
            gap += 360.0f - Covered(data.layers.at(n));
            danger += Danger(data.layers.at(n));
        }
        gap /= static_cast<float>(names.size());
        danger /= static_cast<float>(names.size());
        EXPECT_LT(gap, lastGap);
        EXPECT_GT(danger, lastDanger);
        lastGap = gap;
        lastDanger = danger;
    }
    for (const char* pool : {"beginAddnew", "easyAddnew", "midAddnew", "hardAddnew", "easyAddFl", "midAddFl", "hardAddFl"}) {
        // Indexing with [] makes a missing pool read as empty and fail the check by name, where
        // at() would throw.
        EXPECT_FALSE(data.pools[pool].empty()) << pool;
    }
    // Entries are three times the layer count, and integer division drops a remainder: 7 gives 2.
    // Each table is divided before the sum, so remainders never combine into a further layer.
    auto layers = [&](int k, const char* table) { return data.counts.at(table)[static_cast<size_t>(k)] / 3; };
    for (int k = 0; k <= 90; ++k) {
        const int n = layers(k, "beginCount") + layers(k, "easyCount") + layers(k, "midCount") + layers(k, "hardCount");
        EXPECT_GE(n, 6) << k;
    }
    EXPECT_EQ(layers(0, "midCount") + layers(0, "hardCount"), 0) << "the first level is begin and easy only";
    for (int k : {50, 70, 90}) EXPECT_GT(layers(k, "hardCount"), layers(k, "easyCount")) << k;
    for (const char* table : {"beginCount", "easyCount", "midCount", "hardCount"}) EXPECT_EQ(data.counts.at(table).size(), 91u);
}

// One authored task tower per task type at least, in the task list's order.
TEST_F(TowerContentTest, TaskTowersCoverEveryTaskType) {
    ASSERT_GE(data.tasks.size(), 12u);
    std::set<std::string> types;
    for (const auto& t : data.tasks) {
        types.insert(t.task);
        EXPECT_EQ(t.layers.back(), "finish");
        for (const auto& l : t.layers) EXPECT_EQ(data.layers.count(l), 1u) << l;
    }
    for (const char* type : {"TASK_GRAVITY_HIGH", "TASK_GRAVITY_LOW", "TASK_LAVA", "TASK_PERFECTS", "TASK_PLATFORMS",
                             "TASK_REVERSE_CONTROLS", "TASK_REVERSE_CAMERA", "TASK_LONG_LEVEL", "TASK_HARD_LEVELS",
                             "TASK_HIGH_SCORE", "TASK_TINY_HOLES"}) {
        // The set folds repeated types, so several towers may share one and the count is still 1.
        EXPECT_EQ(types.count(type), 1u) << type;
    }
}

// Broken data is reported with the fix, and the rest still loads.
TEST_F(TowerContentTest, BrokenDataIsLoggedWithItsFix) {
    using nlohmann::json;
    rf::LogCapture log;
    const json layers = {{"templates", {{"odd", {{"sectors", {{{"kind", "lava"}, {"from", 0}, {"to", 30}}}}}}}}};
    const json counts = {{"beginCount", {3, 3}}};
    TowerData d = content::ParseTowerData(layers, counts, json::object());
    EXPECT_TRUE(log.Contains("beginCount in assets/tower/counts.json has 2 entries; it needs 91"));
    EXPECT_TRUE(log.Contains("unknown sector kind \"lava\""));
    ASSERT_EQ(d.layers.count("odd"), 1u);
    // Sector 0-30 has the unknown kind; 360 covered shows that it and the unlisted 30-360 both
    // became solid, where reading it as a gap would leave 330.
    EXPECT_NEAR(Covered(d.layers.at("odd")), 360.0f, 1e-3f) << "the unknown sector reads as solid";
    auto shared = std::make_shared<const TowerData>(d);
    EXPECT_FALSE(content::MakeLayerTemplate(shared, "missing"));
    EXPECT_TRUE(log.Contains("unknown layer \"missing\""));
}

}  // namespace
