/*
 * Feeds WAV bytes to AudioClip::ParseWav and checks the decoded samples, the rate conversion and
 * the reasons given for refusal. Most inputs are built in memory with WavBuilder, whose fields can
 * be bent one at a time. The last test reads the shipped sound files and holds them to one common
 * format and loudness.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/WavTestSupport.h"

using namespace rf;
using rftest::WavBuilder;

namespace {

TEST(AudioClipTest, DecodesPcmAndFloatFormats) {
    WavBuilder pcm8;
    pcm8.bits = 8;
    // The length is passed because the data contains a zero byte, which would end a plain C
    // string. 8-bit samples are unsigned with silence at 128, so 0x80 gives 0, 0x00 gives -1 and
    // 0xC0 gives 64 / 128 = 0.5.
    pcm8.data = std::string("\x80\xFF\x00\xC0", 4);
    auto r8 = AudioClip::ParseWav(pcm8.Bytes(), 0, "p8");
    ASSERT_TRUE(r8.clip) << r8.error;
    EXPECT_EQ(r8.clip->samples(), 4);
    EXPECT_NEAR(r8.clip->data()[0], 0.0f, 1e-6);
    EXPECT_NEAR(r8.clip->data()[1], 127.0f / 128.0f, 1e-6);
    EXPECT_NEAR(r8.clip->data()[2], -1.0f, 1e-6);
    EXPECT_NEAR(r8.clip->data()[3], 0.5f, 1e-6);

    WavBuilder stereo;
    stereo.channels = 2;
    // The values are interleaved left and right, so four of them make two frames, and samples()
    // counts frames.
    stereo.AddPcm16({0.5f, -0.25f, 1.0f, -1.0f});
    // Four bytes of id, four of size, three of content and one pad byte make 12. RIFF chunks start
    // at even offsets; a parser that skips only the stated 3 bytes would miss the data chunk. The
    // literal is split because "\x00abc" would read as one long hex escape.
    stereo.extraChunks = std::string(
        "LIST\x03\x00\x00\x00"
        "abc\x00",
        12);  // odd size, padded
    auto r16 = AudioClip::ParseWav(stereo.Bytes(), 0, "p16");
    ASSERT_TRUE(r16.clip) << r16.error;
    EXPECT_EQ(r16.clip->channels(), 2);
    EXPECT_EQ(r16.clip->samples(), 2);
    EXPECT_NEAR(r16.clip->data()[0], 0.5f, 1e-4);
    EXPECT_NEAR(r16.clip->data()[1], -0.25f, 1e-4);

    WavBuilder flt;
    flt.format = 3;
    flt.bits = 32;
    flt.rate = 22050;
    for (float v : {0.0f, 0.5f, 1.0f, 0.5f}) {
        char b[4];
        std::memcpy(b, &v, 4);
        flt.data.append(b, 4);
    }
    // Converted to the mixer's rate: twice the frames, the same length in seconds.
    auto rf = AudioClip::ParseWav(flt.Bytes(), 44100, "f32");
    ASSERT_TRUE(rf.clip) << rf.error;
    EXPECT_EQ(rf.clip->frequency(), 44100);
    EXPECT_EQ(rf.clip->samples(), 8);
    // Output frame 1 falls between source frames 0 and 1, so it is the mean of 0 and 0.5. Output
    // frame 4 is source frame 2.
    EXPECT_NEAR(rf.clip->data()[1], 0.25f, 1e-6);
    EXPECT_NEAR(rf.clip->data()[4], 1.0f, 1e-6);
    EXPECT_NEAR(rf.clip->length(), 4.0f / 22050.0f, 1e-7);
}

TEST(AudioClipTest, RejectsTruncatedAndBadFilesWithAReason) {
    WavBuilder good;
    good.AddPcm16({0.1f, 0.2f, 0.3f});
    const std::string bytes = good.Bytes();
    // The unbroken bytes must parse, or the failures below would prove nothing.
    ASSERT_TRUE(AudioClip::ParseWav(bytes, 0, "good").clip);

    // Starts from a valid builder each time, so a case has just the one fault its change puts in.
    auto with = [](auto change) {
        WavBuilder w;
        w.AddPcm16({0.1f, 0.2f});
        change(w);
        return w.Bytes();
    };
    struct Case {
        std::string bytes, reason;
    };
    std::string rifx = bytes;
    rifx[3] = 'X';
    // 12 bytes of RIFF header, 8 of chunk header and 16 of fmt fields make 36.
    std::string noData = bytes.substr(0, 36);  // header and fmt only
    // The last sample is cut off while the data chunk still announces all 6 bytes.
    std::string shortData = bytes.substr(0, bytes.size() - 2);
    const std::string dataFirst("RIFF\x04\x00\x00\x00WAVEdata\x00\x00\x00\x00", 20);
    const Case cases[] = {
        {"", "not a RIFF/WAVE file"},
        {rifx, "not a RIFF/WAVE file"},
        {noData, "no data chunk"},
        {shortData, "truncated"},
        {dataFirst, "before the fmt chunk"},
        {with([](WavBuilder& w) { w.channels = 3; }), "3 channels"},
        {with([](WavBuilder& w) { w.bits = 12; }), "12 bits"},
        {with([](WavBuilder& w) { w.format = 2; }), "format 2"},
        {with([](WavBuilder& w) { w.rate = 0; }), "bad sample rate"},
        {with([](WavBuilder& w) { w.blockAlignOverride = 3; }), "block align"},
        {with([](WavBuilder& w) { w.data.pop_back(); }), "inside a frame"},
    };
    // The reason must match too, so a file refused for some other fault does not pass.
    for (const Case& c : cases) {
        auto r = AudioClip::ParseWav(c.bytes, 0, "bad.wav");
        EXPECT_FALSE(r.clip) << c.reason;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("bad.wav"), std::string::npos) << r.error;
    }
}

}  // namespace

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// The shipped effects: short, mono 44.1 kHz 16-bit, about -3 dBFS at their loudest, and
// starting from silence so the first sample does not click.
TEST(AudioClipTest, ShippedSoundsMeetTheirFormat) {
    for (const char* name : {"splash", "pass", "smash", "death", "coin", "click", "win", "boost", "shield", "fever"}) {
        std::ifstream in(std::string(RINGFALL_ASSETS_DIR) + "/sounds/" + name + ".wav", std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string b = bytes.str();
        // The raw header bytes at 22 and 34 are read next, so the file must reach that far. With
        // fmt as the first chunk they are the low bytes of the channel count and the bit depth.
        ASSERT_GE(b.size(), 36u);
        EXPECT_EQ(b[22], 1) << name << " is not mono";
        EXPECT_EQ(static_cast<unsigned char>(b[34]), 16) << name << " is not 16-bit";
        auto r = rf::AudioClip::ParseWav(b, 0, name);
        ASSERT_TRUE(r.clip) << r.error;
        EXPECT_EQ(r.clip->frequency(), 44100) << name;
        EXPECT_LT(r.clip->length(), 1.0f) << name;
        float peak = 0.0f;
        for (float v : r.clip->data()) peak = std::max(peak, std::fabs(v));
        // -3 dB is a peak of about 0.708, and the tolerance allows roughly 0.69 to 0.72. An
        // all-silent file gives minus infinity and fails.
        EXPECT_NEAR(20.0f * std::log10(peak), -3.0f, 0.2f) << name;
        EXPECT_LT(std::fabs(r.clip->data().front()), 0.01f) << name;
    }
}

}  // namespace
