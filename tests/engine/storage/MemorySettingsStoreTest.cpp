/*
 * Pins down the behaviour of the in-memory settings store: typed values under string keys, read
 * back with a default that the caller supplies. A read returns the default when the key is absent
 * or holds another type, so a stored zero or empty string stays distinct from a missing one. Each
 * test works on a store of its own.
 */
#include "engine/storage/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace rf {
namespace {

TEST(MemorySettingsStoreTest, AbsentKeysYieldTheCallersDefault) {
    MemorySettingsStore store;
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", -7), -7);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST(MemorySettingsStoreTest, EachTypeReadsBackOnlyAsItself) {
    struct Case {
        const char* name;
        void (*set)(MemorySettingsStore&);
        int32_t asInt;        // expected GetInt(key, -1)
        float asFloat;        // expected GetFloat(key, -1.5f)
        const char* asString; // expected GetString(key, "def")
    };
    // Each row is written to one fresh store and then read as all three types; only the type set
    // last may answer, and the other two reads must give their defaults out of -1, -1.5 and "def".
    const Case cases[] = {
        {"int", [](MemorySettingsStore& s) { s.SetInt("k", 42); }, 42, -1.5f, "def"},
        {"int zero", [](MemorySettingsStore& s) { s.SetInt("k", 0); }, 0, -1.5f, "def"},
        {"float", [](MemorySettingsStore& s) { s.SetFloat("k", 0.25f); }, -1, 0.25f, "def"},
        {"string", [](MemorySettingsStore& s) { s.SetString("k", "hi"); }, -1, -1.5f, "hi"},
        {"empty string", [](MemorySettingsStore& s) { s.SetString("k", ""); }, -1, -1.5f, ""},
        // A later set of another type replaces the value and its type.
        {"int then string", [](MemorySettingsStore& s) { s.SetInt("k", 3); s.SetString("k", "x"); }, -1, -1.5f, "x"},
        {"string then float", [](MemorySettingsStore& s) { s.SetString("k", "x"); s.SetFloat("k", 9.0f); }, -1, 9.0f, "def"},
        {"float then int", [](MemorySettingsStore& s) { s.SetFloat("k", 1.0f); s.SetInt("k", 1); }, 1, -1.5f, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store;
        c.set(store);
        EXPECT_TRUE(store.HasKey("k"));
        // One entry even for the rows that set twice: retyping replaces the value instead of
        // adding a second one.
        EXPECT_EQ(store.Size(), 1u);
        EXPECT_EQ(store.GetInt("k", -1), c.asInt);
        EXPECT_EQ(store.GetFloat("k", -1.5f), c.asFloat);
        EXPECT_EQ(store.GetString("k", "def"), c.asString);
    }
}

TEST(MemorySettingsStoreTest, ExtremeValuesAreKeptExactly) {
    MemorySettingsStore store;
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("negzero", -0.0f);
    // The explicit length of 4 keeps the bytes after the NUL, which a plain C string conversion
    // would drop.
    const std::string bytes("a\0b\xff", 4);
    store.SetString(bytes, bytes);

    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
    // NaN compares unequal to itself and -0.0 equals 0.0, so these two need isnan and a comparison
    // of bits.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("negzero")), std::bit_cast<uint32_t>(-0.0f));
    EXPECT_EQ(store.GetString(bytes), bytes);
    EXPECT_FALSE(store.HasKey("a"));  // The embedded NUL is part of the key.
}

TEST(MemorySettingsStoreTest, DeleteKeyAndDeleteAll) {
    MemorySettingsStore store;
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");

    store.DeleteKey("a");
    // Deleting a key that was never set changes nothing: b and c remain, hence the size of 2.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_EQ(store.Size(), 2u);

    store.DeleteAll();
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));

    store.SetInt("a", 5);  // Usable after DeleteAll.
    EXPECT_EQ(store.GetInt("a"), 5);
}

}  // namespace
}  // namespace rf
