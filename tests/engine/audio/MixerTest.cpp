/*
 * Runs the Mixer directly, with no engine or device, and checks the samples it writes. A test
 * starts voices with Play, asks Mix for an exact number of frames, then looks at the buffer and at
 * the voice's state. Because time passes only through Mix, ends and loop points can be tested to
 * the single frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

using namespace rf;

namespace {

AudioClipPtr Sine(float hz, float seconds, float amplitude, int rate = 44100) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / rate);
    return AudioClip::FromSamples("sine", std::move(s), 1, rate);
}

// Counts one crossing per cycle, which over a known span gives the frequency. Starting at from + 1
// keeps b[i - 1] inside the range.
int UpwardCrossings(const std::vector<float>& b, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (b[i - 1] < 0.0f && b[i] >= 0.0f) ++n;
    return n;
}

float Peak(const std::vector<float>& b) {
    float p = 0.0f;
    for (float v : b) p = std::max(p, std::fabs(v));
    return p;
}

TEST(MixerTest, PitchTwoHalvesTheLengthAndDoublesTheFrequency) {
    Mixer mixer(44100, 1);
    const auto clip = Sine(441.0f, 1.0f, 0.5f);
    const Mixer::VoiceId id = mixer.Play(clip, {.pitch = 2.0f});
    std::vector<float> out(44100);
    // At pitch 2 the 44100 source frames last 22050 output frames. One frame less must leave the
    // voice playing, and the next Mix continues from there.
    mixer.Mix(out.data(), 22049);
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Mix(out.data() + 22049, 44100 - 22049);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_NEAR(UpwardCrossings(out, 0, 22050), 441, 1);  // 882 Hz over half a second
    EXPECT_EQ(Peak({out.begin() + 22051, out.end()}), 0.0f);

    // A clip at half the mixer's rate lasts twice its frames.
    const auto slow = Sine(441.0f, 0.1f, 0.5f, 22050);
    const Mixer::VoiceId s = mixer.Play(slow, {});
    // 0.1 s at 22050 Hz is 2205 frames, which fill 4410 at the mixer's rate; the voice must live
    // through 4409 and end with the last.
    mixer.Mix(out.data(), 4409);
    EXPECT_TRUE(mixer.IsPlaying(s));
    mixer.Mix(out.data(), 1);
    EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST(MixerTest, VolumeMasterAndMuteScaleTheAmplitude) {
    const auto clip = Sine(441.0f, 0.1f, 0.6f);
    struct Case {
        float volume, master;
        bool mute;
        float peak;
    };
    // The factors multiply: half volume under half master gives 0.6 × 0.5 × 0.5 = 0.15. Each case
    // has its own mixer, so no earlier voice adds to the peak.
    for (const Case c : {Case{1.0f, 1.0f, false, 0.6f}, Case{0.5f, 1.0f, false, 0.3f}, Case{1.0f, 0.5f, false, 0.3f},
                         Case{0.5f, 0.5f, false, 0.15f}, Case{1.0f, 1.0f, true, 0.0f}, Case{1.0f, 0.0f, false, 0.0f}}) {
        Mixer mixer(44100, 2);
        const Mixer::VoiceId id = mixer.Play(clip, {.volume = c.volume, .mute = c.mute});
        // 2205 frames of two channels, or 0.05 s, which is the position checked at the end.
        std::vector<float> out(2 * 2205);
        mixer.Mix(out.data(), 2205, c.master);
        EXPECT_NEAR(Peak(out), c.peak, 1e-3) << c.volume << " " << c.master;
        // Samples 200 and 201 are the left and right of frame 100.
        EXPECT_EQ(out[200], out[201]);  // a mono clip feeds both channels
        // Muted or not, the voice keeps its place.
        EXPECT_NEAR(mixer.TimeOf(id), 0.05, 1e-6);
    }
}

TEST(MixerTest, ManyLoudVoicesStayInsideTheRangeWithoutWrapping) {
    Mixer mixer(44100, 1);
    std::vector<float> square(441);
    // High for 220 frames, then low. The sign checks below leave out a few frames around each
    // jump.
    for (size_t i = 0; i < square.size(); ++i) square[i] = i < 220 ? 1.0f : -1.0f;
    const auto loud = AudioClip::FromSamples("square", square, 1, 44100);
    // 48 copies in step add up to 48 times full scale, so the limiting is really needed.
    for (int i = 0; i < 48; ++i) mixer.Play(loud, {.loop = true});
    std::vector<float> out(4410);
    mixer.Mix(out.data(), 4410);
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_LE(std::fabs(out[i]), 1.0f);
        // The sign of the sum survives: no wrap-around.
        if (i % 441 > 5 && i % 441 < 215) {
            ASSERT_GT(out[i], 0.9f);
        }
        if (i % 441 > 225 && i % 441 < 435) {
            ASSERT_LT(out[i], -0.9f);
        }
    }
    // The knee is smooth and rises steadily: no hard edge where it starts.
    EXPECT_FLOAT_EQ(Mixer::SoftClip(0.5f), 0.5f);
    EXPECT_NEAR(Mixer::SoftClip(Mixer::kKnee + 1e-3f), Mixer::kKnee + 1e-3f, 1e-5);
    float prev = 0.0f;
    // Goes up to 50, just beyond the sum of the 48 voices above.
    for (float x = 0.0f; x < 50.0f; x += 0.01f) {
        const float y = Mixer::SoftClip(x);
        ASSERT_GE(y, prev);
        ASSERT_LE(y, 1.0f);
        EXPECT_EQ(Mixer::SoftClip(-x), -y);
        prev = y;
    }
}

TEST(MixerTest, LoopsWrapOneShotsEndAndTheOldestVoiceGivesWay) {
    // The third argument limits this mixer to two voices.
    Mixer mixer(44100, 1, 2);
    const auto clip = Sine(441.0f, 0.01f, 0.5f);  // 441 frames
    const Mixer::VoiceId looped = mixer.Play(clip, {.loop = true});
    const Mixer::VoiceId once = mixer.Play(clip, {}, 0.005);
    std::vector<float> out(1000);
    mixer.Mix(out.data(), 1000);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    // 1000 frames are two full rounds of 441 plus 118 more.
    EXPECT_NEAR(mixer.TimeOf(looped), (1000 - 441 * 2) / 44100.0, 1e-6);
    EXPECT_FALSE(mixer.IsPlaying(once));

    const Mixer::VoiceId second = mixer.Play(clip, {.loop = true});
    // The finished voice had freed a place for second. This one exceeds the limit, so looped, the
    // oldest, is dropped even though it never ends by itself.
    const Mixer::VoiceId third = mixer.Play(clip, {.loop = true});
    EXPECT_FALSE(mixer.IsPlaying(looped));
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_TRUE(mixer.IsPlaying(third));
    mixer.Stop(second);
    EXPECT_EQ(mixer.voiceCount(), 1);
    // Id 0 stands for no voice, which is what a null clip gets.
    EXPECT_EQ(mixer.Play(nullptr, {}), 0u);
}

TEST(MixerTest, StereoClipsKeepTheirSidesOrFoldToMono) {
    const auto clip = AudioClip::FromSamples("lr", {0.4f, -0.2f, 0.4f, -0.2f}, 2, 44100);
    Mixer stereo(44100, 2);
    stereo.Play(clip, {});
    float out[4];
    stereo.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[1], -0.2f);
    Mixer mono(44100, 1);
    mono.Play(clip, {});
    mono.Mix(out, 1);
    // Folding takes the mean of the sides, (0.4 - 0.2) / 2 = 0.1, so it cannot get louder than the
    // louder side.
    EXPECT_FLOAT_EQ(out[0], 0.1f);
}

}  // namespace
