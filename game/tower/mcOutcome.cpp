/*
 * Settles how a level ends and stores the result. Win and Fail freeze play, update the saved
 * counters and start a routine for what follows, and m_LevelEnded keeps OnLevelEnded to one raise
 * per ending. Revive undoes the frozen state and clears that flag, so the same level can end
 * again. SkipLevel reaches Win through a rewarded video, and a challenge won with too low a score
 * is passed on to Fail.
 */
#include "game/tower/mc.h"
#include "game/tower/mcSupport.h"

using namespace mc_detail;

// Level outcome: win, fail and its death, revive, skip, restart, and what each saves ----

mc::LevelSummary mc::Summary(Outcome outcome) const {
    // A snapshot of the run as it stands now; the index comes from L(), so the moment of the call
    // decides which level it names. Without a Base, kind keeps its default.
    LevelSummary s;
    s.index = L();
    if (const Base* base = m_Base.Get()) s.kind = base->levelKind();
    s.outcome = outcome;
    s.score = score;
    s.layersPassed = m_LayersPassed;
    s.bounces = m_Bounces;
    s.streak = m_HadStreak;
    s.fever = m_HadFever;
    s.shield = m_HadShield;
    s.boost = m_HadBoost;
    return s;
}

void mc::EndLevel(Outcome outcome) {
    if (m_LevelEnded) return;
    m_LevelEnded = true;
    OnLevelEnded.Raise(Summary(outcome));
}

void mc::Win(bool, bool forceFromBonus) {
    rf::Debug::Log("<color=magenta>[mc:Win] WIN WIN WIN #59 </color>");
    // A repeated win is ignored unless it is forced from the bonus round.
    if (isLevelFinished && !forceFromBonus) return;
    // The summary names the level that was played, before the index moves on.
    const LevelSummary played = Summary(Outcome::Win);
    isLevelFinished = true;
    Base::currentLevel += 1;
    // A challenge moves the index in memory but leaves the saved level alone.
    if (!isChallenge) rf::Settings::SetInt("currentLevel", Base::currentLevel);
    isActive = false;
    SetFrozen(true);
    rf::Settings::SetInt("FailsCount", 0);
    if (FSMManager* fsm = m_Fsm.Get()) fsm->ChangePhase(GamePhase::SUCCESS, forceFromBonus);

    bool taskFailed = false;
    if (isChallenge) {
        TaskManager* tasks = TaskManager::GetInstance();
        const TaskDescr* task = tasks ? tasks->CurrentTask() : nullptr;
        // Reaching the task's value is enough: with a value of 50, a score of 50 passes and 49
        // goes to Fail.
        if (task && score < task->value) {
            taskFailed = true;
            Fail();
        } else {
            SetText(levelText, "Challenge " + std::to_string((tasks ? tasks->currentId : 0) + 1) + " passed");
            isChallenge = false;
            needOpenChallenges = true;
            needOpenChallengePopUp = false;
            StartRoutine(TaskLevelRoutine());
            if (tasks) tasks->ChallengeDone(score);
        }
    } else {
        // The index has already moved on, so winning level index 4 reads "Level 5 passed".
        SetText(levelText, "Level " + std::to_string(Base::currentLevel) + " passed");
        Report(CT::CT_Level, 1, false);
        StartRoutine(NextLevelRoutine());
    }
    if (gameId == GameType::GAME_RV_SKIP_LEVEL) {
        m_DeathInARowCount = 0;
        rf::Settings::SetInt("SkipLevel", m_DeathInARowCount);
    }
    if (rf::Settings::GetInt("bestScore", 0) < score && !InBonusRound()) {
        rf::Settings::SetInt("bestScore", score);
        BestScore = score;
    }
    if (IsRewardLevel()) {
        Report(CT::CT_REWARD_LEVEL_NO_BOUNCE, m_HasCollideWithPlatform, true);
    } else {
        Report(CT::CT_FINISH_LEVEL_TIME, static_cast<int>(std::nearbyint(m_CurrentLevelTime)), true);
        Report(CT::CT_BOUNCE_ONLY_ONE_TIME, m_MaxPlatformBounceCount, true);
    }
    // Read back after the save above, so a record set by this run is included in the report.
    Report(CT::CT_Score, rf::Settings::GetInt("bestScore", 0), true);
    scoreInRow = 0;
    // Raised directly instead of through EndLevel, which would build a new summary from the index
    // that has already moved on. A failed task is left out because its outcome belongs to Fail.
    if (!taskFailed && !m_LevelEnded) {
        m_LevelEnded = true;
        OnLevelEnded.Raise(played);
    }
}

rf::Routine mc::NextLevelRoutine() {
    Gravlin::OnGameFinished(static_cast<float>(score));
    co_await rf::NextFrame{};
}

// Announces the passed challenge, leaves its text up for 1.5 seconds, asks for an interstitial and
// then reloads the active scene. The ad call gets no completion, so the reload does not depend on
// one.
rf::Routine mc::TaskLevelRoutine() {
    AnalyticsParams params;
    params.Add("Level", Base::currentLevel);
    Gravlin::TrackCustomEvent("Level Passed", &params);
    co_await rf::WaitForSeconds{1.5f};
    if (TorvoAdsManager* ads = TorvoAdsManager::Instance()) {
        if (gameId == GameType::GAME_END_INTERSTITIAL) {
            ads->ShowForcedInterstitial(nullptr);
        } else {
            ads->ShowInterstitial(nullptr);
        }
    }
    rf::SceneManager& scenes = engine().scenes();
    scenes.LoadScene(scenes.activeScene().name());
}

