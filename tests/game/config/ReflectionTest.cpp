/*
 * Exercises the reflection layer from single value conversions up to components in a scene. Tables
 * drive the conversion and path cases, while the other tests read, write and call members of small
 * types described through Boost.Describe. Lookups by name need those types in the registry, so the
 * fixtures register them in SetUp. The static counter of Calc is shared by the whole process, so
 * the test that changes it sets it first and puts it back at the end.
 */
#include <gtest/gtest.h>

#include "game/config/Reflection.h"
#include "game/config/ReflectionConvert.h"
#include "game/config/ReflectionDescribe.h"
#include "tests/game/config/CaseName.h"
#include "tests/support/EngineFixture.h"

namespace {

// Returned by Calc::Make, so that a path can step into the result of a call, as in "Make(2,3).y".
struct Pair {
    int x = 0;
    int y = 0;
};
// Has to stand in the namespace of Pair, where Boost.Describe finds it by argument-dependent
// lookup. The empty first list is for base classes.
BOOST_DESCRIBE_STRUCT(Pair, (), (x, y))

class Calc {
public:
    int value = 1;
    std::vector<int> list;
    float ratio = 0.0f;
    std::string name = "calc";
    static inline int counter = 4;

    Pair Make(int a, int b) const { return {a, b}; }
    int Twice(int v) const { return v * 2; }
    static int Square(int v) { return v * v; }
    // Takes three parameters so that a call with two arguments shows what happens to the one left
    // out.
    static int AddAll(int a, int b, int c) { return a + b + c; }

    // The lists are bases, then public, protected and private members. A member that is not named
    // here stays invisible to reflection, so a new field or method must be added to the list as
    // well.
    BOOST_DESCRIBE_CLASS(Calc, (), (value, list, ratio, name, counter, Make, Twice, Square, AddAll), (), ())
};

class Dial : public rf::Component {
public:
    int level = 0;
    std::vector<int> steps;
    // Adding level to the sum shows that a call reached this instance with its current state: with
    // level 4, Add(2, 3) gives 9.
    int Add(int a, int b) { return a + b + level; }

    BOOST_DESCRIBE_CLASS(Dial, (), (level, steps, Add), (), ())
};

// Runs before each test of the fixtures, so the same types are registered many times in one
// process and registration must bear that. The first text is the name used for lookups, the second
// the module name that the Platform calls compare.
void RegisterTestTypes() {
    RegisterReflectedType<Pair>("RingfallTests.Pair", "RingfallTests");
    RegisterReflectedType<Calc>("RingfallTests.Calc", "RingfallTests");
    RegisterReflectedType<Dial>("Dial", "RingfallTests");
}

// Gives none a visible marker, so that a failed call and an empty string stay distinct in the
// comparisons.
std::string Text(const ReflectionValue& v) {
    return IsNone(v) ? "<none>" : ReflectionConvert::ToText(v);
}

struct ConvertCase {
    ReflectionValue in;
    ValueKind target;
    std::string expected;  // "<none>" when the conversion fails
};

// The case as GoogleTest lists it (the default prints its bytes).
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << ReflectionConvert::ToText(c.in) << " to " << c.expected;
}

class ReflectionConversions : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ReflectionConversions, ConvertsOrFails) {
    const ConvertCase& c = GetParam();
    auto out = ReflectionConvert::Convert(c.in, c.target);
    EXPECT_EQ(out ? ReflectionConvert::ToText(*out) : "<none>", c.expected) << Text(c.in);
    if (out) {
        // Text alone cannot tell the int 7 from the string "7", so the kind of the result is
        // checked too.
        EXPECT_EQ(KindOf(*out), c.target);
    }
}

