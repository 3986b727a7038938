#include "game/tower/mc.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Haptics.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/TorvoAdsManager.h"
#include "game/features/challenges/ChallengeManager.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/PoolManager.h"
#include "game/flow/TaskManager.h"
#include "game/screens/FailureView.h"
#include "game/shop/SkinManager.h"
#include "game/tower/Base.h"
#include "game/tower/BonusModeManager.h"
#include "game/tower/GamePlatformView.h"
#include "game/tower/LayerBreak.h"
#include "game/tower/MainCamera.h"
#include "game/tower/SwitchLayerTrigger.h"
#include "sdk/Gravlin.h"

using CT = ChallengeManager::ChallengeType;

namespace {

constexpr float kNormalScale = 1.816f;
constexpr const char* kSplashPool = "Splash";

void Report(CT type, int points, bool replace) {
    if (ChallengeManager* challenges = ChallengeManager::GetInstance()) challenges->ChallengePointsEarned(type, points, replace);
}

void PlaySound(const rf::Ref<rf::AudioSource>& source) {
    if (rf::AudioSource* s = source.Get()) s->Play();
}

// One-shot effects restart from the beginning of their cycle on every call.
void PlayParticles(const rf::Ref<rf::ParticleSystem>& system) {
    if (rf::ParticleSystem* ps = system.Get()) {
        ps->Stop();
        ps->Play();
    }
}

void Show(const rf::Ref<rf::GameObject>& object, bool show) {
    if (rf::GameObject* go = object.Get(); go && go->activeSelf() != show) go->SetActive(show);
}

void ShowParticles(const rf::Ref<rf::ParticleSystem>& system, bool show) {
    if (rf::ParticleSystem* ps = system.Get(); ps && ps->gameObject().activeSelf() != show) ps->gameObject().SetActive(show);
}

void SetText(const rf::Ref<rf::Text>& text, std::string value) {
    if (rf::Text* t = text.Get()) t->SetText(std::move(value));
}

// A pickup's trigger volume sits on a child of the pickup object, which carries its tag too.
rf::GameObject& PickupRoot(rf::GameObject& volume) {
    rf::Transform* parent = volume.transform().parent();
    if (parent && parent->gameObject().CompareTag(volume.tag())) return parent->gameObject();
    return volume;
}

TASK_TYPE CurrentTaskType() {
    TaskManager* tasks = TaskManager::GetInstance();
    return tasks ? tasks->taskType : TASK_TYPE::TASK_NONE;
}

}  // namespace

const std::array<const char*, 13> mc::versionNames = {
    "GAME_END_INTERSTITIAL", "GAME_RV_SKIP_LEVEL",      "GAME_CAMERA_ANGLE",         "GAME_NEW_BACKGROUNDS",
    "GAME_WHEEL_OF_FORTUNE", "GAME_FORCED_AD_NO_ONBOARDING", "GAME_ONBOARDING_AD",   "GAME_FORCED_AD_ONBOARDING",
    "GAME_LOADING",          "GAME_COIN_MULTIPLIER",    "GAME_NEW_UI",               "GAME_HONKLE",
    "GAME_HONKLE_2"};

float mc::GravityY() { return rf::Physics::gravity.y; }

// Set-up ------------------------------------------------------------------------------------

void mc::Awake() {
    const std::string cohort = Gravlin::GetPlayerCohort();
    for (const char* name : versionNames) {
        if (cohort == name) {
            if (auto parsed = ParseGameType(name)) gameId = *parsed;
            break;
        }
    }
    isRotatingAvailable = true;
    isSpotAvailable = true;
    SkinManager* skins = SkinManager::Instance();
    Currency = rf::Settings::GetInt("currency", skins ? skins->m_BaseCoinCount : 0);
    BestScore = rf::Settings::GetInt("bestScore", 0);
    if (!m_PoolManager) m_PoolManager = PoolManager::Instance();
    m_Body = GetComponent<rf::Rigidbody>();
    m_Base = Base::Instance();
    m_GameManager = GameManager::Instance();
    m_Fsm = FSMManager::Instance();
    m_FailureView = FailureView::Instance();
}

