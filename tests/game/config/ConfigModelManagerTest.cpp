/*
 * Feeds config model documents straight to ConfigModelManager and checks how sheets become typed
 * records, from cell conversion and format errors to references, queries, edits and serialising.
 * Tables of cases drive the cell, format and edit tests, while the others build a document with
 * Model and Sheet and then inspect the tables and the log. The manager and the type registry are
 * static state shared by the tests, so each test opens with a ConfigModelScope, whose log also
 * shows what was reported. The later tests load the shipped model, run the A/B pass over it, and
 * register a record type of their own to cover lists of references.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/config/CMABTGroup.h"
#include "game/config/CMABTOverride.h"
#include "game/config/CMABTValue.h"
#include "game/config/CMDailyReward.h"
#include "game/config/CMGamePieces.h"
#include "game/config/ConfigModelManager.h"
#include "game/config/Reflection.h"
#include "game/config/ReflectionConvert.h"
#include "tests/game/config/CaseName.h"
#include "tests/game/config/ConfigModelTestSupport.h"

using rftest::Model;
using rftest::Sheet;

namespace {

// The target of the group references below. Tests place it before or after the sheets that refer
// to it, as linking must not depend on order.
const std::string kGroups = Sheet("ABTGroup", R"([{"id":"g1","active":true,"maxConfigVersion":9}])");

// The text of one field of one record after loading a single-cell document.
struct CellCase {
    // The cell is raw JSON, so 7 and "7" are different cases. The expected text is what
    // ReflectionConvert::ToText gives, such as True for a bool or 1,2,3 for an array.
    std::string sheet, field, cell, expected;
};

// The case as GoogleTest lists it (the default prints its bytes).
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.sheet << "." << c.field << " = " << c.cell;
}

class ConfigModelCells : public ::testing::TestWithParam<CellCase> {};

// Reads the field back through the type registry and reflection instead of a typed getter, so one
// test body serves every sheet in the table.
TEST_P(ConfigModelCells, ConvertsEachCellToTheFieldType) {
    rftest::ConfigModelScope scope;
    const CellCase& c = GetParam();
    // For level and 2.5 this builds [{"id":"r","level":2.5}].
    const std::string item = R"([{"id":"r",")" + c.field + "\":" + c.cell + "}]";
    // The load must succeed for bad cells too: a cell that does not convert costs only its own
    // value, not the document.
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(Model(Sheet(c.sheet, item))));
    const std::string type = "Zandor.Config.Model.CM" + c.sheet;
    auto record = ConfigModelManager::GetConfigModelObject(type, "r");
    ASSERT_NE(record, nullptr);
    const auto* info = ConfigModelTypeRegistry::Find(type);
    const ReflectionValue v = Reflection::GetValueFromPath(info->toObject(record), c.field);
    EXPECT_EQ(ReflectionConvert::ToText(v), c.expected) << c.sheet << "." << c.field << " = " << c.cell;
}

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A number outside the field's
// range gives 0 instead of wrapping: 3000000000 is above the int maximum of 2147483647, and 1e300
// is above what a float holds. For bools, text counts only as true in any case, so "yes" is False.
// One element that does not convert empties a whole int array, so [1,"x"] reads back as no text,
// while "4" and 5.0 both convert and give 4,5.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigModelCells,
    ::testing::Values(
        // int
        CellCase{"GamePieces", "level", "3", "3"}, CellCase{"GamePieces", "level", R"("7")", "7"},
        CellCase{"GamePieces", "level", "2.5", "2"}, CellCase{"GamePieces", "level", "3.5", "4"},
        CellCase{"GamePieces", "level", "true", "1"}, CellCase{"GamePieces", "level", R"("abc")", "0"},
        CellCase{"GamePieces", "level", "[4]", "0"}, CellCase{"GamePieces", "level", "3000000000", "0"},
        CellCase{"GamePieces", "level", "null", "0"}, CellCase{"GamePieces", "level", R"({"a":1})", "0"},
        // float
        CellCase{"ABTGroup", "rolloutPercentage", "2", "2"},
        CellCase{"ABTGroup", "rolloutPercentage", R"("12.5")", "12.5"},
        CellCase{"ABTGroup", "rolloutPercentage", R"("x")", "0"},
        CellCase{"ABTGroup", "rolloutPercentage", "1e300", "0"},
        // bool
        CellCase{"ABTGroup", "active", "true", "True"}, CellCase{"ABTGroup", "active", R"("TRUE")", "True"},
        CellCase{"ABTGroup", "active", R"("yes")", "False"}, CellCase{"ABTGroup", "active", "1", "True"},
        // string takes any scalar's text
        CellCase{"GamePieces", "icon", "5", "5"}, CellCase{"GamePieces", "icon", "true", "True"},
        CellCase{"GamePieces", "icon", "0.1", "0.1"}, CellCase{"GamePieces", "icon", "[1]", ""},
        // arrays: element by element, a single value is one element, text splits at ","
        CellCase{"DailyReward", "items", "[1,2,3]", "1,2,3"}, CellCase{"DailyReward", "items", "5", "5"},
        CellCase{"DailyReward", "items", R"("1,2,3")", "1,2,3"}, CellCase{"DailyReward", "items", R"([1,"x"])", ""},
        CellCase{"DailyReward", "items", R"(["4", 5.0])", "4,5"},
        CellCase{"ABTGroup", "languages", R"(["a"," b"])", "a, b"},
        CellCase{"ABTGroup", "platforms", R"([true, 2])", "True,2"}),
    [](const ::testing::TestParamInfo<CellCase>& info) {
        // Test names must be unique and free of quotes and brackets, which the cells contain, so
        // the index goes into the name along with the text.
        return rftest::CaseName(info.index, info.param.field + " " + info.param.cell);
    });

// Text is split at each comma without trimming, so "a, b" becomes "a" and " b". An element of a
// JSON array is not split again, so "x, y" stays whole.
TEST(ConfigModelManager, ArrayTextKeepsTheBlanksOfEachPiece) {
    rftest::ConfigModelScope scope;
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(
        Model(Sheet("ABTGroup", R"([{"id":"g","languages":"a, b","platforms":["x, y"]}])"))));
    auto g = ConfigModelManager::GetConfigModelObject<CMABTGroup>("g");
    EXPECT_EQ(g->Languages(), (std::vector<std::string>{"a", " b"}));
    EXPECT_EQ(g->Platforms(), (std::vector<std::string>{"x, y"}));  // a JSON array is already split
}

struct FormatCase {
    // An empty error means that only the failed load is checked and no message is looked for, as
    // with the empty document.
    std::string text, error;
};

// The case as GoogleTest lists it (the default prints its bytes).
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.error << '"';
}

class ConfigModelFormat : public ::testing::TestWithParam<FormatCase> {};

// The message must be logged exactly once at error level, so a report that is missing or repeated
// fails the case.
TEST_P(ConfigModelFormat, RejectsMalformedDocumentsWithTheirError) {
    rftest::ConfigModelScope scope;
    const FormatCase& c = GetParam();
    EXPECT_FALSE(ConfigModelManager::ProcessConfigModelData(c.text));
    if (!c.error.empty()) {
        EXPECT_EQ(scope.log.Count(c.error, rf::LogLevel::Error), 1) << c.text;
    }
}

// The cases move inwards through the document. First the text must parse as an array, which the
// bytes 0xff 0xfe fail because they are not valid UTF-8. Then each element must be an object with
// name, structure and items. A name that is a number, such as 5, is treated like an empty one.
// Last, structure must be an object and items an array, and the 1 inside items shows that a row
// that is no object is refused with the same message.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigModelFormat,
    ::testing::Values(
        FormatCase{"", ""}, FormatCase{"not json", "is not a JSON array"}, FormatCase{"{}", "is not a JSON array"},
        FormatCase{"[1", "is not a JSON array"}, FormatCase{"[\"\xff\xfe\"]", "is not a JSON array"},
        FormatCase{"[1]", "configModelItem is not Dictionary<string, object>"},
        FormatCase{R"([{"name":"GamePieces","structure":{}}])", "does not contain name, structure or items"},
        FormatCase{R"([{"name":"","structure":{},"items":[]}])", "configModelItemName is null or empty"},
        FormatCase{R"([{"name":5,"structure":{},"items":[]}])", "configModelItemName is null or empty"},
        FormatCase{R"([{"name":"GamePieces","structure":[],"items":[]}])", "structure or items are not right type"},
        FormatCase{R"([{"name":"GamePieces","structure":{},"items":{}}])", "structure or items are not right type"},
        FormatCase{R"([{"name":"GamePieces","structure":{},"items":[1]}])", "structure or items are not right type"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return rftest::CaseName(info.index, info.param.error); });

// A parser that recurses once per bracket could run out of stack on 200000 levels, so the depth
// has to be checked before that happens.
TEST(ConfigModelManager, DeeplyNestedDocumentIsRejectedWithoutCrashing) {
    rftest::ConfigModelScope scope;
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_FALSE(ConfigModelManager::ProcessConfigModelData(deep));
    EXPECT_TRUE(scope.log.Contains("nested deeper than"));
    // Here the outer document is well formed and only one cell is 100 levels deep. A shallow array
    // such as [4] in the same field merely loads as 0, so it is the depth that fails this load.
    const std::string deepCell =
        Model(Sheet("GamePieces", R"([{"id":"a","level":)" + std::string(100, '[') + std::string(100, ']') + "}]"));
    EXPECT_FALSE(ConfigModelManager::ProcessConfigModelData(deepCell));
}

// Sheets are processed one after the other and earlier ones are not rolled back, so a false result
// does not mean that the model is empty.
TEST(ConfigModelManager, SheetsBeforeAMalformedOneStayInTheModel) {
    rftest::ConfigModelScope scope;
    // The text passed to Model joins its array elements with commas, so this appends the bare
    // number 7 as a second element.
    const std::string text = Model(Sheet("GamePieces", R"([{"id":"boxer","level":2}])") + ",7");
    EXPECT_FALSE(ConfigModelManager::ProcessConfigModelData(text));
    EXPECT_NE(ConfigModelManager::GetConfigModelObject<CMGamePieces>("boxer"), nullptr);
}

// ProcessConfigModel returns its result and also announces it through OnInit or OnError. An
// unknown sheet logs an error but still counts as success, so OnInit fires and OnError does not.
TEST(ConfigModelManager, UnknownSheetIsReportedAndSkippedAndTheModelStillLoads) {
    rftest::ConfigModelScope scope;
    int inits = 0;
    std::vector<std::string> errors;
    // The handles are held until the test ends. They are declared after the counters their
    // callbacks write to, so they are destroyed before them.
    auto a = ConfigModelManager::OnInit.Add([&] { ++inits; });
    auto b = ConfigModelManager::OnError.Add([&](const std::string& e) { errors.push_back(e); });
    EXPECT_TRUE(ConfigModelManager::ProcessConfigModel(
        Model(Sheet("Nope", R"([{"id":"x"}])") + "," + Sheet("GamePieces", R"([{"id":"boxer","level":2}])"))));
    EXPECT_EQ(scope.log.Count("[ConfigModelManager.ProcessConfigModelItem] Zandor.Config.Model.CMNope class is missing",
                              rf::LogLevel::Error),
              1);
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(ConfigModelManager::Initialised);
    EXPECT_FALSE(ConfigModelManager::GetConfigModel("Zandor.Config.Model.CMNope"));
    EXPECT_TRUE(ConfigModelManager::GetConfigModel<CMGamePieces>());

    // An element that is not a sheet fails the whole call, unlike the unknown sheet above: one
    // error is announced and the init count stays at 1.
    EXPECT_FALSE(ConfigModelManager::ProcessConfigModel("[5]"));
    EXPECT_EQ(errors, std::vector<std::string>{"error processing config model data"});
    EXPECT_EQ(inits, 1);
}

// Of the seven rows, wall with level 4, boxer and sticky survive. Row 1 is null and gets a
// warning, and rows are counted from 0. Row 3 repeats the id wall, so its level 9 is dropped with
// a warning. Rows 4 and 5 have no id or an empty one and are dropped.
TEST(ConfigModelManager, RowsKeepTheirOrderTheFirstOfTwoIdsAndDropEmptyIds) {
    rftest::ConfigModelScope scope;
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(Model(Sheet(
        "GamePieces",
        R"([{"id":"wall","level":4},null,{"id":"boxer","level":1},{"id":"wall","level":9},{"level":5},{"id":"","level":6},{"id":"sticky"}])"))));
    auto table = ConfigModelManager::GetConfigModel<CMGamePieces>();
    ASSERT_TRUE(table);
    std::vector<std::string> ids;
    for (const auto& r : *table) ids.push_back(r->Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"wall", "boxer", "sticky"}));
    EXPECT_EQ(table->Find("wall")->Level(), 4);
    EXPECT_EQ(table->Find("sticky")->Level(), 0);  // an absent cell keeps the default
    EXPECT_EQ(
        scope.log.Count("[ConfigModelManager.ProcessConfigModelItem] duplicated item wall", rf::LogLevel::Warning), 1);
    EXPECT_EQ(scope.log.Count("[ConfigModelManager.ProcessConfigModelItem] missing data in GamePieces, row 1",
                              rf::LogLevel::Warning),
              1);
    EXPECT_EQ(scope.log.Count("duplicated item"), 1);  // the empty ids go silently
}

// The group sheet comes last, so the references cannot be resolved while the rows are read and
// have to be linked after all sheets are in. An id that names no record leaves the reference empty
// and logs a warning.
TEST(ConfigModelManager, LinksReferencesAcrossSheetsInAnyOrder) {
    rftest::ConfigModelScope scope;
    const std::string overrides =
        Sheet("ABTOverride", R"([{"id":"o1","group":"g1","active":true},{"id":"o2","group":"nope"}])");
    const std::string values = Sheet("ABTValue", R"([{"id":"v1","group":"g1"},{"id":"v2"}])");
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(Model(overrides + "," + values + "," + kGroups)));
    auto group = ConfigModelManager::GetConfigModelObject<CMABTGroup>("g1");
    // Pointer equality shows that both sheets link to the one group record and not to copies of
    // it.
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject<CMABTOverride>("o1")->Group(), group);
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject<CMABTValue>("v1")->Group(), group);
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject<CMABTOverride>("o2")->Group(), nullptr);
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject<CMABTValue>("v2")->Group(), nullptr);
    EXPECT_EQ(scope.log.Count("[ConfigModelManager.ProcessConfigModelItemReferences] group reference is missing for "
                              "Zandor.Config.Model.CMABTOverride object with id o2",
                              rf::LogLevel::Warning),
              1);
    EXPECT_EQ(scope.log.Count("reference is missing"), 1);  // an absent cell is no reference
}

// A reference into a sheet that the document lacks behaves like an unknown id: the load succeeds,
// the reference is null and a warning names the record.
TEST(ConfigModelManager, ReferenceToASheetThatIsMissingStaysEmpty) {
    rftest::ConfigModelScope scope;
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(Model(Sheet("ABTValue", R"([{"id":"v1","group":"g1"}])"))));
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject<CMABTValue>("v1")->Group(), nullptr);
    EXPECT_TRUE(scope.log.Contains("group reference is missing for Zandor.Config.Model.CMABTValue object with id v1"));
}

TEST(ConfigModelManager, QueriesByIdAndByProperty) {
    rftest::ConfigModelScope scope;
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(Model(
        Sheet("GamePieces", R"([{"id":"boxer","level":3},{"id":"wall","level":1},{"id":"rotator","level":3}])"))));
    const std::string type = CMGamePieces::FullName;
    // An empty id, an unknown id and an unknown type all give null, so a caller must check the
    // result before using it.
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject(type, "wall")->Id(), "wall");
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject(type, ""), nullptr);
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject(type, "nobody"), nullptr);
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject("Zandor.Config.Model.CMNope", "wall"), nullptr);

    // Both boxer and rotator have level 3, and the single lookup returns the first in row order.
    // The next line shows that a value given as text, "1", also matches an int field.
    EXPECT_EQ(ConfigModelManager::GetConfigModelObjectWithProperty(type, "Level", 3)->Id(), "boxer");
    EXPECT_EQ(ConfigModelManager::GetConfigModelObjectWithProperty(type, "Level", std::string("1"))->Id(), "wall");
    EXPECT_EQ(ConfigModelManager::GetConfigModelObjectWithProperty(type, "Level", 7), nullptr);
    EXPECT_EQ(ConfigModelManager::GetConfigModelObjectWithProperty(type, "", 3), nullptr);
    // The type has to be the full name. The bare class name finds no table.
    EXPECT_EQ(ConfigModelManager::GetConfigModelObjectWithProperty("CMGamePieces", "Level", 3), nullptr);
    auto all = ConfigModelManager::GetConfigModelObjectsWithProperty<CMGamePieces>(type, "Level", 3);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->Id(), "rotator");
    EXPECT_TRUE(
        ConfigModelManager::GetConfigModelObjectsWithProperty<CMGamePieces>(type, "Icon", std::string("x")).empty());
}

struct SetCase {
    // The value is always text, as the setter takes it, and changed is the result the setter must
    // return.
    std::string sheet, id, property, value;
    bool changed;
    std::string field, expected;  // read back from record `id` of `sheet`
};

// The case as GoogleTest lists it (the default prints its bytes).
void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.sheet << "." << c.id << "." << c.property << " = " << c.value;
}

class ConfigModelSet : public ::testing::TestWithParam<SetCase> {};

// The same document is loaded afresh for each case, so an edit made by one case cannot affect the
// next.
TEST_P(ConfigModelSet, SetsAMemberFromTextOrChangesNothing) {
    rftest::ConfigModelScope scope;
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(
        Model(kGroups + "," + Sheet("GamePieces", R"([{"id":"boxer","level":2,"icon":"b"}])") + "," +
              Sheet("DailyReward", R"([{"id":"d1","items":[9]}])") + "," +
              Sheet("ABTOverride", R"([{"id":"o1","group":"g1"}])"))));
    const SetCase& c = GetParam();
    EXPECT_EQ(ConfigModelManager::SetConfigModelObject(c.sheet, c.id, c.property, c.value), c.changed);
    const std::string type = "Zandor.Config.Model.CM" + c.sheet;
    // For the unknown id the check reads boxer instead, to show that the failed edit did not land
    // on another record.
    auto record = ConfigModelManager::GetConfigModelObject(type, c.id == "nobody" ? "boxer" : c.id);
    const auto* info = ConfigModelTypeRegistry::Find(type);
    // An unregistered type has no record to read back, so that case ends with the check of the
    // returned false.
    if (!info) return;
    const ReflectionValue v = Reflection::GetValueFromPath(info->toObject(record), c.field);
    EXPECT_EQ(ReflectionConvert::ToText(v), c.expected);
}

// Setting is stricter than loading: "x" for an int is refused and level stays 2, where a loaded
// "abc" would become 0. The array text "1,,3" fails on its empty middle piece and leaves the old 9
// in place. Names are matched by case, so Level cannot be set, although the first case can read
// the field back under that name. A reference cannot be set from text, even with the id of a group
// that exists. Text fields keep their outer blanks.
INSTANTIATE_TEST_SUITE_P(Table, ConfigModelSet,
                         ::testing::Values(SetCase{"GamePieces", "boxer", "level", "3", true, "Level", "3"},
                                           SetCase{"GamePieces", "boxer", "level", "x", false, "level", "2"},
                                           SetCase{"GamePieces", "boxer", "Level", "3", false, "level", "2"},
                                           SetCase{"GamePieces", "boxer", "nope", "3", false, "level", "2"},
                                           SetCase{"GamePieces", "nobody", "level", "3", false, "level", "2"},
                                           SetCase{"GamePieces", "boxer", "icon", " spaced ", true, "icon", " spaced "},
                                           SetCase{"DailyReward", "d1", "items", "1,2,3", true, "items", "1,2,3"},
                                           SetCase{"DailyReward", "d1", "items", "1,,3", false, "items", "9"},
                                           SetCase{"ABTOverride", "o1", "group", "g1", false, "group",
                                                   "Zandor.Config.Model.CMABTGroup"},
                                           SetCase{"Nope", "x", "level", "3", false, "", ""}),
                         [](const ::testing::TestParamInfo<SetCase>& info) {
                             return rftest::CaseName(
                                 info.index, info.param.sheet + " " + info.param.property + " " + info.param.value);
                         });

// The round trip compares the second output with the first and not with the input, because
// serialising rebuilds the structure block and leaves out empty values. Sheets come out in the
// order they were loaded.
TEST(ConfigModelManager, SerializeWritesADocumentThatReadsBackTheSame) {
    rftest::ConfigModelScope scope;
    const std::string text = Model(
        kGroups + "," +
        Sheet("ABTOverride", R"([{"id":"o1","group":"g1","active":true,"sheet":"GamePieces","value":"3"}])") + "," +
        Sheet("DailyReward", R"([{"id":"d1","type":1,"items":[4,5]},{"id":"d2","value":50,"sprite":"coins"}])"));
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(text));
    const std::string first = ConfigModelManager::Serialize();
    // ordered_json keeps keys in document order. The plain json type would sort them, which would
    // put active ahead of id and spoil the column check.
    const auto doc = nlohmann::ordered_json::parse(first);
    ASSERT_EQ(doc.size(), 3u);
    EXPECT_EQ(doc[1]["name"], "ABTOverride");
    EXPECT_EQ(doc[1]["structure"]["group"], "string,ABTGroup");
    EXPECT_EQ(doc[1]["structure"].begin().key(), "id");  // column order, not sorted
    // A reference is written as the id of its record, so the reload further down can link it
    // again.
    EXPECT_EQ(doc[1]["items"][0]["group"], "g1");
    EXPECT_EQ(doc[0]["structure"]["languages"], "string[]");
    EXPECT_EQ(doc[0]["structure"]["rolloutPercentage"], "float");
    EXPECT_EQ(doc[2]["structure"]["items"], "int[]");
    EXPECT_EQ(doc[2]["items"][0]["items"], nlohmann::ordered_json::array({4, 5}));
    EXPECT_FALSE(doc[2]["items"][1].contains("items"));   // an empty list is left out
    EXPECT_FALSE(doc[2]["items"][0].contains("sprite"));  // so is an empty text
    EXPECT_NE(first.find("\n    "), std::string::npos);   // indented

    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(first));
    EXPECT_EQ(ConfigModelManager::Serialize(), first);
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject<CMABTOverride>("o1")->Group()->Id(), "g1");
}

TEST(ConfigModelManager, LogConfigModelWritesEveryField) {
    rftest::ConfigModelScope scope;
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(
        Model(kGroups + "," + Sheet("ABTValue", R"([{"id":"v1","group":"g1","groupValue":"B"}])") + "," +
              Sheet("DailyReward", R"([{"id":"d1","items":[4,5]}])"))));
    // Clearing the log keeps messages from the load from satisfying the checks below.
    scope.log.Clear();
    ConfigModelManager::LogConfigModel();
    EXPECT_EQ(scope.log.Count("[ConfigModelManager.LogConfigModel] Config Model", rf::LogLevel::Warning), 1);
    // References print as an arrow and the id, and arrays print one element to a line after a tab.
    for (const char* line :
         {"CMABTValue", "group: ->g1", "groupValue: B", "active: False", "items:", "\t4", "\t5", "id: d1"})
        EXPECT_TRUE(scope.log.Contains(line)) << line;
}

// Looks up the last row because its level, 99999 % 40 = 39, differs from the default 0. A row that
// was lost or left unfilled would therefore show.
TEST(ConfigModelManager, LoadsASheetOfAHundredThousandRows) {
    rftest::ConfigModelScope scope;
    std::string items = "[";
    for (int i = 0; i < 100000; ++i) {
        if (i) items += ",";
        items += R"({"id":"p)" + std::to_string(i) + R"(","level":)" + std::to_string(i % 40) + "}";
    }
    items += "]";
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(Model(Sheet("GamePieces", items))));
    auto table = ConfigModelManager::GetConfigModel<CMGamePieces>();
    ASSERT_EQ(table->size(), 100000u);
    EXPECT_EQ(table->Find("p99999")->Level(), 99999 % 40);
}

// A load builds a new table instead of editing the current one, and a table handed out earlier
// keeps its own records. The new document replaces the sheet and does not merge with it, so boxer
// is gone from the current table.
TEST(ConfigModelManager, ReplacingTheModelLeavesTablesHandedOutEarlierIntact) {
    rftest::ConfigModelScope scope;
    ASSERT_TRUE(
        ConfigModelManager::ProcessConfigModelData(Model(Sheet("GamePieces", R"([{"id":"boxer","level":2}])"))));
    auto before = ConfigModelManager::GetConfigModel<CMGamePieces>();
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(Model(Sheet("GamePieces", R"([{"id":"wall","level":5}])"))));
    EXPECT_EQ(before->Find("boxer")->Level(), 2);
    EXPECT_FALSE(ConfigModelManager::GetConfigModel<CMGamePieces>()->Contains("boxer"));
}

}  // namespace

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "game/config/ABTManager.h"
#include "game/config/CMChestReward.h"

namespace {

// A file that cannot be opened gives an empty string, which the caller has to check for before
// loading.
std::string ShippedModelText() {
    std::ifstream in(std::string(RINGFALL_ASSETS_DIR) + "/Data/ConfigModel/config_model_1.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ConfigModelManager, ShippedModelHoldsEveryRecordTypeTheGameReads) {
    rftest::ConfigModelScope scope;
    const std::string text = ShippedModelText();
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModel(text));
    // A single warning or error fails the test, so duplicate ids, empty rows, unknown sheets and
    // broken references in the shipped data are caught here.
    for (const auto& entry : scope.log.Entries()) EXPECT_EQ(entry.level, rf::LogLevel::Info) << entry.message;
    for (const auto& type : ConfigModelTypeRegistry::All()) {
        // The registry can also hold CMTestBundle, which a later test adds, and the shipped model
        // has no sheet for it.
        if (type.reflected->module != ReflectionRegistry::GameModule) continue;  // a test's own record type
        auto table = ConfigModelManager::GetConfigModel(type.fullName);
        ASSERT_TRUE(table) << type.fullName;
        EXPECT_GT(table->size(), 0u) << type.fullName;
    }
    auto chests = ConfigModelManager::GetConfigModel<CMChestReward>();
    EXPECT_TRUE(chests->Contains("skin_reward") && chests->Contains("chest_reward_fallback"));
    EXPECT_TRUE(ConfigModelManager::GetConfigModelObject<CMDailyReward>("daily_reward_fallback"));
    for (const char* piece : {"boost_powerup", "shield_powerup", "fever_powerup", "boxer", "rotator", "wall",
                              "big_wall", "sticky", "switch_platform"})
        EXPECT_TRUE(ConfigModelManager::GetConfigModelObject<CMGamePieces>(piece)) << piece;
    const auto overrides = ConfigModelManager::GetConfigModel<CMABTOverride>();
    for (const auto& o : *overrides) {
        EXPECT_TRUE(o->Group()) << o->Id();
        // An override stores the bare sheet name, so the class prefix is added to find its table:
        // GamePieces becomes Zandor.Config.Model.CMGamePieces. The record it points at must exist.
        EXPECT_TRUE(ConfigModelManager::GetConfigModelObject("Zandor.Config.Model.CM" + o->Sheet(), o->ItemId()))
            << o->Id();
    }

    // The A/B pass over the shipped model completes, and every override applies cleanly.
    rf::Engine engine;
    ABTContext context;
    // The fixed time keeps the outcome independent of the clock. With the offset of 5.5 hours
    // below, 12:00 UTC is 17:30 local time.
    context.nowUtcSeconds = *CMABTGroup::ParseDateTime("2026-12-24T12:00:00");
    context.utcOffsetHours = 5.5f;
    context.configVersion = 1;
    context.configInitialised = true;
    ABTManager::Init(false, context);
    EXPECT_TRUE(ABTManager::Initialised);
    EXPECT_FALSE(scope.log.Contains("changed nothing"));
    EXPECT_TRUE(ABTManager::UserActiveGroups.count("asia_event"));  // a 100 % group in its window and zone
    EXPECT_EQ(ABTManager::GetValue("event_banner"), "lantern");
}

}  // namespace

#include "game/config/ConfigModelTypeRegistration.h"

namespace {

// A record type of the tests with both kinds of reference, which no game sheet has.
class CMTestBundle : public IConfigModel {
public:
    // The manager finds a type by putting its prefix before the sheet name, so the sheet
    // TestBundle leads to this string.
    static constexpr const char* FullName = "Zandor.Config.Model.CMTestBundle";
    const std::string& Id() const override { return id; }
    std::shared_ptr<CMGamePieces> Main() const { return main.Get(); }
    // Returns one entry for each stored reference, null where it was not resolved, so positions
    // still match the ids in the cell. Callers must check an entry before using it.
    std::vector<std::shared_ptr<CMGamePieces>> Pieces() const {
        std::vector<std::shared_ptr<CMGamePieces>> out;
        for (const auto& p : pieces) out.push_back(p.Get());
        return out;
    }

private:
    std::string id;
    ConfigModelRef<CMGamePieces> main;
    std::vector<ConfigModelRef<CMGamePieces>> pieces;

    // The lists name the bases and then the public, protected and private members. The private
    // names must match the sheet's columns, since reflection finds the fields through them.
    BOOST_DESCRIBE_CLASS(CMTestBundle, (), (), (), (id, main, pieces))
};

TEST(ConfigModelManager, ReferenceListsKeepAnEmptySlotForEachMissingId) {
    rftest::ConfigModelScope scope;
    // The type has to be registered before the load, or its sheet would be reported as a missing
    // class and skipped.
    ConfigModelTypeRegistry::Add(MakeConfigModelType<CMTestBundle>("RingfallTests"));
    const std::string pieces = Sheet("GamePieces", R"([{"id":"boxer","level":1},{"id":"wall","level":2}])");
    const std::string bundles = Sheet(
        "TestBundle",
        R"([{"id":"b1","main":"wall","pieces":["boxer","ghost","wall"]},{"id":"b2","pieces":"wall"},{"id":"b3","main":["boxer"]}])");
    // The bundles come first, so their references point forward to a sheet that is read after
    // them.
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(Model(bundles + "," + pieces)));
    auto b1 = ConfigModelManager::GetConfigModelObject<CMTestBundle>("b1");
    ASSERT_EQ(b1->Pieces().size(), 3u);
    EXPECT_EQ(b1->Pieces()[0]->Id(), "boxer");
    // The unknown id ghost keeps its place as a null, so wall stays at index 2.
    EXPECT_EQ(b1->Pieces()[1], nullptr);
    EXPECT_EQ(b1->Pieces()[2]->Id(), "wall");
    EXPECT_EQ(b1->Main()->Id(), "wall");
    EXPECT_TRUE(
        scope.log.Contains("pieces reference is missing for Zandor.Config.Model.CMTestBundle object with id b1"));
    auto b2 = ConfigModelManager::GetConfigModelObject<CMTestBundle>("b2");
    ASSERT_EQ(b2->Pieces().size(), 1u);  // a single id is a list of one
    EXPECT_EQ(b2->Pieces()[0]->Id(), "wall");
    EXPECT_EQ(ConfigModelManager::GetConfigModelObject<CMTestBundle>("b3")->Main(),
              nullptr);  // a list names no one record

    const auto doc = nlohmann::ordered_json::parse(ConfigModelManager::Serialize());
    EXPECT_EQ(doc[0]["structure"]["main"], "string,GamePieces");
    EXPECT_EQ(doc[0]["structure"]["pieces"], "string,GamePieces[]");
    // Serialising drops the null slot, so the list of three is written as two ids, and reading
    // that text back would move wall to index 1.
    EXPECT_EQ(doc[0]["items"][0]["pieces"], nlohmann::ordered_json::array({"boxer", "wall"}));
    // Row b3 gave main a list, which left the reference empty, so the column is omitted.
    EXPECT_FALSE(doc[0]["items"][2].contains("main"));

    scope.log.Clear();
    ConfigModelManager::LogConfigModel();
    for (const char* line : {"main: ->wall", "pieces:", "\t->boxer", "\t->"})
        EXPECT_TRUE(scope.log.Contains(line)) << line;
}

}  // namespace