using S = std::string;
// The table fixes some less obvious rules. Halves round to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4. Spaces around an int are ignored, but "nan" is no float. A single value becomes a
// list of one, whereas a list turns into text but not into a single int.
INSTANTIATE_TEST_SUITE_P(
    Table, ReflectionConversions,
    ::testing::Values(
        ConvertCase{S("7"), ValueKind::Int, "7"}, ConvertCase{S(" -7 "), ValueKind::Int, "-7"},
        ConvertCase{S("2147483648"), ValueKind::Int, "<none>"}, ConvertCase{S("1.5"), ValueKind::Int, "<none>"},
        ConvertCase{S(""), ValueKind::Int, "<none>"}, ConvertCase{2.5f, ValueKind::Int, "2"},
        ConvertCase{3.5f, ValueKind::Int, "4"}, ConvertCase{true, ValueKind::Int, "1"},
        ConvertCase{S("True"), ValueKind::Bool, "True"}, ConvertCase{S("fALSE"), ValueKind::Bool, "False"},
        ConvertCase{S("yes"), ValueKind::Bool, "<none>"}, ConvertCase{S("1"), ValueKind::Bool, "<none>"},
        ConvertCase{0, ValueKind::Bool, "False"}, ConvertCase{S("1.5"), ValueKind::Float, "1.5"},
        ConvertCase{S("1e3"), ValueKind::Float, "1000"}, ConvertCase{S("nan"), ValueKind::Float, "<none>"},
        ConvertCase{3, ValueKind::Float, "3"}, ConvertCase{7, ValueKind::String, "7"},
        ConvertCase{0.25f, ValueKind::String, "0.25"}, ConvertCase{false, ValueKind::String, "False"},
        ConvertCase{S("1,2,3"), ValueKind::IntArray, "1,2,3"}, ConvertCase{S("1,,3"), ValueKind::IntArray, "<none>"},
        ConvertCase{S("a, b"), ValueKind::StringArray, "a, b"}, ConvertCase{5, ValueKind::IntArray, "5"},
        ConvertCase{std::vector<int>{1, 2}, ValueKind::FloatArray, "1,2"},
        ConvertCase{std::vector<int>{1, 2}, ValueKind::Int, "<none>"},
        ConvertCase{std::vector<int>{1, 2}, ValueKind::String, "1,2"},
        ConvertCase{ReflectionValue{}, ValueKind::Int, "<none>"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) {
        // GoogleTest wants unique names without spaces or punctuation, and this text has both, so
        // it goes through CaseName together with the row index.
        return rftest::CaseName(info.index, ReflectionConvert::ToText(info.param.in) + " to " + info.param.expected);
    });

TEST(ReflectionConvert, ListTextSplitsWithoutTrimming) {
    // The empty part between two commas stays as an element. That fits the table above, where
    // "1,,3" fails as an int list, since empty text is no int.
    EXPECT_EQ(ReflectionConvert::SplitList("a, b,,c "), (std::vector<std::string>{"a", " b", "", "c "}));
    auto list = ReflectionConvert::Convert(S("a, b"), ValueKind::StringArray);
    EXPECT_EQ(std::get<std::vector<std::string>>(*list), (std::vector<std::string>{"a", " b"}));
}

// GoogleTest builds a new fixture for each test, so calc starts with value 1 and an empty list
// each time; only its static counter carries over.
class ReflectionPaths : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
    Calc calc;
};

TEST_F(ReflectionPaths, SetInstanceMemberConvertsTextAndSplitsArrays) {
    // The reference points at calc itself and not at a copy, which is why the writes below show up
    // in its fields.
    const ObjectRef obj = Reflection::Of(calc);
    EXPECT_TRUE(Reflection::SetInstanceMember(obj, "list", S("1,2,3")));
    EXPECT_EQ(calc.list, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Reflection::SetInstanceMember(obj, "value", S("7")));
    EXPECT_EQ(calc.value, 7);
    EXPECT_TRUE(Reflection::SetInstanceMember(obj, "ratio", 2));
    EXPECT_FLOAT_EQ(calc.ratio, 2.0f);
    EXPECT_FALSE(Reflection::SetInstanceMember(obj, "value", S("seven")));
    // One bad part rejects the whole list. The field keeps its three old elements instead of
    // ending up with just the 1.
    EXPECT_FALSE(Reflection::SetInstanceMember(obj, "list", S("1,x")));
    EXPECT_EQ(calc.value, 7);
    EXPECT_EQ(calc.list.size(), 3u);
    EXPECT_FALSE(Reflection::SetInstanceMember(obj, "missing", S("1")));
    EXPECT_FALSE(Reflection::SetInstanceMember(obj, "Twice", S("1")));    // a method is no field
    EXPECT_FALSE(Reflection::SetInstanceMember(obj, "counter", S("1")));  // nor is a static one
    EXPECT_FALSE(Reflection::SetInstanceMember(ObjectRef{}, "value", S("1")));
}