void mc::Fail() {
    if (isImmortal) return;
    if (FSMManager* fsm = m_Fsm.Get()) fsm->ChangePhase(GamePhase::FAILURE, false);
    if (gameId == GameType::GAME_RV_SKIP_LEVEL) {
        // Counts deaths for the skip-level offer. The count is saved, so it outlasts a scene
        // reload, and Win sets it back to 0.
        m_DeathInARowCount += 1;
        rf::Settings::SetInt("SkipLevel", m_DeathInARowCount);
        if (UI* ui = UI::Instance()) ui->CheckSkipLevelActive();
    }
    StartRoutine(DeathRoutine());
    rf::Settings::SetInt("FailsCount", rf::Settings::GetInt("FailsCount", 0) + 1);
    if (!InBonusRound()) {
        if (Base* base = m_Base.Get()) base->SetNewRecord(currentPlatformId);
    }
    EndLevel(Outcome::Fail);
}

rf::Routine mc::DeathRoutine() {
    scoreInRow = 0;
    isActive = false;
    SetFrozen(true);
    PlayParticles(extraSplashDeath);
    PlaySound(death);
    // Squashes the ball; Revive restores kNormalScale.
    transform().SetLocalScale({2.3f, 1.7f, 2.3f});
    if (restartPercentage) {
        const int last = LayerCount() - 1;
        // Progress is measured against the last layer index and truncated: with 41 layers, dying
        // on index 13 gives 1300 / 40 = 32.5, shown as 32. A tower of one layer or none gives 0
        // and avoids the division.
        int p =
            last > 0 ? static_cast<int>(static_cast<float>(currentPlatformId) * 100.0f / static_cast<float>(last)) : 0;
        // The goal is the last index and a run that fails never stands on it; a revive
        // layer inserted late must not make the bar read complete either.
        p = std::clamp(p, 0, 99);
        // The localization table comes with the screens; until then its key is the text.
        SetText(restartPercentage, std::to_string(p) + "% COMPLETED");
    }
    if (rf::Settings::HasKey("sessionsCount")) sessionsCount = rf::Settings::GetInt("sessionsCount");
    // In a challenge this text replaces the percentage written above.
    if (isChallenge) {
        const TaskManager* tasks = TaskManager::GetInstance();
        SetText(restartPercentage, "Challenge " + std::to_string((tasks ? tasks->currentId : 0) + 1) + " Failed");
        needOpenChallengePopUp = true;
        needOpenChallenges = true;
    }
    rf::Debug::Log("Report Score: " + std::to_string(score));
    Gravlin::OnGameFinished(static_cast<float>(score));
    if (rf::Settings::GetInt("bestScore", 0) < score && !InBonusRound()) {
        SetText(newRecord, "NEW_RECORD\n" + std::to_string(score));
        Show(rf::Ref<rf::GameObject>(newRecord ? &newRecord->gameObject() : nullptr), true);
        rf::Settings::SetInt("bestScore", score);
        BestScore = score;
    }
    Report(CT::CT_Score, rf::Settings::GetInt("bestScore", 0), true);
    co_await rf::WaitForSeconds{0.5f};
    Show(bgOld, false);
    Show(bgNew, true);
    Show(bestUI, false);
}

void mc::Revive() {
    transform().SetLocalScale(glm::vec3(kNormalScale));
    isActive = true;
    SetFrozen(false);
    // Clears velocity requests left from before the death, so none is applied to the revived ball.
    setUpvelocity = setUpvelocityDown = setBigBounceVelocity = setSmallBounceVelocity = false;
    // Dying on the first layer leaves no layer above to stand the revive layer in for.
    currentPlatformId = std::max(0, currentPlatformId - 1);
    transform().SetPosition(transform().position() + glm::vec3(0.0f, 20.0f, 0.0f));
    if (Base* base = m_Base.Get()) {
        base->Revive(currentPlatformId);
        // Looked up after base->Revive, so it finds the layer as that call left it.
        m_ReviveLayer = PlatformAt(currentPlatformId);
    }
    currentPlatform = nullptr;
    // Without this, EndLevel would ignore the next ending of the revived run.
    m_LevelEnded = false;
}

void mc::SkipLevel() {
    TorvoAdsManager* ads = TorvoAdsManager::Instance();
    if (!ads || !ads->IsVideoReady()) return;
    // The video's answer comes through a callback, so the ball is held by a Ref and checked again
    // before Win.
    rf::Ref<mc> self(this);
    ads->ShowVideo([self](bool success) {
        if (success && self) self->Win(false, false);
    });
}

void mc::OnRestart() {
    // The saved count takes precedence over the one in memory: a stored 4 becomes 5 whatever
    // sessionsCount holds.
    sessionsCount =
        rf::Settings::HasKey("sessionsCount") ? rf::Settings::GetInt("sessionsCount") + 1 : sessionsCount + 1;
    rf::Settings::SetInt("sessionsCount", sessionsCount);
    score = 0;
}
