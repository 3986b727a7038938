/*
 * Drives the ball from contact to score: it passes, smashes or bounces on tower layers and keeps
 * the streak that decides which of these happens. Awake caches the collaborators that
 * OnFirstEnable and the frame methods use, so it has to run first. Update compares the ball's
 * height with the layer at currentPlatformId, while collisions and triggers change the same
 * streak, flags and index. Contacts don't set the velocity themselves; they raise request flags
 * that LateUpdate turns into one velocity per frame. scoreInRow links everything: passes raise it,
 * ordinary bounces reset it, and its size selects glow, pitch, popups and smashing.
 */
#include "game/tower/mc.h"

#include "game/tower/mcSupport.h"

using namespace mc_detail;

// Awake compares the player's cohort with these names exactly, and the matching one must also be
// accepted by ParseGameType. A cohort that fails either step leaves gameId at GAME_NORMAL. The
// array size is part of the type, so adding a name means changing the 13 here and in the header.
const std::array<const char*, 13> mc::versionNames = {
    "GAME_END_INTERSTITIAL", "GAME_RV_SKIP_LEVEL",           "GAME_CAMERA_ANGLE",  "GAME_NEW_BACKGROUNDS",
    "GAME_WHEEL_OF_FORTUNE", "GAME_FORCED_AD_NO_ONBOARDING", "GAME_ONBOARDING_AD", "GAME_FORCED_AD_ONBOARDING",
    "GAME_LOADING",          "GAME_COIN_MULTIPLIER",         "GAME_NEW_UI",        "GAME_HONKLE",
    "GAME_HONKLE_2"};

float mc::GravityY() {
    return rf::Physics::gravity.y;
}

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
    m_ColorSchemen = colorSchemen::Instance();
    // Unless authored, the ball's material is the one its visual is drawn with.
    if (!mcMat) {
        // The visual's own renderer is preferred and the ball's object is the fallback.
        // ForceDestroy paints smashed layers with this material and skips the painting when none
        // was found.
        rf::MeshRenderer* drawn = anim ? anim->GetComponent<rf::MeshRenderer>() : nullptr;
        if (!drawn) drawn = GetComponent<rf::MeshRenderer>();
        if (drawn) mcMat = drawn->sharedMaterial();
    }
}

void mc::OnFirstEnable() {
    Gravlin::ShowCrossPromo();
    if (!rf::Settings::HasKey("currentLevel")) {
        if (UI* ui = UI::Instance()) ui->isNewCative = true;
    }
    currentObjectLevel = rf::Settings::GetInt("currentObjectLevel");
    Report(CT::CT_Game_Start, 1, false);
    // Shows the objects unlocked so far: with currentObjectLevel 3, indices 0 to 2. The size test
    // keeps a saved level larger than the list from reading past its end.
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
        // The level index is 0-based while the labels count from 1, so index 4 shows 5 and 6.
        SetText(levelFrom, std::to_string(L() + 1));
        SetText(levelTo, std::to_string(L() + 2));
    }
    // Only this variant restores the count of deaths in a row from the settings; in the others it
    // keeps its initial value.
    if (gameId == GameType::GAME_RV_SKIP_LEVEL) {
        m_DeathInARowCount = rf::Settings::HasKey("SkipLevel") ? rf::Settings::GetInt("SkipLevel") : 0;
    }
    if (GameManager* gm = m_GameManager.Get()) m_RestartSub = gm->OnRestart.Add([this] { OnRestart(); });
    if (FailureView* failure = m_FailureView.Get()) m_ReviveSub = failure->OnRevive.Add([this] { Revive(); });
}

// Helpers -----------------------------------------------------------------------------------

int mc::L() const {
    return Base::currentLevel;
}

// Gives 0 when there is no tower, which makes the drag calculation use its start value and
// ForceDestroy return at once.
int mc::LayerCount() const {
    const Base* base = m_Base.Get();
    return base ? static_cast<int>(base->platforms.size()) : 0;
}

// Returns null for a missing tower as well as for an index outside it. Callers rely on this, since
// currentPlatformId can move past the last layer.
rf::GameObject* mc::PlatformAt(int index) const {
    const Base* base = m_Base.Get();
    if (!base || index < 0 || index >= static_cast<int>(base->platforms.size())) return nullptr;
    return base->platforms[static_cast<size_t>(index)].Get();
}

bool mc::IsRewardLevel() const {
    const Base* base = m_Base.Get();
    return base && base->isRewardLevel;
}