void mc::OnFirstEnable() {
    Gravlin::ShowCrossPromo();
    currentObjectLevel = rf::Settings::GetInt("currentObjectLevel");
    Report(CT::CT_Game_Start, 1, false);
    for (size_t i = 0; i < objects.size() && static_cast<int>(i) < currentObjectLevel; ++i) Show(objects[i], true);
    currentPlatform = nullptr;
    // The challenge panel and the task popup reopen with the main UI; the flags are spent
    // here so that they never reopen twice.
    if (needOpenChallenges) needOpenChallenges = false;
    needOpenChallengePopUp = false;
    if (isChallenge) {
        SetText(levelFrom, "");
        SetText(levelTo, "");
    } else {
        SetText(levelFrom, std::to_string(L() + 1));
        SetText(levelTo, std::to_string(L() + 2));
    }
    if (gameId == GameType::GAME_RV_SKIP_LEVEL) {
        m_DeathInARowCount = rf::Settings::HasKey("SkipLevel") ? rf::Settings::GetInt("SkipLevel") : 0;
    }
    if (GameManager* gm = m_GameManager.Get()) m_RestartSub = gm->OnRestart.Add([this] { OnRestart(); });
    if (FailureView* failure = m_FailureView.Get()) m_ReviveSub = failure->OnRevive.Add([this] { Revive(); });
}

// Helpers -----------------------------------------------------------------------------------

int mc::L() const { return Base::currentLevel; }

int mc::LayerCount() const {
    const Base* base = m_Base.Get();
    return base ? static_cast<int>(base->platforms.size()) : 0;
}

rf::GameObject* mc::PlatformAt(int index) const {
    const Base* base = m_Base.Get();
    if (!base || index < 0 || index >= static_cast<int>(base->platforms.size())) return nullptr;
    return base->platforms[static_cast<size_t>(index)].Get();
}

bool mc::IsRewardLevel() const {
    const Base* base = m_Base.Get();
    return base && base->isRewardLevel;
}

bool mc::InBonusRound() const { return BonusModeManager::IsBonusRound; }

bool mc::IsOnFeverMode() const { return m_FeverCount * (L() + 1) < scoreInRow; }

void mc::SetPassPitch() {
    if (rf::AudioSource* s = pass.Get()) s->pitch = static_cast<float>(scoreInRow) * 0.2f / static_cast<float>(L() + 1) + 1.0f;
}

void mc::SpawnPickup(const glm::vec3& position) {
    rf::GameObject* fx = psPickup.Get();
    if (!fx) return;
    // One emitter in world space serves every pass: earlier bursts stay where they were born.
    fx->transform().SetPosition(position);
    fx->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    if (!fx->activeSelf()) fx->SetActive(true);
    if (auto* ps = fx->GetComponent<rf::ParticleSystem>()) {
        ps->Stop();
        ps->Play();
    }
}

void mc::RandomSpin() {
    if (!isRotatingAvailable) return;
    rotDirection = {rf::Random::Range(-1.0f, 1.0f), rf::Random::Range(-1.0f, 1.0f), rf::Random::Range(-1.0f, 1.0f)};
}

void mc::PlaySplashState() {
    if (rf::Animator* a = anim.Get()) a->Play("Base Layer.Splash");
}

void mc::SetFrozen(bool frozen) {
    if (rf::Rigidbody* body = m_Body.Get()) {
        body->isKinematic = frozen;
        body->velocity = glm::vec3(0.0f);
    }
}

void mc::CheckSkinShopStatus(bool _Active) {
    if (rf::Rigidbody* body = m_Body.Get()) body->isKinematic = _Active;
}

// Each frame --------------------------------------------------------------------------------

