#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rf {
class SettingsStore;
}

// How Gravlin::Init sets up the local publishing SDK for one run.
struct GravlinOptions {
    // Where the cohort choice and consent live; must outlive the run. Null keeps the cohort in memory.
    rf::SettingsStore* store = nullptr;
    // Folder for analytics.jsonl (created when missing); empty writes no file.
    std::string dataDir;
    // Non-empty: the cohort for this run, leaving the saved choice untouched.
    std::string forcedCohort;
    // Seeds the cohort draw on the first run of an install.
    uint64_t seed = 0;

    // How long a simulated interstitial / rewarded video stays up, in real seconds.
    float interstitialSeconds = 2.0f;
    float rewardedSeconds = 3.0f;
    // Fewest real seconds between the starts of two paced interstitials.
    float interstitialMinInterval = 30.0f;
    // Real seconds after Init before the first paced interstitial.
    float interstitialGraceSeconds = 0.0f;
    // Whether a rewarded video is ready to play.
    bool rewardedAvailable = true;

    // Whether GDPR applies when the settings hold no answer.
    bool gdprAppliesDefault = false;
    // How long the simulated consent screen stays up, in real seconds.
    float gdprSettingsSeconds = 0.0f;

    // The A/B cohorts with their relative weights; non-positive weights are never drawn.
    std::vector<std::pair<std::string, double>> cohortWeights = {
        {"GAME_NORMAL", 0.5},
        {"GAME_END_INTERSTITIAL", 0.5 / 9},
        {"GAME_RV_SKIP_LEVEL", 0.5 / 9},
        {"GAME_CAMERA_ANGLE", 0.5 / 9},
        {"GAME_NEW_BACKGROUNDS", 0.5 / 9},
        {"GAME_WHEEL_OF_FORTUNE", 0.5 / 9},
        {"GAME_COIN_MULTIPLIER", 0.5 / 9},
        {"LIVE_OPS", 0.5 / 9},
        {"DAILY_REWARDS", 0.5 / 9},
        {"CHEST_KEY", 0.5 / 9},
    };
    // Names of the A/B tests running for this build.
    std::vector<std::string> abTests = {"cohort"};
};