bool mc::InBonusRound() const {
    return BonusModeManager::IsBonusRound;
}

// Scales the threshold with the level because each pass adds level index + 1 to the streak. With
// m_FeverCount 3 at index 1, the streak must exceed 6. That equals T(), but m_FeverCount is
// authored, so the two thresholds can differ.
bool mc::IsOnFeverMode() const {
    return m_FeverCount * (L() + 1) < scoreInRow;
}

// Dividing by level index + 1 cancels the larger streak steps of later levels, so the pitch climbs
// by 0.2 per pass on any level. At index 1 a streak of 4 gives 4 * 0.2 / 2 + 1 = 1.4.
void mc::SetPassPitch() {
    if (rf::AudioSource* s = pass.Get())
        s->pitch = static_cast<float>(scoreInRow) * 0.2f / static_cast<float>(L() + 1) + 1.0f;
}

void mc::SpawnPickup(const glm::vec3& position) {
    rf::GameObject* fx = psPickup.Get();
    if (!fx) return;
    // One emitter in world space serves every pass: earlier bursts stay where they were born.
    fx->transform().SetPosition(position);
    fx->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    if (!fx->activeSelf()) fx->SetActive(true);
    if (auto* ps = fx->GetComponent<rf::ParticleSystem>()) {
        // Stopping first restarts the emitter when passes follow each other while it is still
        // playing.
        ps->Stop();
        ps->Play();
    }
}

// Picks a new spin for the visual that Update then slows down. With rotation unavailable, the
// current spin is kept unchanged, because Update's slowing depends on the same flag.
void mc::RandomSpin() {
    if (!isRotatingAvailable) return;
    rotDirection = {rf::Random::Range(-1.0f, 1.0f), rf::Random::Range(-1.0f, 1.0f), rf::Random::Range(-1.0f, 1.0f)};
}

void mc::SwitchSplashColourForSkin() {
    const SkinManager* skins = SkinManager::Instance();
    if (colorSchemen* colours = m_ColorSchemen.Get(); colours && skins && skins->currentSkin == 10)
        colours->SwitchSpotColor();
}

void mc::PlaySplashState() {
    if (rf::Animator* a = anim.Get()) a->Play("Base Layer.Splash");
}

// Clears the velocity in both directions, so a ball that is released starts from rest instead of
// resuming its old fall. CheckSkinShopStatus differs in that it leaves the velocity alone.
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
    // m_StartReported limits the event to once for this ball, however long isGameStarted stays
    // set.
    if (isGameStarted && !m_StartReported) {
        m_StartReported = true;
        OnLevelStarted.Raise(L());
    }
    const float dt = rf::Time::deltaTime();

    // HUD.
    if (isChallenge) {
        const TaskManager* tasks = TaskManager::GetInstance();
        const TaskDescr* task = tasks ? tasks->CurrentTask() : nullptr;
        // A task with a value of 0 counts as having no target, so its score stays blank and the
        // best score display is hidden.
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
    // Eases the spin towards zero after this frame's rotation. With dt 0.02 the factor is 0.04, so
    // 96% of the spin remains. The clamp stops a frame longer than half a second from overshooting
    // zero and reversing the spin.
    if (isRotatingAvailable) rotDirection = glm::mix(rotDirection, glm::vec3(0.0f), std::clamp(2.0f * dt, 0.0f, 1.0f));

    // Drag grows with depth.
    if (rf::Rigidbody* body = m_Body.Get()) {
        const int n = LayerCount();
        // The depth fraction runs from 0 at the first layer to 1 at the last: index 5 of 11 layers
        // gives 0.5. The n > 1 test avoids dividing by zero in a tower with a single layer.
        const float t = n > 1 ? static_cast<float>(currentPlatformId) / static_cast<float>(n - 1) : 0.0f;
        body->drag = rf::Mathf::Lerp(startDrag, finalDrag, t);
    }

    PassLayers();
    UpdateGlow();

    // Time starts counting after the first layer is passed, so waiting at the top of the tower
    // doesn't add to it.
    if (m_HasPassedFirstPlatform && !IsRewardLevel()) m_CurrentLevelTime += dt;
}

// Detects a pass by height instead of by contact: once the ball is below the next layer's
// position, that layer breaks. At most one layer is handled per call, so a ball that fell past two
// in one frame catches up in the next.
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

    // The pitch has to be set before the sound plays, and both come before the pass changes
    // scoreInRow, so the sound matches the points being awarded.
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
    // Forgetting the collider makes the next contact count as a new one in Bounce.
    currentPlatform = nullptr;
}