void mc::Update() {
    if (isGameStarted && !m_StartReported) {
        m_StartReported = true;
        OnLevelStarted.Raise(L());
    }
    const float dt = rf::Time::deltaTime();

    // HUD.
    if (isChallenge) {
        const TaskManager* tasks = TaskManager::GetInstance();
        const TaskDescr* task = tasks ? tasks->CurrentTask() : nullptr;
        const bool hasTarget = task && task->value != 0;
        SetText(scoreText, hasTarget ? std::to_string(score) : "");
        if (!hasTarget) Show(bestUI, false);
    } else {
        SetText(scoreText, std::to_string(score));
    }
    SetText(currencyText, std::to_string(Currency));

    // Spin of the visual.
    if (isActive) {
        if (rf::Animator* a = anim.Get()) a->transform().Rotate(rotDirection * dt * 1000.0f);
    }
    if (isRotatingAvailable) rotDirection = glm::mix(rotDirection, glm::vec3(0.0f), std::clamp(2.0f * dt, 0.0f, 1.0f));

    // Drag grows with depth.
    if (rf::Rigidbody* body = m_Body.Get()) {
        const int n = LayerCount();
        const float t = n > 1 ? static_cast<float>(currentPlatformId) / static_cast<float>(n - 1) : 0.0f;
        body->drag = rf::Mathf::Lerp(startDrag, finalDrag, t);
    }

    PassLayers();
    UpdateGlow();

    if (m_HasPassedFirstPlatform && !IsRewardLevel()) m_CurrentLevelTime += dt;
}

void mc::PassLayers() {
    rf::GameObject* P = PlatformAt(currentPlatformId);
    if (!P) return;
    if (transform().position().y >= P->transform().position().y) return;
    const GamePlatformView* view = P->GetComponent<GamePlatformView>();
    if (!view || !view->IsDestructible) return;

    // Our layer templates hold their ring pieces as direct children, so "the last collider
    // touched is a direct child of P" alone would also be true after bouncing on P and then
    // dropping through its gap. The revive layer is the one this ball asked the tower for.
    // (Read before the break, which takes the pieces off the layer.)
    rf::GameObject* last = currentPlatform.Get();
    const bool reviveLayer = last && last->transform().parent() == &P->transform() && m_ReviveLayer.Get() == P;

    SetPassPitch();
    rf::Haptics::LightImpact();
    PlaySound(pass);
    StartLayerBreak(P);
    m_HasPassedFirstPlatform = true;
    m_CurrentPlatformBounceCount = 0;
    if (reviveLayer) {
        RevivePass(*P, *last);
    } else {
        OrdinaryPass(*P);
    }
    currentPlatform = nullptr;
}

void mc::OrdinaryPass(rf::GameObject& layer) {
    SpawnPickup(layer.transform().position());
    currentPlatformId += 1;
    m_LayersPassed += 1;
    if (!InBonusRound()) StartPlusPopup(scoreInRow);
    if (!InTask()) {
        score += scoreInRow;
        scoreInRow += L() + 1;
        if (scoreInRow > T() && !m_OnFever) {
            m_OnFever = true;
            m_HadStreak = true;
            OnFeverStart.Raise();
        }
    } else {
        switch (CurrentTaskType()) {
            case TASK_TYPE::TASK_HIGH_SCORE:
                score += scoreInRow;
                scoreInRow += L() + 1;
                break;
            case TASK_TYPE::TASK_PERFECTS:
                if (scoreInRow >= 4) score += 1;
                scoreInRow += L() + 1;
                break;
            case TASK_TYPE::TASK_PLATFORMS: scoreInRow += L() + 1; break;
            default: break;
        }
    }
    if (IsOnFeverMode() && !IsRewardLevel()) {
        m_CurrentFeverPlatformPassed += 1;
        Report(CT::CT_FEVER_PLATFORMS, m_CurrentFeverPlatformPassed, true);
    }
}

void mc::RevivePass(rf::GameObject&, rf::GameObject& collider) {
    SpawnPickup(collider.transform().position());
    // The revive layer stands in front of the layer it displaced, already broken.
    currentPlatformId += 2;
    m_LayersPassed += 1;
    if (!InTask()) {
        score += scoreInRow;
        StartPlusPopup(scoreInRow);
        scoreInRow = L() + 1;
        return;
    }
    switch (CurrentTaskType()) {
        case TASK_TYPE::TASK_HIGH_SCORE:
            score += scoreInRow;
            StartPlusPopup(scoreInRow);
            scoreInRow = 1;
            break;
        case TASK_TYPE::TASK_PERFECTS:
            if (scoreInRow >= 4) score += 1;
            StartPlusPopup(scoreInRow);
            scoreInRow = L() + 1;
            break;
        case TASK_TYPE::TASK_PLATFORMS:
            StartPlusPopup(scoreInRow);
            scoreInRow = L() + 1;
            break;
        default: break;
    }
}

