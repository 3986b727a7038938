#include "apps/ringfall/Autoplay.h"

#include <optional>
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
    const std::optional<int> levels = options.levels;
    const bool autoplay = options.autoplay;
    if (!levels && !autoplay) return;
    m_Hook = engine.AddHook(rf::FramePhase::EndOfFrame, [this, levels, autoplay](float) {
        if (m_Engine.IsQuitRequested()) return;
        const uint64_t frame = m_Engine.clock().frameCount;
        if (levels && m_Recorder->finishedLevels() >= *levels) {
            rf::Debug::Log("[Autoplay] " + std::to_string(*levels) + " levels finished; stopping");
            m_Engine.Quit();
            return;
        }
        // The bot waits for nobody: a level that neither starts nor ends in that long means
        // the game is showing something it cannot play past.
        const size_t seen = m_Recorder->levels().size() * 2 + static_cast<size_t>(m_Recorder->finishedLevels());
        if (seen != m_Progress) {
            m_Progress = seen;
            m_ProgressFrame = frame;
        } else if (autoplay && frame - m_ProgressFrame > static_cast<uint64_t>(kFramesPerLevel)) {
            rf::Debug::LogWarning("[Autoplay] no level started or ended for " + std::to_string(kFramesPerLevel) +
                                  " frames; stopping (is a screen up that has no button the bot knows?)");
            m_Engine.Quit();
        }
    });
}

AutoplaySession::~AutoplaySession() {
    if (m_Hook) m_Engine.RemoveHook(m_Hook);
}

int AutoplaySession::FrameBudget(const RunnerOptions& options) {
    if (options.frames) return *options.frames;
    if (options.levels) return *options.levels * kFramesPerLevel;
    return 600;
}

void AutoplaySession::AddToReport(nlohmann::ordered_json& report) const {
    report["levels"] = m_Recorder->ToJson();
}