// Awards the current streak first and raises it afterwards, so the popup and the score show the
// same number. At level index 0 with a streak of 1, three passes give 1, 2 and 3 points; the
// streak is then 4, above T() = 3, and the fever streak starts. During a task that event isn't
// raised here, and the task type decides what counts.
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
                // The limit of 4 is fixed and tested before the streak grows. After a bounce at
                // level index 0 (streak 1) the fourth pass in a row is the first to count; at
                // index 1 (streak 2) it is the second.
                if (scoreInRow >= 4) score += 1;
                scoreInRow += L() + 1;
                break;
            case TASK_TYPE::TASK_PLATFORMS:
                scoreInRow += L() + 1;
                break;
            default:
                break;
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
        default:
            break;
    }
}

// Runs every frame and shows one power effect by priority: fever, then shield, then the streak
// glow.
void mc::UpdateGlow() {
    colorSchemen* colours = m_ColorSchemen.Get();
    if (isInFever) {
        Show(psFever, true);
    } else if (isInShield) {
        Show(psShield, true);
    } else if (scoreInRow > T() || isInBoost) {
        if (colours) colours->GlowOn();
        ShowParticles(psGlow, true);
    } else {
        if (colours) colours->GlowOff();
        Show(psShield, false);
        Show(psFever, false);
        ShowParticles(psGlow, false);
    }
    // Burning starts earlier than the glow: at level index 0 it needs a streak above 2, while the
    // glow needs one above 3.
    const bool burn = scoreInRow > 2 * L() + 2 || isInBoost;
    ShowParticles(psBurn, burn);
    ShowParticles(psBurn1, burn);
}

// The velocity request comes before the depth test, and isLevelFinished keeps a level that already
// ended by contact from being won again here.
void mc::LateUpdate() {
    ApplyVelocityRequest();
    // The depth win: the ball got below the goal without touching it.
    if (Base* base = m_Base.Get()) {
        if (!base->isRewardLevel && !InBonusRound() && transform().position().y < base->finishCoordY &&
            !isLevelFinished) {
            Win(false, false);
        }
    }
}

// Serves the first flag set in this order and clears only that one, so another request waits for
// the next frame. A request made while the body is kinematic is cleared without effect; it isn't
// kept for later.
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
    // Breakable and sticky surfaces only throw the ball. Returning here leaves the streak, the
    // last collider and the bounce counters as they were.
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
        // Each contact that reaches this point during a boost uses up one count, the goal
        // included. BoostHitPlatform reads the reduced value, so the decrement has to come first.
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
        // The shield is tested before fever, so a ball with both spends the shield first. The
        // shield ends with this one hit, while fever keeps smashing until its time runs out.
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
            // A strong enough streak smashes a failing piece instead of ending the level. The
            // streak is reset before ForceDestroy, so this smash is worth only level index + 1
            // points. Storing the collider first sends the later Bounce call into its
            // same-collider branch, which doesn't smash a second layer.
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

// A bonus round ends here without going through Win, so this branch sets the finished and inactive
// flags itself before reporting the outcome.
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