void mc::UpdateGlow() {
    // The ball's glow material (GlowOn/GlowOff) belongs to the colour schemes; the glow
    // particles are the ball's own.
    if (isInFever) {
        Show(psFever, true);
    } else if (isInShield) {
        Show(psShield, true);
    } else if (scoreInRow > T() || isInBoost) {
        ShowParticles(psGlow, true);
    } else {
        Show(psShield, false);
        Show(psFever, false);
        ShowParticles(psGlow, false);
    }
    const bool burn = scoreInRow > 2 * L() + 2 || isInBoost;
    ShowParticles(psBurn, burn);
    ShowParticles(psBurn1, burn);
}

void mc::LateUpdate() {
    ApplyVelocityRequest();
    // The depth win: the ball got below the goal without touching it.
    if (Base* base = m_Base.Get()) {
        if (!base->isRewardLevel && !InBonusRound() && transform().position().y < base->finishCoordY && !isLevelFinished) {
            Win(false, false);
        }
    }
}

void mc::ApplyVelocityRequest() {
    glm::vec3 v;
    if (setUpvelocity) {
        setUpvelocity = false;
        v = {0.0f, 60.0f, 0.0f};
    } else if (setSmallBounceVelocity) {
        setSmallBounceVelocity = false;
        v = {0.0f, 25.0f, 0.0f};
    } else if (setBigBounceVelocity) {
        setBigBounceVelocity = false;
        v = {0.0f, 460.0f, 0.0f};
    } else if (setUpvelocityDown) {
        setUpvelocityDown = false;
        v = {0.0f, -60.0f, 0.0f};
    } else {
        return;
    }
    if (rf::Rigidbody* body = m_Body.Get(); body && !body->isKinematic) body->velocity = v;
}

// Contacts ----------------------------------------------------------------------------------

void mc::OnCollisionEnter(const rf::Collision& collision) {
    if (!collision.collider) return;
    rf::GameObject* col = &collision.collider->gameObject();
    const std::string& tag = collision.tag;
    if (tag == "Breakable") {
        PlaySound(splash);
        setBigBounceVelocity = true;
        return;
    }
    if (tag == "sticky") {
        PlaySound(splash);
        setSmallBounceVelocity = true;
        return;
    }
    if (tag == "switch" && collision.gameObject) {
        if (auto* trigger = collision.gameObject->GetComponent<SwitchLayerTrigger>()) trigger->Press();
    }
    if (isInBoost) {
        boostCounter -= 1;
        if (tag == "Finish") {
            if (!isLevelFinished && InBonusRound()) {
                FinishLevel();
                return;
            }
            if (!isLevelFinished) FinishLevel();
        } else {
            BoostHitPlatform(col);
        }
    } else {
        const bool fail = tag == "Fail";
        if (fail && isInShield) {
            BoostHitPlatform(col);
            isInShield = false;
            return;
        }
        if (fail && isInFever) {
            BoostHitPlatform(col);
            return;
        }
        bool bounce = true;
        if (fail && !isLevelFinished) {
            if (scoreInRow > T()) {
                currentPlatform = col;
                scoreInRow = L() + 1;
                ForceDestroy(col, true);
            } else if (InBonusRound()) {
                FinishLevel();
                return;
            } else {
                Fail();
            }
        } else if (tag == "Finish" && !isLevelFinished) {
            if (InBonusRound()) {
                FinishLevel();
                return;
            }
            FinishLevel();
            bounce = false;
        }
        if (bounce) Bounce(col);
    }
    PlayParticles(psSplash);
}

void mc::FinishLevel() {
    if (InBonusRound()) {
        rf::Debug::Log("<color=green>[mc:OnCollisionEnter] BONUS ROUND WINNER #" + std::to_string(currentPlatformId) +
                       "</color>");
        if (BonusModeManager* bonus = BonusModeManager::Instance()) bonus->FinishBonusRound();
        isLevelFinished = true;
        isActive = false;
        EndLevel(Outcome::Win);
        return;
    }
    Win(false, false);
}

void mc::CheckPlatformBounceCount() {
    if (!m_HasPassedFirstPlatform || IsRewardLevel()) return;
    m_CurrentPlatformBounceCount += 1;
    m_MaxPlatformBounceCount = std::max(m_MaxPlatformBounceCount, m_CurrentPlatformBounceCount);
}

