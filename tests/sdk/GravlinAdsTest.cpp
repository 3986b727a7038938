/*
 * Drives the ad service with simulated time and checks when ads start, end and report back. A
 * request only queues its result; Update delivers it, so each test makes its calls, confirms that
 * nothing has run yet, then steps time forward. A plain Step is half a second, which the time
 * notes in the tests rely on. The service is static, so its state carries over between calls until
 * Shutdown.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/sdk/GravlinTestSupport.h"

namespace gravlin_test {
namespace {

using GravlinAds = GravlinTest;

TEST_F(GravlinAds, EveryCallbackWaitsForUpdateAndRunsExactlyOnce) {
    Gravlin::Init(Options());
    int rewarded = 0, interstitial = 0, banner = 0, gdpr = 0, consent = 0;
    float bannerHeight = 0.0f;
    Gravlin::ShowRewardedVideo([&](bool) { ++rewarded; });
    // The last argument skips the pacing rules but not the rule of one ad at a time. The refused
    // request still owes its completion, which is why it is counted below.
    Gravlin::ShowInterstitial([&] { ++interstitial; }, true);  // refused: the video is up
    Gravlin::ShowBanner([&](float h) {
        ++banner;
        bannerHeight = h;
    });
    Gravlin::RequestGdprApplicability([&](bool) { ++gdpr; });
    Gravlin::ShowGDPRSettings([&] { ++consent; });
    EXPECT_EQ(rewarded + interstitial + banner + gdpr + consent, 0);
    // The banner is up as soon as it is asked for; only the callback with its height waits for
    // Update.
    EXPECT_TRUE(Gravlin::IsBannerShown());

    Step(40);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(gdpr, 1);
    EXPECT_EQ(consent, 1);
    EXPECT_FLOAT_EQ(bannerHeight, Gravlin::BannerHeightPixels);

    Gravlin::Shutdown();
    // The sum stays at five, so neither Shutdown nor a later Update runs a callback a second time.
    Step(2);
    EXPECT_EQ(rewarded + interstitial + banner + gdpr + consent, 5);
}

TEST_F(GravlinAds, RewardedOutcomes) {
    struct Case {
        const char* name;
        bool available;
        RewardedOutcome outcome;
        bool reward;
        // A shown video needs three updates to reach 3 s. A refused or failed one reports on the
        // first update, without waiting for the video's length.
        int frames;  // Updates of 1 s until the callback runs (video lasts 3 s)
        int shown;
    };
    const Case cases[] = {
        {"available, rewarded", true, RewardedOutcome::Rewarded, true, 3, 1},
        {"available, skipped", true, RewardedOutcome::Skipped, false, 3, 1},
        {"available, failed", true, RewardedOutcome::Failed, false, 1, 0},
        {"unavailable", false, RewardedOutcome::Rewarded, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gravlin::Init(Options());
        Gravlin::SetRewardedAvailable(c.available);
        Gravlin::SetRewardedOutcome(c.outcome);
        EXPECT_EQ(Gravlin::IsRewardedVideoAvailable(), c.available);
        std::vector<bool> results;
        Gravlin::ShowRewardedVideo([&](bool r) { results.push_back(r); }, "revive");
        // Stops one update short of the expected one; for the refused cases that is zero updates,
        // so the callback must not have run inside the call either.
        Step(c.frames - 1, 1.0f);
        EXPECT_TRUE(results.empty());
        Step(1, 1.0f);
        EXPECT_EQ(results, std::vector<bool>{c.reward});
        Step(5, 1.0f);
        EXPECT_EQ(results.size(), 1u);
        // The request counts even when nothing was shown. It reads 1 in every case, so the
        // counters start afresh with each Shutdown and Init.
        EXPECT_EQ(Gravlin::RewardedRequested(), 1);
        EXPECT_EQ(Gravlin::RewardedShown(), c.shown);
        Gravlin::Shutdown();
    }
}

TEST_F(GravlinAds, InterstitialPacingSkipsInsideTheIntervalButStillCompletes) {
    GravlinOptions options = Options();
    options.interstitialMinInterval = 30.0f;
    options.interstitialSeconds = 2.0f;
    Gravlin::Init(options);
    int completions = 0;
    auto done = [&] { ++completions; };

    Gravlin::ShowInterstitial(done);
    EXPECT_TRUE(Gravlin::IsAdShowing());
    Step(4);  // t = 2: closed
    EXPECT_FALSE(Gravlin::IsAdShowing());
    EXPECT_EQ(completions, 1);

    Gravlin::ShowInterstitial(done);  // 2 s after the first started
    EXPECT_FALSE(Gravlin::IsAdShowing());
    // The refused request does not complete inside the call; its completion comes with the next
    // Step.
    EXPECT_EQ(completions, 1);
    Step(1);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Gravlin::InterstitialsShown(), 1);

    Gravlin::ShowInterstitial(done, true);  // ignoring conditions shows it anyway
    EXPECT_TRUE(Gravlin::IsAdShowing());
    Step(4);
    EXPECT_EQ(completions, 3);

    // The forced ad started at t = 2.5 and closed at 4.5; 49 half-second steps lead from there to
    // 29.
    Step(49);  // t = 29: 26.5 s after the forced one started
    Gravlin::ShowInterstitial(done);
    EXPECT_FALSE(Gravlin::IsAdShowing());
    // The interval runs from the start of the last ad: 32.5 − 2.5 = 30 is just enough, while
    // counting from its close would give 28 and refuse.
    Step(7);  // t = 32.5: exactly the interval after it
    Gravlin::ShowInterstitial(done);
    EXPECT_TRUE(Gravlin::IsAdShowing());
    Step(4);
    EXPECT_EQ(completions, 5);
    EXPECT_EQ(Gravlin::InterstitialsRequested(), 5);
    // Shown are the first, the forced and the last. The two refused ones count as requested and
    // have completed like the others.
    EXPECT_EQ(Gravlin::InterstitialsShown(), 3);
}

TEST_F(GravlinAds, NoInterstitialDuringTheGraceTime) {
    GravlinOptions options = Options();
    options.interstitialGraceSeconds = 10.0f;
    Gravlin::Init(options);
    Gravlin::ShowInterstitial(nullptr);  // null completion, refused
    EXPECT_FALSE(Gravlin::IsAdShowing());
    // 20 steps of 0.5 s reach the grace time exactly, and the limit itself already allows an ad.
    Step(20);  // t = 10
    Gravlin::ShowInterstitial(nullptr);  // null completion, shown
    EXPECT_TRUE(Gravlin::IsAdShowing());
    Step(4);
    EXPECT_FALSE(Gravlin::IsAdShowing());
    EXPECT_EQ(Gravlin::InterstitialsShown(), 1);
}

TEST_F(GravlinAds, SecondAdWhileOneShowsIsRefusedAtTheNextUpdate) {
    Gravlin::Init(Options());
    std::vector<std::string> order;
    Gravlin::ShowRewardedVideo([&](bool r) { order.push_back(r ? "first:true" : "first:false"); });
    // The video already on screen makes this false, although the options still offer rewarded
    // videos.
    EXPECT_FALSE(Gravlin::IsRewardedVideoAvailable());
    Gravlin::ShowRewardedVideo([&](bool r) { order.push_back(r ? "second:true" : "second:false"); });
    Gravlin::ShowInterstitial([&] { order.push_back("interstitial"); }, true);
    EXPECT_TRUE(order.empty());
    Step(1);
    // Refusals arrive in the order they were asked for and ahead of the first video, which reports
    // only when it ends at 3 s.
    EXPECT_EQ(order, (std::vector<std::string>{"second:false", "interstitial"}));
    Step(5);  // t = 3: the first video ends
    EXPECT_EQ(order, (std::vector<std::string>{"second:false", "interstitial", "first:true"}));
    EXPECT_EQ(Gravlin::RewardedShown(), 1);
    EXPECT_EQ(Gravlin::InterstitialsShown(), 0);
}

TEST_F(GravlinAds, PresenterHearsStartAndEndFromUpdate) {
    std::vector<std::string> seen;
    Gravlin::SetAdPresenter([&](AdKind kind, bool showing) {
        seen.push_back(std::string(kind == AdKind::Rewarded ? "rewarded" : "interstitial") + (showing ? "+" : "-"));
    });
    Gravlin::Init(Options());
    // The interstitial's length comes first, the video's second: 1 s takes two steps, and 0 s ends
    // in the update that starts it.
    Gravlin::SetAdDurations(1.0f, 0.0f);
    Gravlin::ShowInterstitial([&] { seen.push_back("done"); }, true);
    EXPECT_TRUE(seen.empty());
    Step(1);
    EXPECT_EQ(seen, std::vector<std::string>{"interstitial+"});
    Step(1);
    // The presenter hears the end before the completion runs, so a completion never finds the ad
    // still marked as showing.
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitial+", "interstitial-", "done"}));

    seen.clear();
    Gravlin::ShowRewardedVideo([&](bool) { seen.push_back("reward"); });  // zero-length video
    Step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"rewarded+", "rewarded-", "reward"}));
}

TEST_F(GravlinAds, CallbackAskingAgainWaitsForTheNextUpdate) {
    GravlinOptions options = Options();
    options.rewardedAvailable = false;
    Gravlin::Init(options);
    int calls = 0;
    // The lambda captures the std::function that holds it by reference, so retry has to outlive
    // every pending request. The third call asks for nothing more, which leaves none behind.
    std::function<void(bool)> retry = [&](bool) {
        if (++calls < 3) Gravlin::ShowRewardedVideo(retry);
    };
    Gravlin::ShowRewardedVideo(retry);
    for (int frame = 1; frame <= 4; ++frame) {
        Gravlin::Update(0.1f);
        // One call per update: 1, 2, 3, then still 3. If a request made inside a callback were
        // served in the same update, frame 1 would already show 3.
        EXPECT_EQ(calls, std::min(frame, 3));
    }
}

TEST_F(GravlinAds, ShutdownEndsTheAdAndDeliversWhatIsOwed) {
    std::vector<std::string> seen;
    Gravlin::SetAdPresenter([&](AdKind, bool showing) { seen.push_back(showing ? "+" : "-"); });
    Gravlin::Init(Options());
    Gravlin::ShowRewardedVideo([&](bool r) { seen.push_back(r ? "true" : "false"); });
    Step(1);
    Gravlin::Shutdown();
    EXPECT_FALSE(Gravlin::IsAdShowing());
    // Cut off at 0.5 s of 3, the video ends for the presenter first and then reports false,
    // because it was not watched to the end.
    EXPECT_EQ(seen, (std::vector<std::string>{"+", "-", "false"}));
    Step(10);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(GravlinAds, ThrowingCallbackIsLoggedAndTheRestStillRun) {
    rf::LogCapture log;
    Gravlin::Init(Options());
    int after = 0;
    // The throwing callback is queued first, so the second one runs only if the exception is
    // caught for each callback separately.
    Gravlin::ShowBanner([](float) { throw std::runtime_error("boom"); });
    Gravlin::ShowBanner([&](float) { ++after; });
    Step(1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.Count("boom", rf::LogLevel::Error), 1);
}

TEST_F(GravlinAds, CallsBeforeInitWarnOnceAndUseTheDefaults) {
    rf::LogCapture log;
    int completions = 0;
    std::vector<bool> rewards;
    Gravlin::ShowInterstitial([&] { ++completions; });
    Gravlin::ShowRewardedVideo([&](bool r) { rewards.push_back(r); });  // refused: interstitial up
    Gravlin::TrackCustomEvent("early");
    // Three calls come before Init but only the first warns, and the next check shows that the
    // warning names that call.
    EXPECT_EQ(log.Count("before Init", rf::LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("[Gravlin:ShowInterstitial] called before Init", rf::LogLevel::Warning), 1);
    EXPECT_EQ(completions, 0);
    Step(4);  // default interstitial: 2 s
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rewards, std::vector<bool>{false});
    // An event tracked before Init is still recorded in memory, even though nothing is written to
    // disk.
    EXPECT_EQ(Gravlin::TrackedEvents().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_Dir));  // no data folder by default
}

}  // namespace
}  // namespace gravlin_test