// Counts contacts since the last pass, because PassLayers sets the current count to zero; the
// maximum is therefore the most contacts made between two passes. Contacts before the first pass
// don't count.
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
    // A different collider can trigger the streak's smash, while touching the same one again
    // always ends in a plain bounce.
    if (col != currentPlatform.Get()) {
        currentPlatform = col;
        Report(CT::CT_BOOST_IN_ROW, 0, true);
        CheckPlatformBounceCount();
        CountRewardCollision();
        if (scoreInRow > T() && m_OnFever) {
            // The smash comes before the streak is reset, so it is awarded at the full streak
            // value. ForceDestroy also requests the upward throw, which is why this branch
            // doesn't.
            ForceDestroy(col, true);
            OnFeverEnd.Raise();
            m_OnFever = false;
            scoreInRow = L() + 1;
        } else {
            scoreInRow = L() + 1;
            LeaveSplash();
            SwitchSplashColourForSkin();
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
    // Raised here even when no fever streak was running, so listeners must accept an end without a
    // matching start.
    OnFeverEnd.Raise();
    m_OnFever = false;
    scoreInRow = L() + 1;
    LeaveSplash();
    rf::Haptics::LightImpact();
    SwitchSplashColourForSkin();
    RandomSpin();
    setUpvelocity = true;
    PlaySound(splash);
    PlaySplashState();
    PlaySound(splash);
}

// Power states ------------------------------------------------------------------------------

void mc::Fever() {
    // Ignoring a second call keeps a single routine running; otherwise the first to finish would
    // end the later fever early and remove its coins.
    if (isInFever) return;
    isInFever = true;
    m_HadFever = true;
    StartRoutine(FeverRoutine());
}

rf::Routine mc::FeverRoutine() {
    if (Base* base = m_Base.Get()) base->SpawnCoins();
    co_await rf::WaitForSeconds{5.0f};
    // The tower is looked up again after the wait, since the reference may have become empty in
    // those five seconds.
    if (Base* base = m_Base.Get()) base->CleanUpCoins();
    isInFever = false;
}

void mc::Shield() {
    isInShield = true;
    m_HadShield = true;
    ShowParticles(psBurn, true);
    ShowParticles(psBurn1, true);
}

// Sets the flags before starting the routine, so contacts made during it take the boost path in
// OnCollisionEnter.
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

// Smashes up to five layers, 0.15 seconds apart, and raises the streak before each. At level index
// 0 with a streak of 1, the smashes score 2, 3, 4, 5 and 6. The streak isn't reset at the end, so
// the next ordinary bounce can smash one more layer if no boost contact has cleared m_OnFever.
rf::Routine mc::BoostRoutine() {
    for (int i = 0; i < 5; ++i) {
        scoreInRow += L() + 1;
        ForceDestroy(nullptr, false);
        co_await rf::WaitForSecondsRealtime{0.15f};
    }
    isInBoost = false;
}

// Acts on the layer at currentPlatformId and not on the object passed in, so callers need not find
// the layer that owns a collider. A smash advances the index itself, which keeps PassLayers from
// counting the same layer again.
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
        // The pieces must be painted before the break starts, because breaking takes them off the
        // layer and this loop would no longer find them.
        for (rf::Transform* child : layer->transform().children()) {
            if (auto* r = child->gameObject().GetComponent<rf::MeshRenderer>()) r->SetMaterial(mcMat);
        }
    }
    StartLayerBreak(layer);
    if (rf::AudioSource* s = smash.Get()) s->PlayOneShot(s->clip);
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

// Smashes a layer on contact and serves boost, shield and fever alike. Unlike a normal bounce it
// raises the streak, and does so before ForceDestroy so that the smash earns the higher value.
void mc::BoostHitPlatform(rf::GameObject* col) {
    OnFeverEnd.Raise();
    m_OnFever = false;
    currentPlatform = col;
    scoreInRow += L() + 1;
    LeaveSplash();
    rf::Haptics::MediumImpact();
    ForceDestroy(col, true);
    SwitchSplashColourForSkin();
    RandomSpin();
    // With boostCounter at 3, the first two boost contacts leave 2 and 1 and request a downward
    // throw; the third leaves 0 and requests an upward one. Shield and fever hits read the counter
    // without lowering it.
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
        // A coin taken during fever raises both counters, so FeverCoinsCollected is a part of
        // coinsCollected and not an addition to it. Currency isn't changed here.
        if (isInFever) FeverCoinsCollected += 1;
        rf::Transform& coin = volume.transform();
        if (rf::Transform* fx = coin.GetChild(1)) {
            if (auto* ps = fx->gameObject().GetComponent<rf::ParticleSystem>()) ps->Play();
        }
        if (rf::Transform* look = coin.GetChild(0)) look->gameObject().SetActive(false);
        coinsCollected += 1;
        if (rf::AudioSource* c = this->coin.Get()) c->PlayOneShot(c->clip);
        volume.SetActive(false);
    } else if (tag == "key") {
        // The key counter's view shows the pick; the tower learns it here.
        Base::KeyPicked = true;
        PickupRoot(volume).SetActive(false);
    }
}

// Each task changes only its own settings and leaves the rest alone; the default case restores
// gravity, direction and camera together. Gravity is a global value, so without that reset a
// task's setting would carry over into normal play.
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
        case TASK_TYPE::TASK_GRAVITY_HIGH:
            rf::Physics::gravity = {0.0f, -210.0f, 0.0f};
            break;
        case TASK_TYPE::TASK_GRAVITY_LOW:
            rf::Physics::gravity = {0.0f, -90.0f, 0.0f};
            break;
        case TASK_TYPE::TASK_REVERSE_CONTROLS:
            direction = -1;
            break;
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
