/*
 * Checks how config text turns into typed values and back, and how a whole config document becomes
 * properties that can be read by type. The first two tests call ConfigUtils directly and watch its
 * log through local captures. The others use the ConfigDataTest fixture, because ConfigManager
 * holds its properties in static state: each test starts from a Reset, loads a document or sets
 * properties, then checks both the values and the log lines.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigUtils.h"

namespace {

// The smallest concrete IConfigModel: an id and nothing else. That is enough for the reference
// cases, where a model is written out as its id.
class Named : public IConfigModel {
public:
    explicit Named(std::string id) : m_Id(std::move(id)) {}
    const std::string& Id() const override { return m_Id; }

private:
    std::string m_Id;
};

TEST(ConfigUtilsTest, TypedValuesConvertByTheTypeName) {
    struct Case {
        const char* type;
        const char* text;
        ConfigValue value;
        bool valid;
    };
    // Rows marked invalid still name a value, because a failed conversion returns the zero value
    // of its type next to the false flag: "yes" gives false, and 2147483648, one past the largest
    // int32, gives 0. An unknown type name such as "colour" is no failure; the text is kept as a
    // string.
    const Case cases[] = {
        {"bool", "true", true, true},
        {"bool", "TRUE", true, true},
        {"bool", "False", false, true},
        {"bool", "yes", false, false},
        {"bool", "1", false, false},
        {"int", "42", int32_t{42}, true},
        {"int", "-2147483648", int32_t{INT32_MIN}, true},
        {"int", "2147483648", int32_t{0}, false},
        {"int", "4.5", int32_t{0}, false},
        {"int", "", int32_t{0}, false},
        {"float", "2", 2.0f, true},
        {"float", "-0.25", -0.25f, true},
        {"float", "1.5x", 0.0f, false},
        {"string", "any text", std::string("any text"), true},
        {"colour", "red", std::string("red"), true},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the count below to the warning of that row alone.
        rf::LogCapture log;
        const auto [value, valid] = ConfigUtils::GetConfigTypedValue(c.type, c.text);
        EXPECT_EQ(valid, c.valid) << c.type << " " << c.text;
        EXPECT_EQ(value, c.value) << c.type << " " << c.text;
        const std::string warning =
            std::string("[ConfigUtils.GetConfigTypedValue] stringValue ") + c.text + " is not of type " + c.type;
        EXPECT_EQ(log.Count(warning, rf::LogLevel::Warning), c.valid ? 0 : 1) << warning;
    }
    rf::LogCapture log;
    // The overload that takes the enum must name the type in its warning just as the text overload
    // does, here as "int".
    EXPECT_FALSE(ConfigUtils::GetConfigTypedValue(ConfigValueType::Int, "x").second);
    EXPECT_TRUE(log.Contains("[ConfigUtils.GetConfigTypedValue] stringValue x is not of type int"));
}

TEST(ConfigUtilsTest, FieldsWriteBackAsCellText) {
    auto a = std::make_shared<Named>("a");
    auto b = std::make_shared<Named>("b");
    std::vector<ConfigValue> numbers{int32_t{1}, int32_t{2}, int32_t{3}};
    // The first flag marks the value as an array, the second as a model reference. Both have to
    // agree with what the value really holds, as the mismatches further down show.
    EXPECT_EQ(ConfigUtils::FieldToStringValue(ConfigValue(2.5f), false, false), "2.5");
    EXPECT_EQ(ConfigUtils::FieldToStringValue(ConfigValue(true), false, false), "True");
    EXPECT_EQ(ConfigUtils::FieldToStringValue(numbers, true, false), "1,2,3");
    EXPECT_EQ(ConfigUtils::FieldToStringValue(std::shared_ptr<IConfigModel>(a), false, true), "a");
    // The null entry leaves no empty slot behind: a, null, b is written as "a,b" and not as
    // "a,,b".
    EXPECT_EQ(ConfigUtils::FieldToStringValue(std::vector<std::shared_ptr<IConfigModel>>{a, nullptr, b}, true, true),
              "a,b");

    rf::LogCapture log;
    // A flag that contradicts the held value gives empty text and a log line instead of a partial
    // result. First an int is marked as an array, then a string as a reference.
    EXPECT_EQ(ConfigUtils::FieldToStringValue(ConfigValue(1), true, false), "");
    EXPECT_TRUE(log.Contains("[ConfigUtils.ToStringValue] value marked as array was not array"));
    EXPECT_EQ(ConfigUtils::FieldToStringValue(ConfigValue(std::string("a")), false, true), "");
    EXPECT_TRUE(log.Contains(
        "[ConfigUtils.ToStringValue] value marked as config model reference was not config model reference"));
}

class ConfigDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo setting outlives a single test, so TearDown turns it on again for the tests
        // that run later.
        rf::Debug::SetEcho(false);
        ConfigManager::Reset();
    }
    void TearDown() override {
        ConfigManager::Reset();
        rf::Debug::SetEcho(true);
    }
    // As a member it is built before SetUp and lives until after TearDown, so a count covers the
    // whole test unless Clear is called in between.
    rf::LogCapture log;
};

TEST_F(ConfigDataTest, PropertiesLoadByTheirStructureTypeAndBadOnesAreLeftOut) {
    // The structure section decides the type, not the JSON value: "shout" is text but reads as a
    // bool, and "ratio" is a whole number but reads as a float. "bad" cannot be converted and
    // "orphan" has no structure entry, so neither is stored.
    ASSERT_TRUE(ConfigManager::ProcessConfigData(R"({
        "name": "Config",
        "structure": {"flag": "bool", "shout": "bool", "bad": "bool", "ratio": "float", "count": "int",
                      "label": "string", "odd": 5},
        "items": {"flag": true, "shout": "TRUE", "bad": "yes", "ratio": 2, "count": 7, "label": "hi",
                  "orphan": 1, "odd": 12}
    })"));
    EXPECT_TRUE(ConfigManager::GetConfigProperty<bool>("flag"));
    EXPECT_TRUE(ConfigManager::GetConfigProperty<bool>("shout"));
    EXPECT_FALSE(ConfigManager::HasConfigProperty("bad"));
    EXPECT_TRUE(log.Contains("[ConfigUtils.GetConfigTypedValue] stringValue yes is not of type bool"));
    EXPECT_FALSE(ConfigManager::HasConfigProperty("orphan"));
    EXPECT_TRUE(log.Contains("[ConfigManager.ProcessConfigData] config property orphan type is missing"));
    EXPECT_FLOAT_EQ(ConfigManager::GetConfigProperty<float>("ratio"), 2.0f);
    EXPECT_FLOAT_EQ(ConfigManager::GetConfigProperty<float>("count"), 7.0f) << "an int reads as float";
    EXPECT_EQ(ConfigManager::GetConfigProperty<std::string>("count"), "7");
    EXPECT_EQ(ConfigManager::GetConfigProperty<std::string>("odd"), "12") << "a non-text type stores text";
    EXPECT_EQ(ConfigManager::GetConfigProperty<std::string>("label"), "hi");
}

TEST_F(ConfigDataTest, PropertiesAreHandledInTheFileOrder) {
    // zeta has a type only inside m, so at the top level it counts as untyped, and so does the
    // last alpha. The alpha nested in the m item is no property of its own, which leaves two
    // warnings. Visiting the keys in sorted order would report alpha before zeta.
    ASSERT_TRUE(ConfigManager::ProcessConfigData(
        R"({"structure": {"m": {"zeta": "int"}}, "items": {"zeta": 1, "m": {"alpha": 2}, "alpha": 3}})"));
    std::vector<std::string> warnings;
    for (const auto& e : log.Entries())
        if (e.level == rf::LogLevel::Warning) warnings.push_back(e.message);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("property zeta type"), std::string::npos);
    EXPECT_NE(warnings[1].find("property alpha type"), std::string::npos);
    EXPECT_EQ(ConfigManager::GetConfigProperty<std::string>("m"), R"({"alpha":2})") << "an object item is text";
}

TEST_F(ConfigDataTest, AbsentOrMistypedReadsLogAndGiveTheDefault) {
    ASSERT_TRUE(ConfigManager::ProcessConfigData(R"({"structure": {"r": "float"}, "items": {"r": 1.5}})"));
    EXPECT_FALSE(ConfigManager::GetConfigProperty<bool>("daily_reward"));
    EXPECT_EQ(ConfigManager::GetConfigProperty<int>("r"), 0) << "a float does not read as int";
    EXPECT_EQ(ConfigManager::GetConfigProperty<std::string>("nothing"), "");
    EXPECT_FALSE(ConfigManager::GetConfigProperty("nothing").has_value());
    // A read with the wrong type logs the same error as a read of an absent name. "nothing" is
    // counted twice because it was read once with a type and once without.
    EXPECT_EQ(log.Count("[ConfigManager.GetConfigProperty] missing config property daily_reward", rf::LogLevel::Error),
              1);
    EXPECT_EQ(log.Count("[ConfigManager.GetConfigProperty] missing config property r", rf::LogLevel::Error), 1);
    EXPECT_EQ(log.Count("[ConfigManager.GetConfigProperty] missing config property nothing", rf::LogLevel::Error), 2);
}

TEST_F(ConfigDataTest, DocumentsOfTheWrongShapeAreRejected) {
    // Both sections must be present and must be objects. The last text is a sound document cut off
    // before its closing braces.
    for (const char* text :
         {"", "not json", "[]", R"({"items": {}})", R"({"structure": {}})", R"({"structure": {}, "items": []})",
          R"({"structure": "x", "items": {}})", R"({"structure": {"a": "int"}, "items": {"a": 1)"}) {
        // Without this, the error line of the previous text would satisfy the check for the next
        // one.
        log.Clear();
        EXPECT_FALSE(ConfigManager::ProcessConfigData(text)) << text;
        EXPECT_TRUE(log.Contains("[ConfigManager.ProcessConfigData] wrong config data format")) << text;
    }
    // Two empty sections are enough; neither a name nor a property is required.
    EXPECT_TRUE(ConfigManager::ProcessConfigData(R"({"structure": {}, "items": {}})"));
}

TEST_F(ConfigDataTest, LogConfigListsEveryProperty) {
    ConfigManager::SetConfigProperty("a", int32_t{3});
    ConfigManager::SetConfigProperty("b", std::string("x"));
    ConfigManager::LogConfig();
    // The heading is logged once at warning level, even with two properties to list.
    EXPECT_EQ(log.Count("Config", rf::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("a: 3"));
    EXPECT_TRUE(log.Contains("b: x"));
}

}  // namespace
