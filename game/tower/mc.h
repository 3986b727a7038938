#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/flow/GameType.h"
#include "game/flow/SingletonMB.h"

namespace rf {
class Animator;
class AudioSource;
class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace rf
class Base;
class colorSchemen;
class FailureView;
class FSMManager;
class GameManager;
class PoolManager;

// The ball. It falls under gravity and is thrown back up whenever it touches a layer; it
// never moves sideways (the player turns the tower under it). It scores the layers it
// passes, builds the streak that smashes layers, runs the fever, shield and boost states,
// ends the level (win, fail with its death, revive, skip) and leaves the effects of its
// play: breaking layers, "+N" popups and paint splashes. It also keeps the player's coins.
//
// Per frame: Update (HUD, spin, drag, passing, glow, level time), then LateUpdate applies
// one velocity request and checks the depth win; contacts and triggers arrive from the
// physics steps that follow.
class mc : public SingletonMB<mc> {
public:
    // Static state --------------------------------------------------------------------------
    // The run's score, shown in the HUD; zeroed by every restart.
    static inline int score = 0;
    // Carried across a reload: reopen the challenge panel (and the task's popup).
    static inline bool needOpenChallenges = false;
    static inline bool needOpenChallengePopUp = false;

    // How a level ended, for the bot and the run's report.
    enum class Outcome { Win, Fail };
    // What one level was like, handed out when it ends.
    struct LevelSummary {
        int index = 0;     // the level index played (0-based)
        std::string kind;  // the tower's kind ("normal", "reward", ...)
        Outcome outcome = Outcome::Fail;
        int score = 0;                                      // the run's score at the end
        int layersPassed = 0;                               // layers passed or smashed
        int bounces = 0;                                    // bounces on layers
        bool streak = false;                                // a streak reached the smashing threshold
        bool fever = false, shield = false, boost = false;  // power states entered
    };
    // Raised with the level index in the first frame after Play, and with the summary when
    // the level is won or failed (a revived level can end again). Static, so a listener
    // (the runner, the bot) outlives reloads. The summary lives for the call only: copy it.
    static inline rf::Event<int> OnLevelStarted;
    static inline rf::Event<const LevelSummary&> OnLevelEnded;

    // Events ------------------------------------------------------------------------------
    // The fever streak began / ended.
    rf::Event<> OnFeverStart;
    rf::Event<> OnFeverEnd;

    // State: what the tower, the screens and the bot read and set ----------------------------
    // The object of the collider last touched (none after each pass).
    rf::Ref<rf::GameObject> currentPlatform;
    // Index into the tower's `platforms` of the next layer to pass.
    int currentPlatformId = 0;
    // Points the next passed layer is worth; grows while the ball falls without bouncing.
    int scoreInRow = 1;
    // The ball plays (false after death and win).
    bool isActive = true;
    // Set when the player presses Play; unlocks the tower's drag input.
    bool isGameStarted = false;
    bool isInFever = false, isInShield = false, isInBoost = false;
    // The fever streak event was raised and not yet ended.
    bool m_OnFever = false;
    // Authored: boost contacts that pass downwards before boost hits bounce up again.
    int boostCounter = 3;
    // Angular velocity of the visual, in units of 1000 degrees per second.
    glm::vec3 rotDirection{0.0f};
    // +1, or −1 when a level task reverses the controls; multiplies every rotation step.
    int direction = 1;
    GameType gameId = GameType::GAME_NORMAL;
    static const std::array<const char*, 13> versionNames;

    // Coins, loaded from "currency" (a new player gets the skin catalogue's starting coins).
    int Currency = 0;
    // Best score, loaded from "bestScore".
    int BestScore = 0;
    int FeverCoinsCollected = 0, coinsCollected = 0;
    // A level task is being played.
    bool isChallenge = false;
    bool isRotatingAvailable = true, isSpotAvailable = true;
    // Development switches; `isImmortal` makes fails do nothing.
    bool isScoreIncrementAvailable = false, isRewardMessageAvailable = false, isImmortal = false;
    bool isLevelFinished = false;

