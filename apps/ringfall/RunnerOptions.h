#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the command line asked for.
struct RunnerOptions {
    bool headless = false;
    std::optional<int> frames;
    std::optional<int> level;  // 1-based
    std::string dataDir;
    std::string assetsDir;
    std::string cohort;
    std::string scene;
    std::string reportPath;
    // Window and screenshots.
    std::string screenshotPath;
    uint64_t seed = 0;
    bool quiet = false;
    bool help = false;
    // Autoplay and the level log.
    bool autoplay = false;
    std::optional<int> levels;  // stop after N finished levels
    float botSkill = 0.85f;     // 0..1
    int botReaction = 12;       // frames before the bot reacts to a new layer
    // Download patterns of the remote configuration ({0} bucket, {1} version); "" keeps
    // RINGFALL_CONFIG_URI / RINGFALL_CONFIG_FALLBACK_URI or the shipped settings record.
    std::string configUri;
    std::string configFallbackUri;
};

// Parses the arguments; on a bad argument returns nothing and sets `error`.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error);
// The usage text of --help.
const char* RunnerUsage();