struct PathCase {
    std::string path, expected;
};

// The case as GoogleTest lists it (the default prints its bytes).
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

// Uses WithParamInterface because ReflectionPaths already derives from Test; TestWithParam would
// bring in a second Test base.
class ReflectionPathTable : public ReflectionPaths, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ReflectionPathTable, WalksMembersAndCalls) {
    calc.value = 5;
    const ReflectionValue v = Reflection::GetValueFromPath(Reflection::Of(calc), GetParam().path);
    // A path may end on an object instead of a plain value; such a result is compared by the full
    // name of its type.
    const std::string text = std::holds_alternative<ObjectRef>(v) ? std::get<ObjectRef>(v).type->fullName : Text(v);
    EXPECT_EQ(text, GetParam().expected) << GetParam().path;
}

// A step that names no member is passed over and the walk stays where it is, so "nothing.value"
// and "value.more" both give 5. A blank argument is dropped and the next moves up: "Make(,2).x" is
// 2. A missing one counts as 0, as in "Make(2).y". An argument that cannot be converted gives
// none, and a call without its closing bracket leaves the walk on the starting object.
INSTANTIATE_TEST_SUITE_P(
    Table, ReflectionPathTable,
    ::testing::Values(PathCase{"value", "5"}, PathCase{"  value ", "5"}, PathCase{"nothing.value", "5"},
                      PathCase{"Make(2,3).y", "3"}, PathCase{"Make(2, 3).x", "2"}, PathCase{"Make(2).y", "0"},
                      PathCase{"Make(,2).x", "2"}, PathCase{"Twice(4)", "8"}, PathCase{"Twice(x)", "<none>"},
                      PathCase{"Make(2,3", "RingfallTests.Calc"}, PathCase{"Nope(1).value", "5"},
                      PathCase{"name", "calc"}, PathCase{"value.more", "5"}, PathCase{"", "RingfallTests.Calc"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return rftest::CaseName(info.index, info.param.path); });

TEST_F(ReflectionPaths, StaticMembersByNameAndModule) {
    // Sets the starting value by hand, because a static field keeps whatever the process last
    // wrote to it.
    Calc::counter = 4;
    EXPECT_EQ(Text(Reflection::GetStaticClassMember("RingfallTests.Calc", "counter")), "4");
    EXPECT_TRUE(Reflection::SetStaticClassMember("RingfallTests.Calc", "counter", S("9")));
    EXPECT_EQ(Calc::counter, 9);
    EXPECT_FALSE(Reflection::SetStaticClassMember("RingfallTests.Calc", "value", S("9")));  // an instance field
    EXPECT_FALSE(Reflection::SetStaticClassMember("RingfallTests.Nope", "counter", S("9")));
    EXPECT_TRUE(IsNone(Reflection::GetStaticClassMember("RingfallTests.Calc", "missing")));

    // A none first argument shifts the 5 forward onto the only parameter.
    EXPECT_EQ(Text(Reflection::CallStaticClassMethod("RingfallTests.Calc", "Square", {}, 5)), "25");
    // The text "1" is converted to an int and the absent third argument counts as 0, so the sum is
    // 1 + 2 + 0 = 3.
    EXPECT_EQ(Text(Reflection::CallStaticClassMethod("RingfallTests.Calc", "AddAll", S("1"), 2)), "3");
    EXPECT_TRUE(IsNone(Reflection::CallStaticClassMethod("RingfallTests.Calc", "Square", S("five"))));
    EXPECT_TRUE(IsNone(Reflection::CallStaticClassMethod("RingfallTests.Calc", "Twice", 2)));  // not static

    // The Platform variants take the module name first, and it must match the one given at
    // registration: "Other" finds nothing even though the class name is right.
    EXPECT_EQ(Text(Reflection::CallPlatformStaticClassMethod("RingfallTests", "RingfallTests.Calc", "Square", 3)), "9");
    EXPECT_EQ(Text(Reflection::GetPlatformStaticClassMember("RingfallTests", "RingfallTests.Calc", "counter")), "9");
    EXPECT_TRUE(IsNone(Reflection::GetPlatformStaticClassMember("Other", "RingfallTests.Calc", "counter")));
    EXPECT_TRUE(Reflection::SetPlatformStaticClassMember("RingfallTests", "RingfallTests.Calc", "counter", 4));
    EXPECT_EQ(Calc::counter, 4);
}

TEST_F(ReflectionPaths, MemberLookupNeedsATypeAndAName) {
    const ReflectedType* type = ReflectionRegistry::Find<Calc>();
    EXPECT_EQ(Reflection::GetMemberInfo(nullptr, "value"), nullptr);
    EXPECT_EQ(Reflection::GetMemberInfo(type, ""), nullptr);
    // Repeated lookups return the same pointer, so member infos can be compared by address.
    EXPECT_EQ(Reflection::GetMemberInfo(type, "value"), Reflection::GetMemberInfo(type, "value"));
    EXPECT_EQ(Reflection::GetMemberInfo(type, "Make")->kind, MemberKind::Method);
}

TEST_F(ReflectionPaths, LogObjectWritesEachFieldAndItsValue) {
    rf::LogCapture log;
    calc.list = {1, 2};
    Reflection::LogObject(Reflection::Of(calc));
    // The static counter is listed along with the instance fields. Its value depends on what ran
    // before, so only its label is checked.
    for (const char* line : {"value:1", "list:1,2", "name:calc", "counter:"}) EXPECT_TRUE(log.Contains(line)) << line;
}

// A tagged root without a Dial and a child that carries one, so a lookup that starts at the root
// succeeds only by searching the children.
class ReflectionScene : public rftest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTestTypes();
        root = Make("Root");
        root->SetTag("Dials");
        child = Make("Child", &root->transform());
        dial = child->AddComponent<Dial>();
    }
    rf::GameObject* root = nullptr;
    rf::GameObject* child = nullptr;
    Dial* dial = nullptr;
};

