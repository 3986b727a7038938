/*
 * Checks how AnimationClip::FromJson builds tracks from text and what it answers when the text is
 * wrong. The result holds a clip on success and an error text on failure. A good clip is sampled
 * to show sorting, defaults and interpolation; then a table of broken documents must each be
 * refused with a fitting reason.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"

using namespace rf;

namespace {

TEST(AnimationClipTest, ReadsTracksKeysAndInterpolationFromJson) {
    // The first track lists its keys backwards, and its linear key overrides the track's "step".
    // The key without a fourth number counts as opaque, so half-way the alpha is (0.5 + 1) / 2 =
    // 0.75.
    const auto r = AnimationClip::FromJson(R"({"name": "Fade", "loop": true, "tracks": [
        {"path": "A/B", "property": "color", "interpolation": "step",
         "keys": [{"time": 1, "value": [0, 0, 1]}, {"time": 0, "value": [1, 0, 0, 0.5], "interpolation": "linear"}]},
        {"property": "alpha", "interpolation": "smooth", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 1}]}]})",
                                           "fade.json");
    ASSERT_TRUE(r.clip) << r.error;
    const AnimationClip& c = *r.clip;
    EXPECT_EQ(c.name, "Fade");
    EXPECT_TRUE(c.loop);
    // No "length" is given, so it comes from the latest key, at 2 s.
    EXPECT_FLOAT_EQ(c.length(), 2.0f);
    ASSERT_EQ(c.tracks.size(), 2u);
    EXPECT_EQ(c.tracks[0].path, "A/B");
    // Keys were sorted; the first (linear) fades to the opaque blue of the second.
    EXPECT_EQ(c.tracks[0].Sample(0.5f), glm::vec4(0.5f, 0.0f, 0.5f, 0.75f));
    EXPECT_EQ(c.tracks[0].Sample(5.0f), glm::vec4(0, 0, 1, 1));
    // Smooth easing at t = 0.5 / 2 = 0.25 gives 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(c.tracks[1].Sample(0.5f).x, 0.15625f);
}

TEST(AnimationClipTest, RejectsMalformedClipsWithTheFault) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"tracks\": 3}", "\"tracks\" must be a list"},
        {"{\"tracks\": [{\"property\": \"size\", \"keys\": [{\"time\": 0, \"value\": 1}]}]}", "\"property\" must be"},
        {"{\"tracks\": [{\"property\": \"scale\", \"keys\": []}]}", "non-empty list"},
        {"{\"tracks\": [{\"property\": \"scale\", \"keys\": [{\"time\": 0, \"value\": [1, 2]}]}]}",
         "wrong shape for scale"},
        {"{\"tracks\": [{\"property\": \"alpha\", \"keys\": [{\"value\": 1}]}]}", "needs a \"time\""},
        {"{\"tracks\": [{\"property\": \"alpha\", \"interpolation\": \"cubic\", \"keys\": [{\"time\": 0, \"value\": "
         "1}]}]}",
         "must be linear, step or smooth"},
        {"{\"length\": -1, \"tracks\": []}", "\"length\" must be"},
    };
    for (const Case& c : cases) {
        const auto r = AnimationClip::FromJson(c.json, "bad.json");
        EXPECT_FALSE(r.clip) << c.json;
        // Only a fragment of the message is matched, but it must name the source as well as the
        // fault.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
    }
}

}  // namespace
