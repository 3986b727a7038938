/*
 * Builds the per-level report from three sources hooked up in the constructor: phase changes, the
 * ball's level-ended event and an end-of-frame hook. A GAME phase opens a record, the hook
 * refreshes its counts while it is unfinished, and an outcome from either event finishes it.
 * Updates reach the record through Open(), so events that arrive with no open level are dropped.
 */
#include "content/bot/LevelRecorder.h"

#include "engine/core/Engine.h"
#include "game/flow/FSMManager.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"

namespace content {

std::string ReportKind(const std::string& towerKind) {
    if (towerKind == "bonusRainbow" || towerKind == "bonusTrampolin") return "bonus";
    if (towerKind == "reward" || towerKind == "task") return towerKind;
    return "normal";
}

LevelRecorder::LevelRecorder(rf::Engine& engine) : m_Engine(engine) {
    m_PhaseSub = FSMManager::onGamePhaseChanged.Add([this](GamePhase from, GamePhase to) { OnPhase(from, to); });
    m_EndSub = mc::OnLevelEnded.Add([this](const mc::LevelSummary& s) { OnLevelEnded(s); });
    m_Hook = m_Engine.AddHook(rf::FramePhase::EndOfFrame, [this](float) { Sample(); });
}

LevelRecorder::~LevelRecorder() {
    // The hook's callback captures this, so it has to be removed before the members it reads are
    // destroyed.
    m_Engine.RemoveHook(m_Hook);
}

LevelRecord* LevelRecorder::Open() {
    // The pointer aims into m_Levels, so it is good only until the next push_back.
    return m_Open && !m_Levels.empty() ? &m_Levels.back() : nullptr;
}

void LevelRecorder::OnPhase(GamePhase, GamePhase to) {
    const uint64_t frame = m_Engine.clock().frameCount;
    switch (to) {
        case GamePhase::GAME: {
            // A revive does not pass through GAME; a new GAME is a new level.
            LevelRecord r;
            r.index = Base::currentLevel;
            if (const Base* base = Base::Instance()) r.kind = ReportKind(base->levelKind());
            m_Levels.push_back(r);
            m_Open = true;
            m_StartFrame = frame;
            break;
        }
        case GamePhase::SUCCESS:
        case GamePhase::FAILURE: {
            LevelRecord* r = Open();
            if (!r) break;
            Finish(*r, to == GamePhase::SUCCESS ? "win" : "fail");
            // Only the score is taken here; the other counts stay as last sampled unless
            // OnLevelEnded brings a summary.
            r->score = mc::score;
            break;
        }
        case GamePhase::END:
            // The scene is reloaded: whatever this level was, it is over.
            m_Open = false;
            break;
        case GamePhase::MAIN_MENU:
            m_Open = false;
            break;
    }
}

void LevelRecorder::Finish(LevelRecord& r, const std::string& outcome) {
    // Only the first outcome counts the level. A fail followed by a win after a revive adds 1 to
    // m_Finished, not 2, but rewrites outcome and frames, still measured from the same
    // m_StartFrame: start at 100 and win at 460 gives 360.
    if (r.outcome == "unfinished") ++m_Finished;
    r.outcome = outcome;
    r.frames = m_Engine.clock().frameCount - m_StartFrame;
}

void LevelRecorder::OnLevelEnded(const mc::LevelSummary& s) {
    LevelRecord* r = Open();
    if (!r) return;
    // A bonus round ends here without an outcome phase; otherwise the phase came first.
    if (r->outcome == "unfinished") Finish(*r, s.outcome == mc::Outcome::Win ? "win" : "fail");
    Take(*r, s);
}

void LevelRecorder::Take(LevelRecord& r, const mc::LevelSummary& s) {
    r.score = s.score;
    r.layersPassed = s.layersPassed;
    r.bounces = s.bounces;
    r.streak = s.streak;
    r.fever = s.fever;
    r.shield = s.shield;
    r.boost = s.boost;
}

void LevelRecorder::Sample() {
    LevelRecord* r = Open();
    // Once there is an outcome, sampling stops, so later frames do not overwrite the frame count
    // or the final summary.
    if (!r || r->outcome != "unfinished") return;
    r->frames = m_Engine.clock().frameCount - m_StartFrame;
    // Take copies no outcome, so the Fail passed here never reaches the record.
    if (const mc* ball = mc::Instance()) Take(*r, ball->Summary(mc::Outcome::Fail));
}

nlohmann::ordered_json LevelRecorder::ToJson() const {
    auto out = nlohmann::ordered_json::array();
    for (const LevelRecord& r : m_Levels) {
        out.push_back({{"index", r.index},
                       {"kind", r.kind},
                       {"outcome", r.outcome},
                       {"score", r.score},
                       {"layersPassed", r.layersPassed},
                       {"bounces", r.bounces},
                       {"frames", r.frames},
                       {"streak", r.streak},
                       {"fever", r.fever},
                       {"shield", r.shield},
                       {"boost", r.boost}});
    }
    return out;
}

}  // namespace content