void mc::CountRewardCollision() {
    if (IsRewardLevel() && m_HasPassedFirstPlatform) m_HasCollideWithPlatform += 1;
}

void mc::Bounce(rf::GameObject* col) {
    m_Bounces += 1;
    if (col != currentPlatform.Get()) {
        currentPlatform = col;
        Report(CT::CT_BOOST_IN_ROW, 0, true);
        CheckPlatformBounceCount();
        CountRewardCollision();
        if (scoreInRow > T() && m_OnFever) {
            ForceDestroy(col, true);
            OnFeverEnd.Raise();
            m_OnFever = false;
            scoreInRow = L() + 1;
        } else {
            scoreInRow = L() + 1;
            LeaveSplash();
            rf::Haptics::MediumImpact();
            RandomSpin();
            PlaySound(splash);
            setUpvelocity = true;
            PlaySplashState();
            m_CurrentFeverPlatformPassed = 0;
        }
        return;
    }
    // The same collider again. The skin shop's splash preview is the shop's; with none
    // showing there is nothing to hide here.
    Report(CT::CT_BOOST_IN_ROW, 0, true);
    CheckPlatformBounceCount();
    CountRewardCollision();
    OnFeverEnd.Raise();
    m_OnFever = false;
    scoreInRow = L() + 1;
    LeaveSplash();
    rf::Haptics::LightImpact();
    RandomSpin();
    setUpvelocity = true;
    PlaySound(splash);
    PlaySplashState();
    PlaySound(splash);
}

// Power states ------------------------------------------------------------------------------

void mc::Fever() {
    if (isInFever) return;
    isInFever = true;
    m_HadFever = true;
    StartRoutine(FeverRoutine());
}

rf::Routine mc::FeverRoutine() {
    if (Base* base = m_Base.Get()) base->SpawnCoins();
    co_await rf::WaitForSeconds{5.0f};
    if (Base* base = m_Base.Get()) base->CleanUpCoins();
    isInFever = false;
}

void mc::Shield() {
    isInShield = true;
    m_HadShield = true;
    ShowParticles(psBurn, true);
    ShowParticles(psBurn1, true);
}

void mc::Boost() {
    OnFeverStart.Raise();
    m_OnFever = true;
    isInBoost = true;
    m_HadBoost = true;
    StartRoutine(BoostRoutine());
    Report(CT::CT_BOOST_IN_ROW, 1, false);
    m_CurrentPlatformBounceCount = 0;
    m_CurrentFeverPlatformPassed = 0;
}

rf::Routine mc::BoostRoutine() {
    for (int i = 0; i < 5; ++i) {
        scoreInRow += L() + 1;
        ForceDestroy(nullptr, false);
        co_await rf::WaitForSecondsRealtime{0.15f};
    }
    isInBoost = false;
}

void mc::ForceDestroy(rf::GameObject*, bool isBounce) {
    // The goal (the last layer) is never smashed.
    if (currentPlatformId < 0 || currentPlatformId >= LayerCount() - 1) return;
    rf::GameObject* layer = PlatformAt(currentPlatformId);
    if (!layer) return;
    PlayParticles(extraSplash);
    StartPlusPopup(scoreInRow);
    if (!InTask()) {
        score += scoreInRow;
    } else {
        const TASK_TYPE task = CurrentTaskType();
        if (task == TASK_TYPE::TASK_HIGH_SCORE) score += scoreInRow;
        if (task == TASK_TYPE::TASK_PLATFORMS) score += 1;
    }
    SpawnPickup(layer->transform().position());
    if (mcMat) {
        for (rf::Transform* child : layer->transform().children()) {
            if (auto* r = child->gameObject().GetComponent<rf::MeshRenderer>()) r->SetMaterial(mcMat);
        }
    }
    StartLayerBreak(layer);
    rf::Haptics::MediumImpact();
    if (isBounce) {
        PlaySound(splash);
        setUpvelocity = true;
        PlaySplashState();
    } else {
        SetPassPitch();
        PlaySound(pass);
    }
    currentPlatformId += 1;
    m_LayersPassed += 1;
}

