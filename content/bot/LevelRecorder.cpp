#include "content/bot/LevelRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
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
    m_Hook = m_Engine.AddHook(rf::FramePhase::EndOfFrame, [this](float) { Sample(); });
}

LevelRecorder::~LevelRecorder() {
    m_Engine.RemoveHook(m_Hook);
}

LevelRecord* LevelRecorder::Open() {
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
            m_LastY.reset();
            m_Falling = false;
            break;
        }
        case GamePhase::SUCCESS:
        case GamePhase::FAILURE: {
            LevelRecord* r = Open();
            if (!r) break;
            if (r->outcome == "unfinished") ++m_Finished;
            r->outcome = to == GamePhase::SUCCESS ? "win" : "fail";
            r->score = mc::score;
            r->frames = frame - m_StartFrame;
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

void LevelRecorder::Sample() {
    LevelRecord* r = Open();
    if (!r || r->outcome != "unfinished") return;
    r->frames = m_Engine.clock().frameCount - m_StartFrame;
    r->score = mc::score;
    const mc* ball = mc::Instance();
    const Base* base = Base::Instance();
    if (!ball || !base) return;
    // The layers above the ball are the ones it has passed; the goal is never passed.
    const float y = ball->transform().position().y;
    int passed = 0;
    for (size_t i = 0; i + 1 < base->platforms.size(); ++i) {
        if (const rf::GameObject* layer = base->platforms[i].Get(); layer && layer->transform().position().y > y) {
            ++passed;
        }
    }
    r->layersPassed = std::max(r->layersPassed, passed);
    // A bounce is the turn from falling to rising.
    if (m_LastY) {
        if (y < *m_LastY) {
            m_Falling = true;
        } else if (y > *m_LastY && m_Falling) {
            m_Falling = false;
            ++r->bounces;
        }
    }
    m_LastY = y;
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
