#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/flow/GamePhase.h"
#include "game/tower/mc.h"

namespace rf {
class Engine;
}

namespace content {

// One level played, as the run's report lists it.
struct LevelRecord {
    int index = 0;                       // 0-based level index
    std::string kind = "normal";         // "normal", "reward", "task" or "bonus"
    std::string outcome = "unfinished";  // "win", "fail" or "unfinished"
    int score = 0;
    int layersPassed = 0;
    int bounces = 0;
    uint64_t frames = 0;  // from Play to the outcome (to now while unfinished)
    bool streak = false, fever = false, shield = false, boost = false;
};

// Watches the game's phases and the ball's level events and keeps a record of every level
// played: a level starts when play starts (phase GAME) and finishes at its first win or fail
// (the outcome phase, or the ball's end of a bonus round); a later outcome in the same level
// (a level task judged failed at the goal, a revived run) replaces it. The counts are the
// ball's. Must not outlive the engine.
class LevelRecorder {
public:
    explicit LevelRecorder(rf::Engine& engine);
    ~LevelRecorder();
    LevelRecorder(const LevelRecorder&) = delete;
    LevelRecorder& operator=(const LevelRecorder&) = delete;

    const std::vector<LevelRecord>& levels() const { return m_Levels; }
    // Levels that reached a win or a fail.
    int finishedLevels() const { return m_Finished; }
    // The report's "levels" list.
    nlohmann::ordered_json ToJson() const;

private:
    void OnPhase(GamePhase from, GamePhase to);
    void OnLevelEnded(const mc::LevelSummary& summary);
    void Finish(LevelRecord& record, const std::string& outcome);
    // The ball's counts so far.
    static void Take(LevelRecord& record, const mc::LevelSummary& summary);
    void Sample();
    LevelRecord* Open();

    rf::Engine& m_Engine;
    rf::Subscription m_PhaseSub, m_EndSub;
    int m_Hook = 0;
    std::vector<LevelRecord> m_Levels;
    bool m_Open = false;  // the last record is the level being played
    uint64_t m_StartFrame = 0;
    int m_Finished = 0;
};

// The report's name for a tower kind of the tower controller ("bonusRainbow" → "bonus").
std::string ReportKind(const std::string& towerKind);

}  // namespace content
