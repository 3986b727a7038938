/*
 * Tests CMABTGroup on its own, without ABTManager: the date parser, the conditions in CheckActive,
 * and the language and platform lists in CheckUser. Group turns JSON fields into one loaded object
 * and Device supplies the context it is checked against. The table pairs a row's fields with the
 * expected answer and the log line of the condition that fails.
 */
#include <gtest/gtest.h>

#include "game/config/CMABTGroup.h"
#include "game/config/ConfigModelManager.h"
#include "tests/game/config/CaseName.h"
#include "tests/game/config/ConfigModelTestSupport.h"

namespace {

// The moment the dates in the table are placed around.
const int64_t kNow = *CMABTGroup::ParseDateTime("2026-06-15T12:00:00");

ABTContext Device(float utcOffset = 0.0f) {
    ABTContext c;
    c.nowUtcSeconds = kNow;
    c.utcOffsetHours = utcOffset;
    // Capitals here against lower case in the rows exercise the comparison without case.
    c.language = "English";
    c.platform = "Android";
    c.configVersion = 3;
    c.configInitialised = true;
    return c;
}

// A group built from the JSON fields of one model row.
std::shared_ptr<CMABTGroup> Group(const std::string& fields) {
    // The comma after the id is fixed, so fields must hold at least one field for the row to be
    // valid JSON.
    const std::string row = R"([{"id":"g",)" + fields + "}]";
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(ConfigModelManager::ProcessConfigModelData(rftest::Model(rftest::Sheet("ABTGroup", row))));
    return ConfigModelManager::GetConfigModelObject<CMABTGroup>("g");
}

TEST(CMABTGroup, ParsesIsoDatesAndDateTimesAsUtc) {
    // One day is 86400 seconds and one hour 3600. The time of day may be missing, and so may its
    // seconds; a fraction is cut off, so 30.250 gives 30.
    EXPECT_EQ(CMABTGroup::ParseDateTime("1970-01-02"), 86400);
    EXPECT_EQ(CMABTGroup::ParseDateTime("1970-01-01T01:00"), 3600);
    EXPECT_EQ(CMABTGroup::ParseDateTime("1970-01-01 00:00:30"), 30);
    EXPECT_EQ(CMABTGroup::ParseDateTime("1970-01-01T00:00:30.250Z"), 30);
    // Impossible days, months and hours, a two-digit year and trailing text are all refused. The
    // result is then empty rather than 0, which would be a real date, 1970-01-01.
    for (const char* bad : {"", "2026-02-30", "2026-13-01", "26-01-01", "2026-01-01T25:00", "2026-01-01x", "tomorrow"})
        EXPECT_FALSE(CMABTGroup::ParseDateTime(bad)) << bad;
}

struct ActiveCase {
    std::string fields;
    float utcOffset;
    bool active;
    // Empty for the cases that pass; the log is not searched then.
    std::string line;  // the verbose line of the failing check
};

// The case as GoogleTest lists it (the default prints its bytes).
void PrintTo(const ActiveCase& c, std::ostream* os) {
    *os << (c.active ? "active: " : "inactive: ") << c.fields;
}

class CMABTGroupActive : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(CMABTGroupActive, ChecksEachConditionInOrder) {
    rftest::ConfigModelScope scope;
    const ActiveCase& c = GetParam();
    auto group = Group(c.fields);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->CheckActive(true, Device(c.utcOffset)), c.active) << c.fields;
    if (!c.line.empty()) {
        EXPECT_TRUE(scope.log.Contains(c.line)) << c.line;
    }
    // Cleared so that the check for silence sees nothing but the second call.
    scope.log.Clear();
    group->CheckActive(false, Device(c.utcOffset));
    EXPECT_TRUE(scope.log.Entries().empty());  // silent unless verbose
}

// The range 1 to 5 holds Device's version 3, so a case built on this can fail only through the
// field it adds.
const std::string kOn = R"("active":true,"minConfigVersion":1,"maxConfigVersion":5)";