void mc::BoostHitPlatform(rf::GameObject* col) {
    OnFeverEnd.Raise();
    m_OnFever = false;
    currentPlatform = col;
    scoreInRow += L() + 1;
    LeaveSplash();
    rf::Haptics::MediumImpact();
    ForceDestroy(col, true);
    RandomSpin();
    if (boostCounter <= 0) {
        setUpvelocity = true;
        PlaySound(splash);
    } else {
        setUpvelocityDown = true;
        PlaySound(pass);
    }
    PlaySplashState();
}

void mc::OnTriggerEnter(rf::Collider& other) {
    rf::GameObject& volume = other.gameObject();
    const std::string& tag = other.tag();
    if (tag == "shield") {
        Shield();
        PickupRoot(volume).SetActive(false);
    } else if (tag == "fever") {
        if (isInFever) return;  // touched while in fever: ignored, and it stays
        Fever();
        PickupRoot(volume).SetActive(false);
    } else if (tag == "Boost") {
        Boost();
    } else if (tag == "Coin") {
        if (isInFever) FeverCoinsCollected += 1;
        rf::Transform& coin = volume.transform();
        if (rf::Transform* fx = coin.GetChild(1)) {
            if (auto* ps = fx->gameObject().GetComponent<rf::ParticleSystem>()) ps->Play();
        }
        if (rf::Transform* look = coin.GetChild(0)) look->gameObject().SetActive(false);
        coinsCollected += 1;
        volume.SetActive(false);
    } else if (tag == "key") {
        // The key counter's view shows the pick; the tower learns it here.
        Base::KeyPicked = true;
        PickupRoot(volume).SetActive(false);
    }
}

void mc::UpdateParameters() {
    const TASK_TYPE task = isChallenge ? CurrentTaskType() : TASK_TYPE::TASK_NONE;
    MainCamera* camera = MainCamera::Instance();
    auto cameraRoll = [camera](float z) {
        if (!camera) return;
        camera->SetEulersX(33.0f);
        camera->SetEulersY(0.0f);
        camera->SetEulersZ(z);
    };
    switch (task) {
        case TASK_TYPE::TASK_GRAVITY_HIGH: rf::Physics::gravity = {0.0f, -210.0f, 0.0f}; break;
        case TASK_TYPE::TASK_GRAVITY_LOW: rf::Physics::gravity = {0.0f, -90.0f, 0.0f}; break;
        case TASK_TYPE::TASK_REVERSE_CONTROLS: direction = -1; break;
        case TASK_TYPE::TASK_REVERSE_CAMERA:
            direction = -1;
            cameraRoll(180.0f);
            break;
        default:
            cameraRoll(0.0f);
            direction = 1;
            rf::Physics::gravity = {0.0f, -140.0f, 0.0f};
            break;
    }
}

// Level outcome -----------------------------------------------------------------------------

mc::LevelSummary mc::Summary(Outcome outcome) const {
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
    if (isLevelFinished && !forceFromBonus) return;
    // The summary names the level that was played, before the index moves on.
    const LevelSummary played = Summary(Outcome::Win);
    isLevelFinished = true;
    Base::currentLevel += 1;
    if (!isChallenge) rf::Settings::SetInt("currentLevel", Base::currentLevel);
    isActive = false;
    SetFrozen(true);
    rf::Settings::SetInt("FailsCount", 0);
    if (FSMManager* fsm = m_Fsm.Get()) fsm->ChangePhase(GamePhase::SUCCESS, forceFromBonus);

    bool taskFailed = false;
    if (isChallenge) {
        TaskManager* tasks = TaskManager::GetInstance();
        const TaskDescr* task = tasks ? tasks->CurrentTask() : nullptr;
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
    Report(CT::CT_Score, rf::Settings::GetInt("bestScore", 0), true);
    scoreInRow = 0;
    if (!taskFailed && !m_LevelEnded) {
        m_LevelEnded = true;
        OnLevelEnded.Raise(played);
    }
}

rf::Routine mc::NextLevelRoutine() {
    Gravlin::OnGameFinished(static_cast<float>(score));
    co_await rf::NextFrame{};
}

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
        m_DeathInARowCount += 1;
        rf::Settings::SetInt("SkipLevel", m_DeathInARowCount);
        // The main UI hides its skip panel here once it exists.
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
    transform().SetLocalScale({2.3f, 1.7f, 2.3f});
    if (restartPercentage) {
        const int last = LayerCount() - 1;
        int p = last > 0 ? static_cast<int>(static_cast<float>(currentPlatformId) * 100.0f / static_cast<float>(last)) : 0;
        // The goal is the last index and a run that fails never stands on it; a revive
        // layer inserted late must not make the bar read complete either.
        p = std::clamp(p, 0, 99);
        // The localization table comes with the screens; until then its key is the text.
        SetText(restartPercentage, std::to_string(p) + "% COMPLETED");
    }
    if (rf::Settings::HasKey("sessionsCount")) sessionsCount = rf::Settings::GetInt("sessionsCount");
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
    setUpvelocity = setUpvelocityDown = setBigBounceVelocity = setSmallBounceVelocity = false;
    // Dying on the first layer leaves no layer above to stand the revive layer in for.
    currentPlatformId = std::max(0, currentPlatformId - 1);
    transform().SetPosition(transform().position() + glm::vec3(0.0f, 20.0f, 0.0f));
    if (Base* base = m_Base.Get()) {
        base->Revive(currentPlatformId);
        m_ReviveLayer = PlatformAt(currentPlatformId);
    }
    currentPlatform = nullptr;
    m_LevelEnded = false;
}

