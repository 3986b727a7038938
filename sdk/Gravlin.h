#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sdk/AnalyticsParams.h"
#include "sdk/GravlinOptions.h"

// Which kind of simulated ad the presenter is told about.
enum class AdKind { Interstitial, Rewarded };

// How the next rewarded video ends: reward earned, closed early, or failed to play.
enum class RewardedOutcome { Rewarded, Skipped, Failed };

// One analytics event as recorded by Gravlin::TrackCustomEvent.
struct TrackedEvent {
    std::string name;
    AnalyticsParams params;
};

// The publisher's SDK as the game sees it: ads, analytics and A/B cohorts, simulated
// locally with no network. Main thread only. Every callback handed in runs exactly
// once, later, from Update (or from Shutdown, which delivers what is still owed);
// never inside the call that handed it in.
class Gravlin {
public:
    Gravlin() = delete;

    // Height in pixels reported for the simulated banner.
    static constexpr float BannerHeightPixels = 150.0f;

    // Starts a run with the options; a second Init restarts (ending any ad still up).
    static void Init(const GravlinOptions& options);
    // Ends the run: closes any ad or consent screen and delivers every pending callback.
    static void Shutdown();
    // Whether Init ran and no Shutdown since: the SDK's runtime is up (the game scene's
    // start-up guard asks).
    static bool IsInitialized();
    // Once per frame: advances simulated ads by real seconds and runs pending callbacks.
    static void Update(float realDeltaSeconds);

    // Plays a rewarded video; the callback gets true only when the reward was earned.
    static void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& type = "");
    // Whether a rewarded video request made now would play.
    static bool IsRewardedVideoAvailable();
    // Shows an interstitial when pacing allows (always tries when ignoring conditions);
    // the completion (may be null) runs once the ad closed or when none was shown.
    static void ShowInterstitial(std::function<void()> completion, bool ignoreConditions = false,
                                 const std::string& type = "");

    // Shows the banner; the callback (may be null) gets its height in pixels.
    static void ShowBanner(std::function<void(float)> displayedCallback);
    // Hides the banner.
    static void HideBanner();
    // Whether the banner is up.
    static bool IsBannerShown();

    // Records a copy of the event in memory and as one line of analytics.jsonl.
    static void TrackCustomEvent(const std::string& name, const AnalyticsParams* params = nullptr);
    // Every event recorded since Init, oldest first.
    static const std::vector<TrackedEvent>& TrackedEvents();
    // Forgets the in-memory events (the file keeps its lines).
    static void ClearTrackedEvents();

    // Records that a game round started.
    static void OnGameStarted();
    // Records that a game round finished with the score.
    static void OnGameFinished(float score);
    // Rounds started / finished since Init, and the last finished round's score.
    static int GamesStarted();
    static int GamesFinished();
    static float LastScore();

    // The player's A/B cohort, chosen once per install.
    static std::string GetPlayerCohort();
    // Saves and uses another cohort; empty names are refused.
    static void SetPlayerCohort(const std::string& name);
    // Names of the running A/B tests.
    static std::vector<std::string> GetAbTests();

    // Shows / hides the cross-promotion widget.
    static void ShowCrossPromo();
    static void HideCrossPromo();
    // Whether the cross-promotion widget is up.
    static bool IsCrossPromoShown();

    // The callback gets whether GDPR applies to the player.
    static void RequestGdprApplicability(std::function<void(bool)> callback);
    // Opens the simulated consent screen; onClosed (may be empty) runs when it closes.
    static void ShowGDPRSettings(std::function<void()> onClosed = {});
    // Whether the consent screen is up.
    static bool IsGdprSettingsShown();

    // Test and tool controls; Init resets them from the options.
    // Whether rewarded videos are ready.
    static void SetRewardedAvailable(bool available);
    // How the following rewarded videos end.
    static void SetRewardedOutcome(RewardedOutcome outcome);
    // How long the following ads stay up, in real seconds (negative counts as 0).
    static void SetAdDurations(float interstitialSeconds, float rewardedSeconds);
    // Whether an ad is up (or about to be drawn); no other ad starts meanwhile.
    static bool IsAdShowing();
    // Interstitials asked for / actually started since Init.
    static int InterstitialsRequested();
    static int InterstitialsShown();
    // Rewarded videos asked for / actually started since Init.
    static int RewardedRequested();
    static int RewardedShown();

    // Told (from Update) when a simulated ad starts and ends, so a window can draw it;
    // kept across runs. Pass an empty function to remove it.
    static void SetAdPresenter(std::function<void(AdKind kind, bool showing)> presenter);

private:
    struct State;
    static State& Self();

    static void Start(const GravlinOptions& options, bool implicit);
    static void EndSession(const char* origin);
    static void Touch(const char* origin);
    static void ChooseCohort();
    static void StartAd(AdKind kind, std::function<void(bool)> rewarded, std::function<void()> completion);
    static void FinishAd(bool interrupted);
    static void CloseGdprSettings();
    static void Queue(std::function<void()> call);
    static void RunPending();
    static void WriteEventLine(const TrackedEvent& event);
};
