#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/flow/BaseSceneManager.h"
#include "game/tower/GamePlatformItemType.h"

// The tower controller. It decides what tower the level gets (normal, reward, bonus round
// or level task), stacks its layers downwards from the start layer, turns the tower under
// the player's drag, and serves the ball and the screens with the tower-side operations.
//
// Layout is random on every build (the engine's Random); structure follows the level index.
class Base : public BaseSceneManager<Base> {
public:
    enum class BonusType { Rainbow = 0, Trampolin = 1 };
    // Which pool a built layer counts for (bonus-round layers have their own).
    enum class Pool { Begin, Easy, Mid, Hard, Finish, Bonus };
    // What was placed for one layer of a normal level, in build order.
    struct LayerRecord {
        Pool pool;
        std::string templateName;
        float y;            // where the layer went
        float angle;        // its yaw, degrees
        float angleStep;    // the turn drawn for this layer (before or after placing it)
        std::string pickup;  // "boost", "shield", "fever", "key" or ""
    };

    // Static state: survives scene reloads while the app runs ------------------------------
    // 0-based index of the level being played, loaded from "currentLevel" on creation.
    static inline int currentLevel = 0;
    // Levels to wait before the next chest key may be placed; a key is placed only at 0.
    static inline int NextKeyIn = 0;
    // The ball picked this level's key; cleared when the tower starts.
    static inline bool KeyPicked = false;

    // Authored (the scene builder fills these) ----------------------------------------------
    // Element 0 is the start layer; every built layer is appended; indexes stay stable.
    std::vector<rf::Ref<rf::GameObject>> platforms;
    std::vector<rf::Template> begin, easy, mid, hard;
    std::vector<rf::Template> beginAddnew, easyAddnew, midAddnew, hardAddnew;
    std::vector<rf::Template> easyAddFl, midAddFl, hardAddFl;
    // Layer counts per pool in thirds, indexed by min(level index, 90); 91 entries each.
    std::vector<int> beginCount, easyCount, midCount, hardCount;
    std::vector<rf::Template> switchTypePlatforms;
    rf::Template rotatorTypePlatform, stickyTypePlatform, boxerTypePlatform;
    rf::Template boost, shield, fever, key;
    rf::Template reviveBlock;
    rf::Template finish;
    rf::Ref<rf::GameObject> bonusRainbowPlatformStart;
    rf::Template bonusRainbowPlatform;
    rf::Ref<rf::GameObject> bonusTrampolinPlatformStart;
    rf::Template bonusTrampolinPlatform, bonusTrampolinPlatformBreakable;
    rf::Ref<rf::GameObject> mainBranch;
    std::vector<rf::Template> levelTowers;
    rf::Ref<rf::GameObject> newRecordMarker;
    rf::Ref<rf::GameObject> pdEffectsContainer;
    rf::Ref<rf::Text> levelSelectorInputField;

    // Working fields ------------------------------------------------------------------------
    // The y of the next layer; starts at its authored value.
    float currentYOffset = 0.0f;
    float constructAngle = 0.0f;
    bool isMidAvailable = true;
    bool isHardAvailable = true;
    bool isRewardLevel = false;
    float finishCoordY = 0.0f;
    std::vector<rf::Ref<rf::GameObject>> feverPlatforms;
    int bonusCoinCounter = 0;

    // Rotation input (authored values first) ------------------------------------------------
    // Fraction of the screen width a frame's movement must exceed to count for inertia.
    float minSwipeDistX = 0.005f;
    float minSwipeDistY = 0.005f;
    // Degrees per full screen width of drag.
    float rotateSpeed = 360.0f;
    // The largest horizontal movement in pixels counted in one frame.
    float maxRotSpeed = 200.0f;
    float currentAngle = 0.0f;
    float currentAngleSpeed = 0.0f;
    float currentAngleRotLocal = 0.0f;
    glm::vec2 startPos{0.0f};
    std::vector<float> speedHistory;