void mc::SkipLevel() {
    TorvoAdsManager* ads = TorvoAdsManager::Instance();
    if (!ads || !ads->IsVideoReady()) return;
    rf::Ref<mc> self(this);
    ads->ShowVideo([self](bool success) {
        if (success && self) self->Win(false, false);
    });
}

void mc::OnRestart() {
    sessionsCount = rf::Settings::HasKey("sessionsCount") ? rf::Settings::GetInt("sessionsCount") + 1 : sessionsCount + 1;
    rf::Settings::SetInt("sessionsCount", sessionsCount);
    score = 0;
}

// Effects and coins -------------------------------------------------------------------------

void mc::StartLayerBreak(rf::GameObject* layer) {
    if (layer) StartRoutine(destroyLayerRoutine(rf::Ref<rf::GameObject>(layer), GravityY()));
}

void mc::StartPlusPopup(int plusScore) { StartRoutine(PlusRoutine(plusScore)); }

rf::Routine mc::PlusRoutine(int plusScore) {
    if (!plusTemplate) co_return;
    rf::Transform* parent = canvas ? &canvas->transform() : nullptr;
    auto make = [parent](const rf::Template& t, glm::vec2 at, const std::string& text) -> rf::Ref<rf::GameObject> {
        rf::GameObject* popup = rf::Instantiate(t, parent);
        if (!popup) return {};
        if (auto* rect = popup->GetComponent<rf::RectTransform>()) rect->anchoredPosition = at;
        if (auto* a = popup->GetComponent<rf::Animator>()) a->Play("Base Layer.plus");
        if (rf::Transform* first = popup->transform().GetChild(0)) {
            if (auto* label = first->gameObject().GetComponent<rf::Text>()) label->SetText(text);
        }
        return rf::Ref<rf::GameObject>(popup);
    };
    rf::Ref<rf::GameObject> plus = make(plusTemplate, {0.0f, 0.0f}, "+" + std::to_string(plusScore));
    rf::Ref<rf::GameObject> award;
    const int l = L();
    if (plusAwesomeTemplate && (scoreInRow == 3 * l + 3 || scoreInRow == 5 * l + 5)) {
        const int pick = rf::Random::Range(0, static_cast<int>(awardMessages.size()));
        award = make(plusAwesomeTemplate, {300.0f, 0.0f}, awardMessages[static_cast<size_t>(pick)]);
    }
    co_await rf::WaitForSeconds{0.95f};
    if (rf::GameObject* go = plus.Get()) rf::Destroy(go);
    if (rf::GameObject* go = award.Get()) rf::Destroy(go);
}

void mc::AddMoney(int money) {
    const long long total = static_cast<long long>(Currency) + money;
    rf::Debug::Log("Currency: " + std::to_string(Currency) + ", money: " + std::to_string(money) +
                   ", total: " + std::to_string(total));
    Currency = static_cast<int>(std::clamp<long long>(total, 0, INT32_MAX));
    rf::Settings::SetInt("currency", Currency);
}