// The bounds are inclusive: a start or end date equal to now is active, and so is offset -3 with a
// maximum of -3. An end date that cannot be parsed counts as past. A missing maxConfigVersion does
// not mean "no limit": version 3 then falls outside the range. A time zone range has no effect
// while filterTimeZone is false.
INSTANTIATE_TEST_SUITE_P(
    Table, CMABTGroupActive,
    ::testing::Values(ActiveCase{kOn, 0, true, ""},
                      ActiveCase{R"("active":false,"maxConfigVersion":5)", 0, false,
                                 "[CMABTGroup.CheckActive] group g is not active"},
                      ActiveCase{kOn + R"(,"startDate":"2026-06-15T12:00:00")", 0, true, ""},
                      ActiveCase{kOn + R"(,"startDate":"2026-06-16")", 0, false,
                                 "[CMABTGroup.CheckActive] group g start date 2026-06-16 is in the future"},
                      ActiveCase{kOn + R"(,"endDate":"2026-06-15T12:00:00")", 0, true, ""},
                      ActiveCase{kOn + R"(,"endDate":"2026-06-14")", 0, false,
                                 "[CMABTGroup.CheckActive] group g end date 2026-06-14 is in the past"},
                      ActiveCase{kOn + R"(,"startDate":"2026-06-01","endDate":"2026-07-01")", 0, true, ""},
                      ActiveCase{kOn + R"(,"endDate":"next week")", 0, false, "end date next week is in the past"},
                      ActiveCase{R"("active":true,"minConfigVersion":1)", 0, false,
                                 "[CMABTGroup.CheckActive] config version 3 is not within group g version range"},
                      ActiveCase{R"("active":true,"minConfigVersion":4,"maxConfigVersion":9)", 0, false,
                                 "config version 3 is not within"},
                      ActiveCase{kOn + R"(,"filterTimeZone":true,"minTimeZone":5,"maxTimeZone":6)", 5.5f, true, ""},
                      ActiveCase{kOn + R"(,"filterTimeZone":true,"minTimeZone":6,"maxTimeZone":7)", 5.5f, false,
                                 "[CMABTGroup.CheckActive] user time zone 5.5 is not within group g time zone range"},
                      ActiveCase{kOn + R"(,"filterTimeZone":true,"minTimeZone":-5,"maxTimeZone":-3)", -3.0f, true, ""},
                      ActiveCase{kOn + R"(,"filterTimeZone":false,"minTimeZone":6,"maxTimeZone":7)", 5.5f, true, ""}),
    [](const ::testing::TestParamInfo<ActiveCase>& info) {
        // GoogleTest wants names of letters, digits and underscores, which raw JSON is not. The
        // first case becomes 00_active_active_true_minConfigVers, cut at 35 characters.
        return rftest::CaseName(info.index, (info.param.active ? "active " : "inactive ") + info.param.fields);
    });

TEST(CMABTGroup, CheckUserComparesLanguageAndPlatformWithoutCase) {
    rftest::ConfigModelScope scope;
    // One matching entry in a list is enough, here the second language.
    EXPECT_TRUE(Group(R"("languages":["french","ENGLISH"],"platforms":["android"])")->CheckUser(true, Device()));
    // An empty list lets everybody through.
    EXPECT_TRUE(Group(R"("languages":[],"platforms":[])")->CheckUser(true, Device()));
    EXPECT_FALSE(Group(R"("languages":["french"])")->CheckUser(true, Device()));
    // The device says English, but the message shows the lower-case form used for comparing.
    EXPECT_TRUE(scope.log.Contains("[CMABTGroup.CheckUser] user language english is not in group g language list"));
    EXPECT_FALSE(Group(R"("platforms":["ios"])")->CheckUser(true, Device()));
    EXPECT_TRUE(scope.log.Contains("[CMABTGroup.CheckUser] user platform android is not in group g platform list"));
    // A plain string is taken in place of an array, and its leading space is kept, so it does not
    // match english.
    EXPECT_FALSE(Group(R"("languages":" english")")->CheckUser(false, Device()));  // cells are not trimmed
}

}  // namespace