    // Operations ------------------------------------------------------------------------------
    // Builds a normal level from the four pools.
    void CreateLevel();
    // Builds a reward level of `length` start-layer copies.
    void CreateRewardLevel(int length);
    // Builds a bonus-round tower of `length` layers.
    void CreateBonusLevel(int length, BonusType type);
    // Builds the authored tower of level task `levelId` (played as level index 0).
    void CreateLevel(int levelId);
    // Places one layer at the current offset and angle, listening to its items.
    rf::GameObject* GeneratePlatform(const rf::Template& platformTemplate);
    // Turns the tower back to 0 and inserts a safe layer at `index`.
    void Revive(int index);
    // Stores the fail position for the new-record marker.
    void SetNewRecord(int platformIndex);
    // Shows the marker at the last fail position when it was on this level.
    void TryActivateNewRecord();
    // Fever: places a coin layer above each layer, one per frame.
    void SpawnCoins();
    void CleanUpCoins();
    // A built layer's item was touched.
    void OnPlatformItemHitted(GamePlatformItemType type);
    int BonusCoinCollected() const { return bonusCoinCounter; }
    void ResetBonusCoins() { bonusCoinCounter = 0; }
    // Shows one random confetti effect.
    void PlayRandomConfetti();
    // Development level selector: plays the typed 1-based level.
    void GoToLevel();
    // One frame of the drag input.
    void UpdateInput();

    // Tower colours (authored; BaseTowerColors.cpp) ----------------------------------------------
    // The tower's colours fade with the ball's depth; off unless set.
    bool isTowerRecoloringAvailable = false;
    // The ball's height where the fade starts, and the depth over which it runs.
    float startCoordY = 0.0f;
    float levelLength = 1.0f;
    rf::MaterialPtr towerMaterial;
    glm::vec4 baseTowerColorMain{1.0f}, baseTowerColorMid{1.0f}, baseTowerColorSpec{1.0f};
    glm::vec4 targetTowerColorMain{1.0f}, targetTowerColorMid{1.0f}, targetTowerColorSpec{1.0f};
    // Sets the tower material's three colours for a ball at `ballY`: the target colours at
    // startCoordY, the base colours levelLength below it (the progress is kept within 0..1).
    void UpdateTowerColors(float ballY);
    // "_SpecColor" of the first layer's shared material (white when it has none).
    glm::vec4 GetPlatformSpecularColor() const;

    // What the last build made: "normal", "reward", "bonusRainbow", "bonusTrampolin", "task".
    const std::string& levelKind() const { return m_LevelKind; }
    // Layers per pool of the last normal build (begin, easy, mid, hard).
    const std::array<int, 4>& poolCounts() const { return m_PoolCounts; }
    // The normal build's layers in order, the goal last.
    const std::vector<LayerRecord>& buildLog() const { return m_BuildLog; }

protected:
    // Loads the level index, decides the reward kind and merges the pools.
    void Awake() override;
    // Builds the tower the level calls for.
    void OnFirstEnable() override;
    // Development keys, the drag and the inertia; turns the tower.
    void Update() override;

private:
    // The "OSTREL_FLOW" unlock of the level group's game piece: marks it unlocked the first
    // time the group is reached and has the main menu show it once.
    void CheckGamePieceReward();
    void DestroyBuiltLayers();
    void ResizeMainBranch();
    void CreateRainbowLevel(int length);
    void CreateTrampolinLevel(int length);
    void BuildBonusTower(int length, bool trampolin);
    rf::GameObject* PlacePickup(const rf::Template& t);
    void ListenToItems(rf::GameObject& layer);
    rf::Routine SpawnCoinsRoutine();

    std::string m_LevelKind = "none";
    std::array<int, 4> m_PoolCounts{};
    std::vector<LayerRecord> m_BuildLog;
    std::vector<rf::Subscription> m_ItemSubs;
};