TEST_F(ReflectionScene, ComponentsAreFoundOnTheObjectOrItsChildren) {
    EXPECT_TRUE(Reflection::SetSceneObjectComponentMember(root, "Dial", "level", S("4")));
    EXPECT_EQ(dial->level, 4);
    EXPECT_EQ(Text(Reflection::GetSceneObjectComponentMember(root, "Dial", "level")), "4");
    EXPECT_EQ(Text(Reflection::CallSceneObjectComponentMethod(root, "Dial", "Add", 2, 3)), "9");
    // SetInstanceMember accepts the same kind of text for a list field, but the component route
    // refuses it.
    EXPECT_FALSE(Reflection::SetSceneObjectComponentMember(root, "Dial", "steps", S("1,2")));  // no list splitting here
    EXPECT_FALSE(Reflection::SetSceneObjectComponentMember(root, "Dial", "missing", 1));
    EXPECT_FALSE(Reflection::SetSceneObjectComponentMember(root, "Nope", "level", 1));
    EXPECT_FALSE(Reflection::SetSceneObjectComponentMember(nullptr, "Dial", "level", 1));

    EXPECT_TRUE(Reflection::SetSceneObjectComponentMemberWithName("Root", "Dial", "level", 6));
    EXPECT_EQ(Text(Reflection::GetSceneObjectComponentMemberWithTag("Dials", "Dial", "level")), "6");
    // The second argument is absent and counts as 0, so with level 6 the result is 1 + 0 + 6 = 7.
    EXPECT_EQ(Text(Reflection::CallSceneObjectComponentMethodWithName("Child", "Dial", "Add", 1)), "7");
    EXPECT_EQ(Text(Reflection::CallSceneObjectComponentMethodWithTag("Dials", "Dial", "Add", 1, 1)), "8");
    // An unknown object name or tag ends in false or none, the same result as for an unknown
    // component or member.
    EXPECT_FALSE(Reflection::SetSceneObjectComponentMemberWithName("Nobody", "Dial", "level", 1));
    EXPECT_TRUE(IsNone(Reflection::GetSceneObjectComponentMemberWithTag("NoTag", "Dial", "level")));
    EXPECT_TRUE(IsNone(Reflection::CallSceneObjectComponentMethodWithTag("NoTag", "Dial", "Add")));

    child->SetActive(false);  // an inactive child is not searched
    EXPECT_FALSE(Reflection::SetSceneObjectComponentMember(root, "Dial", "level", 1));
    // Being inactive only hides the child from a search that starts at its parent; addressed
    // directly, its component is still found.
    EXPECT_TRUE(Reflection::SetSceneObjectComponentMember(child, "Dial", "level", 1));
}

}  // namespace