    // Challenge counters.
    bool m_HasPassedFirstPlatform = false;
    int m_CurrentPlatformBounceCount = 0, m_MaxPlatformBounceCount = 0;
    // Layer contacts after the first pass on a reward level.
    int m_HasCollideWithPlatform = 0;
    float m_CurrentLevelTime = 0.0f;
    int m_CurrentFeverPlatformPassed = 0;
    // Authored: streak multiple at which the ball counts as in fever for the challenges.
    int m_FeverCount = 3;
    // Authored: body drag at the top and at the bottom of the tower.
    float startDrag = 0.0f, finalDrag = 0.0f;

    // Velocity requests, applied after the frame's updates, one per frame.
    bool setUpvelocity = false, setUpvelocityDown = false, setBigBounceVelocity = false, setSmallBounceVelocity = false;

    // Level outcome fields.
    int m_DeathInARowCount = 0;
    // Authored: deaths in a row after which the skip offer shows.
    int m_SkipDeathCount = 2;
    // Authored start value of the restart count.
    int sessionsCount = 0;

    // Authored objects (any may be missing; its step is then skipped) ----------------------
    rf::Ref<rf::ParticleSystem> psSplash, psGlow;
    rf::Ref<rf::GameObject> psShield, psFever, psPickup;
    rf::Ref<rf::ParticleSystem> extraSplash, extraSplashDeath, extraSplashRecord, psBurn, psBurn1;
    rf::Ref<rf::AudioSource> pass, splash, death;
    // Our additions: a layer smashed, a coin picked up.
    rf::Ref<rf::AudioSource> smash, coin;
    // Animator of the visual; its object is the visual that spins.
    rf::Ref<rf::Animator> anim;
    rf::Ref<rf::GameObject> bestUI, bgOld, bgNew;
    // The ball's material ("_ColorMain" is its main colour).
    rf::MaterialPtr mcMat;
    rf::Ref<rf::Text> scoreText, currencyText, bonusScoreText, levelFrom, levelTo, restartPercentage, newRecord,
        levelText;
    // Popups: the "+N" and the award word; each has an animator and a text as first child.
    rf::Template plusTemplate, plusAwesomeTemplate;
    rf::Ref<rf::GameObject> canvas;
    std::array<std::string, 4> awardMessages{"NICE!", "PERFECT!", "GODLIKE!", "WOW!"};
    // Paint splashes, in the order placed.
    std::vector<rf::Ref<rf::GameObject>> previousDecals;
    rf::Ref<PoolManager> m_PoolManager;
    // Decorative objects, unlocked in order, and their prices.
    std::vector<rf::Ref<rf::GameObject>> objects;
    std::vector<int> currencyList;
    int currentObjectLevel = 0;
    rf::Ref<rf::Text> currencyWbText;

    // Vertical gravity of the world the ball falls in.
    static float GravityY();

    // Operations ----------------------------------------------------------------------------
    // The level task's gravity, controls and camera (normal play: the defaults).
    void UpdateParameters();
    // Power states (pickups and development keys).
    void Fever();
    void Shield();
    void Boost();
    // Smashes the next layer (never the goal); with `isBounce` the ball bounces off it.
    void ForceDestroy(rf::GameObject* platform, bool isBounce);
    // The rigid body is frozen while the skin shop is open.
    void CheckSkinShopStatus(bool _Active);
    // m_FeverCount × (level index + 1) < scoreInRow.
    bool IsOnFeverMode() const;

    // Level outcome.
    void Win(bool _Skipped, bool forceFromBonus);
    void Fail();
    // Back above the layer it died on, playing again.
    void Revive();
    // A rewarded video, when one is ready, wins the level.
    void SkipLevel();
    bool HasDiedOftenOnLevel() const { return m_DeathInARowCount >= m_SkipDeathCount; }
    // The session controller's restart: counts the session, zeroes the score.
    void OnRestart();

