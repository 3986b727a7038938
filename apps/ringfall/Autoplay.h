#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "apps/ringfall/RunnerOptions.h"

namespace rf {
class Engine;
}
namespace content {
class AutoplayBot;
class LevelRecorder;
}  // namespace content

// What the runner's play flags set up: the level log of the report ("levels"), the
// autoplay bot (--autoplay, --bot-skill) and the stop after N finished levels (--levels).
// Create it once the engine's input source is chosen; it must not outlive the engine.
class AutoplaySession {
public:
    AutoplaySession(rf::Engine& engine, const RunnerOptions& options);
    ~AutoplaySession();

    // Frames a --levels run may take at most when --frames does not say (a stuck level must
    // not run for ever).
    static int FrameBudget(const RunnerOptions& options);
    // Adds the "levels" list to the report.
    void AddToReport(nlohmann::ordered_json& report) const;

private:
    rf::Engine& m_Engine;
    std::unique_ptr<content::LevelRecorder> m_Recorder;
    std::unique_ptr<content::AutoplayBot> m_Bot;
    int m_Hook = 0;
};
