/*
 * Turns the play flags into objects working on the engine: a level recorder in each session, a bot
 * with --autoplay, and an end-of-frame hook with --levels. The hook polls the recorder's finished
 * count and asks the engine to quit; later the same recorder fills the report.
 */
#include "apps/ringfall/Autoplay.h"

#include <string>

#include "content/bot/AutoplayBot.h"
#include "content/bot/LevelRecorder.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace {
// Ten minutes of play per level is far beyond any tower's length.
constexpr int kFramesPerLevel = 36000;
}  // namespace

AutoplaySession::AutoplaySession(rf::Engine& engine, const RunnerOptions& options) : m_Engine(engine) {
    m_Recorder = std::make_unique<content::LevelRecorder>(engine);
    // A source that is already scripted stays in place, so input set up earlier is not dropped.
    if (options.autoplay) {
        // The bot is the player: its scripted pointer replaces the window's devices.
        if (!engine.input().scripted()) engine.input().SetSource(std::make_unique<rf::ScriptedInputSource>());
        content::BotSettings bot;
        bot.skill = options.botSkill;
        bot.reactionFrames = options.botReaction;
        bot.seed = options.seed;
        m_Bot = std::make_unique<content::AutoplayBot>(engine, bot);
        rf::Debug::Log("[Autoplay] playing with skill " + std::to_string(bot.skill) + ", reacting after " +
                       std::to_string(bot.reactionFrames) + " frames");
    }
    if (options.levels) {
        const int levels = *options.levels;
        m_Hook = engine.AddHook(rf::FramePhase::EndOfFrame, [this, levels](float) {
            // The quit check keeps the message and the request from repeating if further frames
            // run.
            if (m_Recorder->finishedLevels() >= levels && !m_Engine.IsQuitRequested()) {
                rf::Debug::Log("[Autoplay] " + std::to_string(levels) + " levels finished; stopping");
                m_Engine.Quit();
            }
        });
    }
}

AutoplaySession::~AutoplaySession() {
    // The hook captures this and reads m_Recorder, so it goes before the members are destroyed.
    if (m_Hook) m_Engine.RemoveHook(m_Hook);
}

int AutoplaySession::FrameBudget(const RunnerOptions& options) {
    // An explicit --frames wins over --levels; otherwise 3 levels allow 3 * 36000 = 108000 frames.
    if (options.frames) return *options.frames;
    if (options.levels) return *options.levels * kFramesPerLevel;
    return 600;
}

void AutoplaySession::AddToReport(nlohmann::ordered_json& report) const {
    report["levels"] = m_Recorder->ToJson();
}