    // Effects and coins.
    // Starts the layer's falling-apart on the ball.
    void StartLayerBreak(rf::GameObject* layer);
    // Shows "+N" (and an award word on the streak's milestones) for 0.95 seconds.
    void StartPlusPopup(int plusScore);
    // Adds (or with a negative amount, takes) coins; never below 0; saved at once.
    void AddMoney(int money);
    // Spin machine's end: the factor × 50 coins.
    void OnSpinEnd(float _Factor);
    // Buys the next decorative object when the coins suffice.
    void LevelUp();
    // Fades the oldest of 20 splashes, then leaves a new one on the collider last touched.
    void LeaveSplash();
    // Hides every splash.
    void RemoveSpots();
    // Returns every splash to the pool "Splash" and forgets them.
    void RemoveDecals();
    // Before a reload: the splashes go back to their pool.
    void ResetManager() override { RemoveDecals(); }
    glm::vec4 GetMCMatColor() const;
    rf::MaterialPtr GetMCMaterial() const { return mcMat; }
    void PlayConfetti();

    // Read-only view of the level for the bot and the report --------------------------------
    int layersPassed() const { return m_LayersPassed; }
    int bounces() const { return m_Bounces; }
    bool hadStreak() const { return m_HadStreak; }
    bool hadFever() const { return m_HadFever; }
    bool hadShield() const { return m_HadShield; }
    bool hadBoost() const { return m_HadBoost; }
    // The level's summary so far (outcome as given).
    LevelSummary Summary(Outcome outcome) const;

    // Physics events.
    void OnCollisionEnter(const rf::Collision& collision) override;
    void OnTriggerEnter(rf::Collider& other) override;

protected:
    // Variant, coins, best score and collaborators.
    void Awake() override;
    // Cross promotion, first-launch flag, objects, labels, death counter, subscriptions.
    void OnFirstEnable() override;
    // HUD, spin, drag, passing layers, glow and burn, level time.
    void Update() override;
    // One velocity request, then the depth win.
    void LateUpdate() override;

private:
    int L() const;
    int T() const { return 3 * L() + 3; }
    int LayerCount() const;
    rf::GameObject* PlatformAt(int index) const;
    bool IsRewardLevel() const;
    bool InBonusRound() const;
    bool InTask() const { return isChallenge; }
    void PassLayers();
    void UpdateGlow();
    void OrdinaryPass(rf::GameObject& layer);
    void RevivePass(rf::GameObject& layer, rf::GameObject& collider);
    void FinishLevel();
    void BoostHitPlatform(rf::GameObject* collider);
    void Bounce(rf::GameObject* collider);
    void CheckPlatformBounceCount();
    void CountRewardCollision();
    void RandomSpin();
    void PlaySplashState();
    // With skin 10 every bounce paints in another of the scheme's colours.
    void SwitchSplashColourForSkin();
    void SpawnPickup(const glm::vec3& position);
    void SetPassPitch();
    void ApplyVelocityRequest();
    void SetFrozen(bool frozen);
    void EndLevel(Outcome outcome);
    rf::Routine FeverRoutine();
    rf::Routine BoostRoutine();
    rf::Routine DeathRoutine();
    rf::Routine NextLevelRoutine();
    rf::Routine TaskLevelRoutine();
    rf::Routine PlusRoutine(int plusScore);

    rf::Ref<rf::Rigidbody> m_Body;
    rf::Ref<Base> m_Base;
    rf::Ref<GameManager> m_GameManager;
    rf::Ref<FSMManager> m_Fsm;
    rf::Ref<FailureView> m_FailureView;
    rf::Ref<colorSchemen> m_ColorSchemen;
    rf::Subscription m_RestartSub, m_ReviveSub;
    // The revive layer this ball asked the tower for (see PassLayers).
    rf::Ref<rf::GameObject> m_ReviveLayer;

    int m_LayersPassed = 0, m_Bounces = 0;
    bool m_HadStreak = false, m_HadFever = false, m_HadShield = false, m_HadBoost = false;
    bool m_LevelEnded = false;
    bool m_StartReported = false;
};