void mc::OnSpinEnd(float _Factor) { AddMoney(static_cast<int>(std::nearbyint(_Factor * 50.0f))); }

void mc::LevelUp() {
    if (currentObjectLevel < 0 || static_cast<size_t>(currentObjectLevel) >= currencyList.size()) {
        if (static_cast<size_t>(std::max(currentObjectLevel, 0)) >= objects.size()) {
            rf::Debug::Log("[mc:LevelUp] every object is unlocked");
        } else {
            rf::Debug::LogError("[mc:LevelUp] no price for object " + std::to_string(currentObjectLevel) +
                                "; give currencyList one price per object");
        }
        return;
    }
    if (Currency < currencyList[static_cast<size_t>(currentObjectLevel)]) return;
    if (static_cast<size_t>(currentObjectLevel) >= objects.size()) {
        rf::Debug::Log("[mc:LevelUp] every object is unlocked");
        return;
    }
    AddMoney(-currencyList[static_cast<size_t>(currentObjectLevel)]);
    SetText(currencyWbText, std::to_string(Currency));
    currentObjectLevel += 1;
    rf::Settings::SetInt("currentObjectLevel", currentObjectLevel);
    for (size_t i = 0; i < objects.size() && static_cast<int>(i) < currentObjectLevel; ++i) Show(objects[i], true);
    if (rf::GameObject* newest = objects[static_cast<size_t>(currentObjectLevel - 1)].Get()) {
        if (auto* a = newest->GetComponent<rf::Animator>()) a->Play("Base Layer.appear");
    }
}

void mc::LeaveSplash() {
    if (!isSpotAvailable) return;
    PoolManager* pool = m_PoolManager.Get();
    if (!pool) return;
    if (previousDecals.size() >= 20) {
        rf::Ref<rf::SpriteRenderer> picture;
        if (rf::GameObject* oldest = previousDecals.front().Get()) picture = oldest->GetComponentInChildren<rf::SpriteRenderer>(true);
        rf::Ref<mc> self(this);
        auto done = [self] {
            mc* ball = self.Get();
            if (!ball || ball->previousDecals.empty()) return;
            if (PoolManager* p = ball->m_PoolManager.Get()) p->FreeInstance(kSplashPool, ball->previousDecals.front().Get());
            ball->previousDecals.erase(ball->previousDecals.begin());
        };
        rf::Tweens::Value(*this, 1.0f, 0.0f, 0.2f, [picture](float a) {
            if (rf::SpriteRenderer* r = picture.Get()) {
                glm::vec4 c = r->color();
                c.a = a;
                r->SetColor(c);
            }
        }).OnComplete(done);
    }
    rf::GameObject* onObject = currentPlatform.Get();
    rf::Transform* on = onObject ? &onObject->transform() : nullptr;
    rf::GameObject* spot = pool->GetInstance(kSplashPool);
    if (!spot) return;
    const glm::vec3 ball = transform().position();
    if (on) spot->transform().SetParent(on, true);
    spot->transform().SetPosition({ball.x, (on ? on->position().y : ball.y) + 1.5f, ball.z});
    spot->transform().SetLocalScale(glm::vec3(0.001f));
    // Lying on the ring, turned at random about its own axis.
    spot->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    spot->transform().Rotate({0.0f, 0.0f, static_cast<float>(rf::Random::Range(-180, 180))});
    if (auto* r = spot->GetComponentInChildren<rf::SpriteRenderer>(true)) {
        glm::vec4 c = r->color();
        c.a = 1.0f;
        r->SetColor(c);
    }
    previousDecals.emplace_back(spot);
}

void mc::RemoveSpots() {
    for (auto& d : previousDecals) Show(d, false);
}

void mc::RemoveDecals() {
    PoolManager* pool = m_PoolManager.Get();
    for (auto& d : previousDecals) {
        if (pool && d) pool->FreeInstance(kSplashPool, d.Get());
    }
    previousDecals.clear();
}

glm::vec4 mc::GetMCMatColor() const { return mcMat ? mcMat->GetColor("_ColorMain") : glm::vec4(1.0f); }

void mc::PlayConfetti() { PlayParticles(extraSplashRecord); }
