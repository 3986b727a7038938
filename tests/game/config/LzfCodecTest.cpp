/*
 * Checks the LZF codec by packing and unpacking varied strings, by expanding data far beyond its
 * packed size, and by giving it input it has to refuse. Decompress returns an empty optional on
 * failure and puts the reason into the error string passed to it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Random.h"
#include "game/config/LzfCodec.h"

namespace {

TEST(LzfCodecTest, RoundTripsKeepEveryByte) {
    std::ifstream in(std::string(RINGFALL_ASSETS_DIR) + "/Data/Config/config_1.json", std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < 3000; ++i) {
        // A linear congruential generator with a fixed seed yields the same bytes on each run. The
        // top byte is taken because the low bits of such a generator repeat after short periods.
        x = x * 1664525u + 1013904223u;
        noise += static_cast<char>(x >> 24);
    }
    // The explicit length of 10 keeps the nul and the text behind it; without it the string would
    // end at "nul".
    const std::string cases[] = {"a",
                                 "hello hello hello hello",
                                 std::string(100000, 'z'),
                                 shipped.str(),
                                 noise,
                                 std::string("nul\0inside", 10),
                                 "ünïcödé ✓"};
    for (const std::string& text : cases) {
        std::string error;
        const std::string packed = LzfCodec::Compress(text);
        ASSERT_FALSE(packed.empty());
        auto back = LzfCodec::Decompress(packed, error);
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_EQ(*back, text);
    }
}

TEST(LzfCodecTest, TheBufferGrowsPastTwiceTheInput) {
    // 100000 equal bytes pack into a few hundred: far more than twice the input.
    const std::string text(100000, 'q');
    const std::string packed = LzfCodec::Compress(text);
    // This demands a packed size below 6250 bytes, so the output is over 16 times as large and one
    // doubling cannot hold it.
    ASSERT_LT(packed.size() * 2, text.size() / 8);
    std::string error;
    EXPECT_EQ(LzfCodec::Decompress(packed, error).value_or(""), text);
}

TEST(LzfCodecTest, CorruptEmptyOrEndlesslyExpandingDataStopsWithAClearError) {
    struct Case {
        std::string input;
        size_t cap;
        const char* error;
    };
    const std::string packed = LzfCodec::Compress(std::string(100000, 'q'));
    // The third row lacks its final byte. The last row is intact but unpacks to 100000 bytes,
    // twice its cap.
    const Case cases[] = {
        {"", LzfCodec::DefaultMaxOutput, "no LZF data"},
        {std::string("\xff\xff\xff\xff", 4), LzfCodec::DefaultMaxOutput, "not LZF"},
        {packed.substr(0, packed.size() - 1), LzfCodec::DefaultMaxOutput, "not LZF"},
        {packed, 50000, "expands past the limit of 50000 bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LzfCodec::Decompress(c.input, error, c.cap).has_value()) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_EQ(LzfCodec::Compress(""), "");
}

}  // namespace
