/*
 * Checks that event parameters stay in the order they were added, hold one value per key and keep
 * their types when written as JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/AnalyticsParams.h"

namespace {

TEST(AnalyticsParams, KeepsInsertionOrderAndRefusesDuplicates) {
    AnalyticsParams params;
    EXPECT_TRUE(params.Empty());
    EXPECT_TRUE(params.Add("zeta", 3));
    EXPECT_TRUE(params.Add("alpha", "text"));
    EXPECT_TRUE(params.Add("mid", 2.5f));
    EXPECT_TRUE(params.Add("flag", false));
    // The refused value has another type than the stored text, so the key alone decides what
    // counts as a duplicate.
    EXPECT_FALSE(params.Add("alpha", 99));

    ASSERT_EQ(params.Size(), 4u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : params) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "flag"}));

    ASSERT_NE(params.Find("alpha"), nullptr);
    EXPECT_EQ(*params.Find("alpha"), AnalyticsValue(std::string("text")));  // the first value stays
    EXPECT_EQ(params.Find("missing"), nullptr);

    params.Clear();
    EXPECT_TRUE(params.Empty());
    EXPECT_TRUE(params.Add("zeta", 1));
}

TEST(AnalyticsParams, ToJsonKeepsTypesAndOrder) {
    AnalyticsParams params;
    params.Add("level", 12);
    params.Add("won", true);
    params.Add("time", 1.25);
    params.Add("mode", "endless");
    params.Add("zero", 0);
    // Comparing the whole string pins the order as well as the types: a bool must not become 1, a
    // text literal must not become true, and a zero is still written.
    EXPECT_EQ(params.ToJson().dump(), R"({"level":12,"won":true,"time":1.25,"mode":"endless","zero":0})");
    EXPECT_EQ(AnalyticsParams{}.ToJson().dump(), "{}");
}

}  // namespace
