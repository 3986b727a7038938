/*
 * Builds a tower of layers and turns it with horizontal drags. Awake reads the saved level and
 * widens the template pools, then OnFirstEnable picks one builder: bonus, reward or ordinary. The
 * builders append to platforms and lower currentYOffset as they go, and finish with
 * ResizeMainBranch, which fits the central column to the final depth. Built layers are parented
 * under this transform, so the single rotation written by Update turns them together.
 */
#include "game/tower/Base.h"


#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Settings.h"
#include "engine/ui/EventSystem.h"
#include "game/config/CMGamePieces.h"
#include "game/config/ConfigModelManager.h"
#include "game/config/OstrelFlowManager.h"
#include "game/flow/EventManager.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/RewardTracker.h"
#include "game/tower/BonusModeManager.h"
#include "game/tower/GamePlatformView.h"
#include "game/tower/mc.h"
#include "sdk/Gravlin.h"

namespace {

// −1 or +1: a draw in [−5, 5) taken as its sign, so the right turn is a little likelier.
float RandomSign() { return rf::Random::Range(-5, 5) < 0 ? -1.0f : 1.0f; }

// The pool must not be empty, since the drawn index would then point outside it. Callers test for
// that first.
const rf::Template& Pick(const std::vector<rf::Template>& pool) {
    return pool[static_cast<size_t>(rf::Random::Range(0, static_cast<int>(pool.size())))];
}

void Append(std::vector<rf::Template>& to, const std::vector<rf::Template>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

bool FlowOrChestCohort(const std::string& cohort) { return cohort == "OSTREL_FLOW" || cohort == "CHEST_KEY"; }

// The count-table entry for k, in thirds; a short table reads as 0 with an error line.
int Thirds(const std::vector<int>& table, int k, const char* name) {
    if (k < 0 || static_cast<size_t>(k) >= table.size()) {
        rf::Debug::LogError(std::string("[Base:CreateLevel] count table ") + name +
                            " has no entry " + std::to_string(k) + "; give it 91 entries in assets/tower/counts.json");
        return 0;
    }
    // Integer division drops the remainder: an entry of 14 gives 4 layers, and an entry of 2 gives
    // none.
    return table[static_cast<size_t>(k)] / 3;
}

}  // namespace

// The level has to be read before the pools are widened, because the extra templates depend on it.
// The pools are members that grow in place, so running this twice on one object would add the
// extras twice and raise their odds.
void Base::Awake() {
    OstrelFlowManager::Bootstrap();
    rf::Application::targetFrameRate = 60;
    speedHistory.clear();
    currentLevel = rf::Settings::GetInt("currentLevel", 0);
    // True for remainders 1 and 3 within each five levels: index 6 leaves 1 and 8 leaves 3, while
    // 5, 7 and 9 leave 0, 2 and 4.
    isRewardLevel = ((currentLevel % 5) % 2) == 1;
    if (currentLevel >= 2) {
        Append(easy, easyAddnew);
        Append(begin, beginAddnew);
        Append(mid, midAddnew);
        Append(hard, hardAddnew);
    }
    if (FlowOrChestCohort(Gravlin::GetPlayerCohort())) {
        Append(easy, easyAddFl);
        Append(mid, midAddFl);
        Append(hard, hardAddFl);
    }
}

// The branches are in order of precedence: a requested live-ops bonus round first, then a natural
// bonus round, then a reward level, and an ordinary tower when none applies. One builder runs per
// call.
void Base::OnFirstEnable() {
    KeyPicked = false;
    const std::string cohort = Gravlin::GetPlayerCohort();
    if (cohort == "OSTREL_FLOW") CheckGamePieceReward();
    BonusModeManager* bonus = BonusModeManager::Instance();
    if (BonusModeManager::IsBonusRound && EventManager::HasEvent("liveops") &&
        (cohort == "LIVE_OPS" || cohort == "OSTREL_FLOW")) {
        if (bonus) bonus->SetupBonusMode();
        CreateBonusLevel(100, BonusType::Rainbow);
    } else if (cohort == "OSTREL_FLOW" && BonusModeManager::IsNaturalBonusRound()) {
        const int r = rf::Random::Range(0, 100);
        if (bonus) bonus->SetupBonusMode();
        // The draw covers 0 to 99, so this holds for 51 of the 100 values.
        if (r <= 50) {
            CreateBonusLevel(35, BonusType::Trampolin);
        } else {
            CreateBonusLevel(100, BonusType::Rainbow);
        }
    } else if (isRewardLevel) {
        // Gives 30 to 49 copied layers, as the upper bound is excluded.
        CreateRewardLevel(rf::Random::Range(30, 50));
    } else {
        CreateLevel();
    }
}

// Runs the unlock announcement at most once per level group. The visited flag is read before the
// loop and set after it, so later levels of the same group skip every record. Level 7, for
// example, falls in group 1.
void Base::CheckGamePieceReward() {
    const int g = currentLevel / 5;
    const bool seen = RewardTracker::CheckBeenLevel(g);
    if (auto pieces = ConfigModelManager::GetConfigModel<CMGamePieces>()) {
        for (const auto& piece : *pieces) {
            if (piece->Level() != g || seen) continue;
            RewardTracker::RewardUnlocked(g);
            // The seen flag is tested again for each record, so two records with the same level
            // lead to one announcement.
            if (RewardTracker::CheckRewardUnlocked(g) && !RewardTracker::CheckRewardSeen(g)) {
                rf::Debug::Log("<color=orange>[MainMenuView:Show] Not seen unlock for " + std::to_string(g) +
                               " yet. Showing menu.</color>");
                if (MainMenuView* menu = MainMenuView::Instance()) menu->ShowReward();
                RewardTracker::RewardSeen(g);
            }
        }
    }
    RewardTracker::BeenLevel(g);
}

// Starts at index 1 because index 0 holds the scene's start layer, which CreateRewardLevel copies.
// The item subscriptions go too, as they belong to the layers being removed.
void Base::DestroyBuiltLayers() {
    for (size_t i = 1; i < platforms.size(); ++i) {
        if (rf::GameObject* go = platforms[i].Get()) rf::Destroy(go);
    }
    if (platforms.size() > 1) platforms.resize(1);
    m_ItemSubs.clear();
}

// Must run after the layers are placed, when currentYOffset holds the final depth. For a mesh
// reaching one unit above and below its centre, the column spans from y = 90 down to
// currentYOffset: at −150 the centre is −30 and the half height 120, giving 90 to −150.
void Base::ResizeMainBranch() {
    if (rf::GameObject* branch = mainBranch.Get()) {
        branch->transform().SetPosition({0.0f, currentYOffset * 0.5f + 45.0f, 0.0f});
        branch->transform().SetLocalScale({9.9f, (90.0f - currentYOffset) * 0.5f, 9.9f});
    }
}

// The subscription is stored in m_ItemSubs, which DestroyBuiltLayers empties, so a rebuilt tower
// doesn't keep listening to old layers.
void Base::ListenToItems(rf::GameObject& layer) {
    if (GamePlatformView* view = layer.GetComponent<GamePlatformView>()) {
        m_ItemSubs.push_back(view->OnItemHitted.Add([this](GamePlatformItemType t) { OnPlatformItemHitted(t); }));
    } else {
        rf::Debug::LogError("[Base:GeneratePlatform] layer " + layer.name() +
                            " has no GamePlatformView; every layer template needs one");
    }
}

// Places a layer at the current height and angle and appends it to platforms. It advances neither
// value; the caller does that, before or after the call depending on the band. On failure nothing
// is appended.
rf::GameObject* Base::GeneratePlatform(const rf::Template& platformTemplate) {
    rf::GameObject* layer = rf::Instantiate(platformTemplate, &transform());
    if (!layer) return nullptr;
    layer->transform().SetLocalPosition({0.0f, currentYOffset, 0.0f});
    layer->transform().SetLocalEulerAngles({0.0f, constructAngle, 0.0f});
    ListenToItems(*layer);
    platforms.emplace_back(layer);
    return layer;
}

// CreateLevel calls this after lowering currentYOffset, so the pickup sits 5 units above the next
// layer: with a layer at 0 and a step of 15, it lands at −10. The angle is the next layer's in the
// begin and easy bands, where the turn is already added, and the current layer's in the mid and
// hard bands. Pickups stay out of platforms and so don't shift layer indices.
rf::GameObject* Base::PlacePickup(const rf::Template& t) {
    rf::GameObject* pickup = rf::Instantiate(t, &transform());
    if (!pickup) return nullptr;
    pickup->transform().SetLocalPosition({0.0f, currentYOffset + 5.0f, 0.0f});
    pickup->transform().SetLocalEulerAngles({0.0f, constructAngle, 0.0f});
    return pickup;
}

// Builds an ordinary tower in consecutive bands: begin, easy, mid, hard and the goal. Each pass
// chooses a template, places it, may add a pickup and logs a record. Begin and easy layers are
// placed first and turned afterwards; the other bands turn first, so their own draw already
// applies to the layer being placed.
void Base::CreateLevel() {
    DestroyBuiltLayers();
    m_BuildLog.clear();
    m_LevelKind = "normal";
    constructAngle = -20.0f;
    // Levels beyond 90 reuse the last entry: level 120 reads the counts of 90.
    const int k = std::min(currentLevel, 90);
    rf::Debug::Log("LEVEL " + std::to_string(currentLevel));

    const int B = Thirds(beginCount, k, "beginCount");
    const int E = Thirds(easyCount, k, "easyCount");
    const int M = Thirds(midCount, k, "midCount");
    const int H = Thirds(hardCount, k, "hardCount");
    // The number of layers before the goal. With B = 2, E = 3, M = 2 and H = 1 it is 8: indices
    // 0–1 are begin, 2–4 easy, 5–6 mid, 7 hard and 8 the goal.
    const int N = B + E + M + H;
    m_PoolCounts = {B, E, M, H};

    const std::string cohort = Gravlin::GetPlayerCohort();
    const bool flowOrChest = FlowOrChestCohort(cohort);
    // The upper bound is excluded, so with N = 10 the key layer is one of 3 to 7.
    const int keyLayer = rf::Random::Range(3, N - 2);

    // Empty pools are authoring errors; the goal stands in so the tower still ends.
    auto from = [this](const std::vector<rf::Template>& pool) -> const rf::Template& {
        // Returned by reference to a member, because the loop keeps the address in chosen and
        // reads the template's name later; a copy would be gone by then.
        return pool.empty() ? finish : Pick(pool);
    };

    // Runs one pass past the last counted layer; that pass places the goal.
    for (int i = 0; i <= N; ++i) {
        LayerRecord rec{Pool::Finish, "", 0.0f, 0.0f, 0.0f, ""};
        const rf::Template* chosen = nullptr;
        if (i < B) {
            rec.pool = Pool::Begin;
            chosen = &from(begin);
            rec.y = currentYOffset;
            rec.angle = constructAngle;
            GeneratePlatform(*chosen);
            rec.angleStep = RandomSign() * static_cast<float>(rf::Random::Range(20, 60));
            constructAngle += rec.angleStep;
            currentYOffset -= 15.0f;
        } else if (i < B + E) {
            rec.pool = Pool::Easy;
            // About one easy layer in twenty is drawn from the begin pool instead. The record
            // still says Easy, as it names the band rather than the source pool.
            chosen = rf::Random::Range(0, 100) < 5 ? &from(begin) : &from(easy);
            rec.y = currentYOffset;
            rec.angle = constructAngle;
            GeneratePlatform(*chosen);
            rec.angleStep = RandomSign() * static_cast<float>(rf::Random::Range(60, 80));
            constructAngle += rec.angleStep;
            currentYOffset -= 15.0f;
        } else if (i < B + E + M && isMidAvailable) {
            // When isMidAvailable is false, mid indices fall through to the hard branch, or to the
            // goal if hard layers are off as well.
            rec.pool = Pool::Mid;
            rec.angleStep = RandomSign() * static_cast<float>(rf::Random::Range(80, 120));
            constructAngle += rec.angleStep;
            // The second draw happens when the first one misses, so the odds are 5% begin, 4.75%
            // easy and 90.25% for the band's own choice.
            if (rf::Random::Range(0, 100) < 5) {
                chosen = &from(begin);
            } else if (rf::Random::Range(0, 100) < 5) {
                chosen = &from(easy);
            } else {
                if (flowOrChest) {
                    // One draw is split between two special kinds: 0–4 for the rotator and 5–14
                    // for a switch layer. If the piece is locked or has no template, chosen stays
                    // null and the mid pool is used below.
                    const int u = rf::Random::Range(0, 100);
                    const bool unlocked = OstrelFlowManager::CheckUnlock(GamePlatformItemType::SwitchPlatform);
                    if (u < 5 && unlocked && rotatorTypePlatform) {
                        chosen = &rotatorTypePlatform;
                    } else if (u >= 5 && u < 15 && unlocked && !switchTypePlatforms.empty()) {
                        chosen = &Pick(switchTypePlatforms);
                    }
                }
                if (!chosen) chosen = &from(mid);
            }
            rec.y = currentYOffset;
            rec.angle = constructAngle;
            GeneratePlatform(*chosen);
            currentYOffset -= 17.5f;
        } else if (i < N && isHardAvailable) {
            // Also takes the mid indices when mid layers are off. When isHardAvailable is false,
            // the first index to get here goes to the goal branch and ends the tower early.
            rec.pool = Pool::Hard;
            rec.angleStep = RandomSign() * static_cast<float>(rf::Random::Range(90, 180));
            constructAngle += rec.angleStep;
            if (rf::Random::Range(0, 100) < 5) {
                chosen = &from(mid);
            } else if (rf::Random::Range(0, 100) < 5) {
                chosen = &from(easy);
            } else {
                if (flowOrChest) {
                    const int G = rf::Random::Range(0, 100);
                    // Holds for 17 of 100 draws. The boxer is tried first over the whole range;
                    // the sticky layer gets its chance when the boxer is locked or has no
                    // template, and then for draws 0–9. With the boxer available, a draw of 4
                    // still gives the boxer.
                    if (G <= 16) {
                        if (OstrelFlowManager::CheckUnlock(GamePlatformItemType::Boxer) && boxerTypePlatform) {
                            chosen = &boxerTypePlatform;
                        } else if (G <= 9 && OstrelFlowManager::CheckUnlock(GamePlatformItemType::Sticky) &&
                                   stickyTypePlatform) {
                            chosen = &stickyTypePlatform;
                        }
                    }
                }
                if (!chosen) chosen = &from(hard);
            }
            rec.y = currentYOffset;
            rec.angle = constructAngle;
            GeneratePlatform(*chosen);
            currentYOffset -= 18.0f;
        } else {
            rec.pool = Pool::Finish;
            // The goal gets its own turn, but currentYOffset is left as it is, so the column ends
            // at the goal's height.
            rec.angleStep = RandomSign() * static_cast<float>(rf::Random::Range(90, 180));
            constructAngle += rec.angleStep;
            chosen = &finish;
            rec.y = currentYOffset;
            rec.angle = constructAngle;
            if (rf::GameObject* goal = GeneratePlatform(finish)) finishCoordY = goal->transform().position().y;
        }
        rec.templateName = chosen ? chosen->name : "";

        // Pickups float between this layer and the next.
        if (i == keyLayer && cohort == "CHEST_KEY" && NextKeyIn == 0) {
            // The key layer skips the ordinary pickup draws, so it carries the key or nothing.
            if (key && PlacePickup(key)) rec.pickup = "key";
        } else {
            const int t = rf::Random::Range(0, 100);
            const int u = rf::Random::Range(0, 100);
            // A 5% chance per layer, with the layers from N − 6 on left without pickups: for N =
            // 20 the last candidate is index 13.
            if (i < N - 6 && t <= 4) {
                // Outside the two special cohorts u is ignored and the pickup is a boost. Inside
                // them u splits 10% fever, 45% shield and 45% boost, and a locked kind leaves the
                // spot empty instead of passing to the next one.
                if (flowOrChest && u < 10) {
                    if (OstrelFlowManager::CheckUnlock(GamePlatformItemType::FeverPowerup) && fever && PlacePickup(fever))
                        rec.pickup = "fever";
                } else if (flowOrChest && u < 55) {
                    if (OstrelFlowManager::CheckUnlock(GamePlatformItemType::ShieldPowerup) && shield &&
                        PlacePickup(shield))
                        rec.pickup = "shield";
                } else if (!flowOrChest || OstrelFlowManager::CheckUnlock(GamePlatformItemType::BoostPowerup)) {
                    if (boost && PlacePickup(boost)) rec.pickup = "boost";
                }
            }
        }
        m_BuildLog.push_back(rec);
        // Needed when a band is switched off: the goal then comes before i reaches N, and further
        // passes would stack more goals on it.
        if (rec.pool == Pool::Finish) break;
    }
    ResizeMainBranch();
}

// Builds the tower from copies of the scene's start layer, ending in the goal. The start layer
// must exist; otherwise an error is logged and no layers are added.
void Base::CreateRewardLevel(int length) {
    DestroyBuiltLayers();
    m_BuildLog.clear();
    m_LevelKind = "reward";
    m_PoolCounts = {};
    rf::GameObject* start = platforms.empty() ? nullptr : platforms[0].Get();
    if (!start) {
        rf::Debug::LogError("[Base:CreateRewardLevel] no start layer in platforms[0]; the scene must place one");
        return;
    }
    const float s = rf::Random::Range(1.0f, 500.0f);
    for (int i = 0; i < length; ++i) {
        rf::GameObject* layer = rf::Instantiate(*start, &transform());
        if (!layer) break;
        // The copy is switched on explicitly, in case the start layer it was made from is
        // inactive.
        layer->SetActive(true);
        layer->transform().SetLocalPosition({0.0f, currentYOffset, 0.0f});
        // Nearby samples of the noise are close in value, so neighbouring layers turn gradually.
        // The random s picks a different line through the noise for each tower. A sample of 0.75
        // gives 45 degrees and 0.25 gives −45.
        const float angle = (rf::Mathf::PerlinNoise(static_cast<float>(i) * 0.25f, s) - 0.5f) * 180.0f;
        layer->transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
        platforms.emplace_back(layer);
        currentYOffset -= 15.0f;
    }
    if (rf::GameObject* goal = rf::Instantiate(finish, &transform())) {
        goal->transform().SetLocalPosition({0.0f, currentYOffset, 0.0f});
        platforms.emplace_back(goal);
    }
    ResizeMainBranch();
}

void Base::CreateBonusLevel(int length, BonusType type) {
    // Reset before building, so the count and its text start the round at 0.
    bonusCoinCounter = 0;
    if (mc* ball = mc::Instance(); ball && ball->bonusScoreText) ball->bonusScoreText->SetText(std::to_string(bonusCoinCounter));
    if (type == BonusType::Trampolin) {
        CreateTrampolinLevel(length);
    } else {
        CreateRainbowLevel(length);
    }
}

void Base::CreateRainbowLevel(int length) {
    rf::Debug::Log("<color=orange>[Base:CreateBonusLevel] CREATE BONUS LEVEL RAINBOW</color>");
    m_LevelKind = "bonusRainbow";
    BuildBonusTower(length, false);
}

void Base::CreateTrampolinLevel(int length) {
    rf::Debug::Log("<color=orange>[Base:CreateBonusLevel] CREATE BONUS LEVEL TRAMPOLIN</color>");
    m_LevelKind = "bonusTrampolin";
    BuildBonusTower(length, true);
}

// Shared builder of both bonus towers; length counts the goal, so 100 means 99 layers and the
// goal. It replaces the scene's start layer with a dedicated bonus one, then places layers whose
// spacing tightens with depth.
void Base::BuildBonusTower(int length, bool trampolin) {
    DestroyBuiltLayers();
    m_BuildLog.clear();
    m_PoolCounts = {};
    const float s = rf::Random::Range(1.0f, 500.0f);
    if (!platforms.empty()) {
        if (rf::GameObject* start = platforms[0].Get()) {
            start->SetActive(false);
            rf::Destroy(start);
        }
        // Taking the start layer out of the list makes the first bonus layer index 0. The bonus
        // start shown below isn't added to the list.
        platforms.erase(platforms.begin());
    }
    rf::GameObject* bonusStart = trampolin ? bonusTrampolinPlatformStart.Get() : bonusRainbowPlatformStart.Get();
    if (bonusStart) bonusStart->SetActive(true);

    int run = rf::Random::Range(8, 15);
    bool positive = true;
    float gap = 30.0f;
    float angle = 0.0f;
    int j = 0;
    for (int i = 1; i <= length - 1; ++i) {
        // Just the trampolin tower has a special last layer: breakable and set at angle 0.
        const bool last = trampolin && i == length - 1;
        const rf::Template& t = trampolin ? (last ? bonusTrampolinPlatformBreakable : bonusTrampolinPlatform)
                                          : bonusRainbowPlatform;
        if (i < 30) {
            angle = (rf::Mathf::PerlinNoise(static_cast<float>(i) * 0.35f, s) - rf::Time::time()) * 180.0f;
        } else {
            // From layer 30 on the angle builds on the previous one in 30 degree steps, forming a
            // spiral.
            angle += positive ? 30.0f : -30.0f;
            j += 1;
            // The test comes after the increment, so a run of 8 turns nine layers one way before
            // the direction flips.
            if (j > run) {
                run = rf::Random::Range(8, 15);
                positive = !positive;
                j = 0;
            }
        }
        rf::GameObject* layer = rf::Instantiate(t, &transform());
        if (!layer) break;
        layer->transform().SetLocalPosition({0.0f, currentYOffset, 0.0f});
        layer->transform().SetLocalEulerAngles({0.0f, last ? 0.0f : angle, 0.0f});
        layer->SetActive(true);
        ListenToItems(*layer);
        platforms.emplace_back(layer);
        m_BuildLog.push_back({Pool::Bonus, t.name, currentYOffset, last ? 0.0f : angle, 0.0f, ""});
        // The spacing starts at 30 and shrinks by 0.6 per layer. Layer 34 still gets 10.2; from
        // layer 35 the value falls below 10 and the floor holds it there.
        currentYOffset -= std::max(gap, 10.0f);
        gap -= 0.6f;
    }
    if (rf::GameObject* goal = rf::Instantiate(finish, &transform())) {
        goal->transform().SetLocalPosition({0.0f, currentYOffset, 0.0f});
        finishCoordY = goal->transform().position().y;
        platforms.emplace_back(goal);
        m_BuildLog.push_back({Pool::Finish, finish.name, currentYOffset, 0.0f, 0.0f, ""});
    }
    ResizeMainBranch();
}

// Builds a prepared task tower instead of a random one. The id is checked before anything changes,
// so a bad id leaves the present tower standing.
void Base::CreateLevel(int levelId) {
    if (levelId < 0 || static_cast<size_t>(levelId) >= levelTowers.size()) {
        rf::Debug::LogError("[Base:CreateLevel] no task tower " + std::to_string(levelId) + " (there are " +
                            std::to_string(levelTowers.size()) + "); add it to assets/tower/tasks.json");
        return;
    }
    currentYOffset = 0.0f;
    // Changes the level in memory; the saved "currentLevel" is untouched.
    currentLevel = 0;
    DestroyBuiltLayers();
    m_BuildLog.clear();
    m_PoolCounts = {};
    m_LevelKind = "task";
    rf::GameObject* tower = rf::Instantiate(levelTowers[static_cast<size_t>(levelId)], &transform());
    if (!tower) return;
    tower->transform().SetLocalPosition(glm::vec3(0.0f));
    for (rf::Transform* child : tower->transform().children()) {
        // Boosts are children of the tower but not layers; counting them would shift layer indices
        // and lengthen the column.
        if (child->gameObject().CompareTag("Boost")) continue;
        platforms.emplace_back(&child->gameObject());
        // The depth is counted, not measured: ten layers give −180, whatever their real spacing.
        currentYOffset -= 18.0f;
    }
    ResizeMainBranch();
}

// Adds a revive layer at the height of the given one and resets the tower's angle, which Update
// applies to the transform on its next active frame.
void Base::Revive(int index) {
    currentAngle = 0.0f;
    if (index < 0 || static_cast<size_t>(index) >= platforms.size()) {
        rf::Debug::LogError("[Base:Revive] no layer " + std::to_string(index) + " to revive on");
        return;
    }
    rf::GameObject* at = platforms[static_cast<size_t>(index)].Get();
    if (!at) {
        rf::Debug::LogWarning("[Base:Revive] layer " + std::to_string(index) + " is gone; no revive layer placed");
        return;
    }
    const float y = at->transform().localPosition().y;
    rf::GameObject* block = rf::Instantiate(reviveBlock, &transform());
    if (!block) return;
    block->transform().SetLocalPosition({0.0f, y, 0.0f});
    block->transform().SetLocalEulerAngles({0.0f, 50.0f, 0.0f});
    // Inserted rather than swapped in: reviving at index 4 makes the block index 4 and moves the
    // old layer to 5, with all later ones.
    platforms.insert(platforms.begin() + index, rf::Ref<rf::GameObject>(block));
}

// One record is held for the whole game, so a record on another level overwrites it.
void Base::SetNewRecord(int platformIndex) {
    rf::Settings::SetInt("NR.P", platformIndex);
    rf::Settings::SetInt("NR.L", currentLevel);
}

void Base::TryActivateNewRecord() {
    // The marker belongs to the level it was set on, so it stays as it is on others.
    if (!rf::Settings::HasKey("NR.L") || rf::Settings::GetInt("NR.L") != currentLevel) return;
    const int index = rf::Settings::GetInt("NR.P");
    rf::GameObject* marker = newRecordMarker.Get();
    if (!marker || index < 0 || static_cast<size_t>(index) >= platforms.size()) return;
    if (rf::GameObject* layer = platforms[static_cast<size_t>(index)].Get()) {
        marker->transform().SetPosition(layer->transform().position());
        marker->SetActive(true);
    }
}

void Base::SpawnCoins() { StartRoutine(SpawnCoinsRoutine()); }

rf::Routine Base::SpawnCoinsRoutine() {
    // Written as i + 1 < size so the goal is left out and an empty list doesn't wrap the unsigned
    // size below zero. The size and each reference are read again on every pass, because the tower
    // can change between frames.
    for (size_t i = 0; i + 1 < platforms.size(); ++i) {
        if (rf::GameObject* layer = platforms[i].Get()) {
            if (rf::GameObject* coins = rf::Instantiate(bonusTrampolinPlatform, &transform())) {
                coins->transform().SetLocalPosition({0.0f, layer->transform().localPosition().y + 5.0f, 0.0f});
                coins->transform().SetLocalEulerAngles({0.0f, constructAngle, 0.0f});
                feverPlatforms.emplace_back(coins);
            }
        }
        // Spreads the work to one layer per frame.
        co_await rf::EndOfFrame{};
    }
}

void Base::CleanUpCoins() {
    for (auto& f : feverPlatforms) {
        if (rf::GameObject* go = f.Get()) rf::Destroy(go);
    }
    // The list is emptied along with the objects, so the next cleanup starts with no stale
    // references.
    feverPlatforms.clear();
}

void Base::OnPlatformItemHitted(GamePlatformItemType type) {
    switch (type) {
        case GamePlatformItemType::Breakable: {
            // A broken tile throws the ball up at twice gravity for the next step.
            mc* ball = mc::Instance();
            if (rf::Rigidbody* body = ball ? ball->GetComponent<rf::Rigidbody>() : nullptr) {
                // Points against gravity: with gravity at −10 the added acceleration is +20.
                body->AddForce(-2.0f * rf::Physics::gravity, rf::ForceMode::Acceleration);
            }
            break;
        }
        case GamePlatformItemType::Coin: {
            bonusCoinCounter += 1;
            if (mc* ball = mc::Instance(); ball && ball->bonusScoreText) {
                ball->bonusScoreText->SetText(std::to_string(bonusCoinCounter));
            }
            break;
        }
        default: break;
    }
}

void Base::PlayRandomConfetti() {
    rf::GameObject* container = pdEffectsContainer.Get();
    if (!container || container->transform().childCount() == 0) return;
    // The upper bound is excluded, and the zero-child case has already returned.
    const int pick = rf::Random::Range(0, static_cast<int>(container->transform().childCount()));
    container->transform().GetChild(static_cast<size_t>(pick))->gameObject().SetActive(true);
}

// Jumps to the level typed into the selector. The number is saved and scene 0 loaded, and Awake
// then reads it back as currentLevel.
void Base::GoToLevel() {
    rf::Text* field = levelSelectorInputField.Get();
    if (!field || field->text().empty()) return;
    int n = 0;
    try {
        size_t used = 0;
        n = std::stoi(field->text(), &used);
        // std::stoi stops at the first non-digit and would accept "12abc" as 12. Throwing here
        // sends such input down the same logging path as text with no number or one too large for
        // an int.
        if (used != field->text().size()) throw std::invalid_argument("not a whole number: " + field->text());
    } catch (const std::exception& e) {
        rf::Debug::Log(std::string(" ---> ") + e.what());
        return;
    }
    if (n > 0) {
        // The player types a 1-based level, while the store is 0-based: 7 is saved as 6.
        rf::Settings::SetInt("currentLevel", n - 1);
        engine().scenes().LoadScene(0);
    }
}

// Turns the pointer's movement since the last handled frame into rotation while dragging, and into
// a spin speed on release. startPos is moved along at the end, so dx is a per-frame step and not
// the distance from where the drag began.
void Base::UpdateInput() {
    rf::Input& input = rf::Input::Current();
    const float x = input.pointerPosition().x;
    const float dx = x - startPos.x;
    const float m = std::min(std::fabs(dx), maxRotSpeed);
    const float s = dx < 0.0f ? -1.0f : 1.0f;
    // At least 1, because the width is used as a divisor.
    const float W = static_cast<float>(std::max(input.screenWidth(), 1));
    mc* ball = mc::Instance();
    if (!ball || !ball->isGameStarted) return;
    const float direction = static_cast<float>(ball->direction);
    // A touch the UI took (a button, a scroll list, a press that began on the HUD) never
    // turns the tower; the drag starts afresh from wherever the pointer is.
    if ((input.GetPointerDown() || input.GetPointer() || input.GetPointerUp()) && rf::EventSystem::IsPointerOverUI()) {
        startPos = input.pointerPosition();
        return;
    }

    if (input.GetPointerDown()) {
        speedHistory.clear();
        currentAngleSpeed = 0.0f;
    } else if (input.GetPointer()) {
        currentAngleSpeed = 0.0f;
        // Scaled by the share of the screen crossed, so equal swipes turn the tower equally at
        // different resolutions. Moving 54 pixels right on a 1080 wide screen with rotateSpeed 400
        // gives −20 degrees, if maxRotSpeed allows 54.
        const float step = -(m / W) * s * rotateSpeed;
        // A movement at or below the threshold is recorded as 0 but still turns the tower, so
        // slowing down before release weakens the flick.
        speedHistory.push_back(m / W > minSwipeDistX ? step : 0.0f);
        while (speedHistory.size() > 4) speedHistory.erase(speedHistory.begin());
        // The direction factor is applied here and again at release, not in the stored steps,
        // which would otherwise be multiplied twice.
        currentAngle += step * direction;
    } else if (input.GetPointerUp()) {
        if (!(m > minSwipeDistX)) return;
        float sum = 0.0f;
        for (float v : speedHistory) sum += v;
        // Sums up to four recent steps into a speed in degrees per second: four steps of −5 with
        // direction 1 give −120. Update then lets it die away.
        currentAngleSpeed = sum * 6.0f * direction;
    } else {
        return;
    }
    startPos = input.pointerPosition();
}

// Per-frame order matters: input first changes the angle or the speed, the speed then decays and
// is added to the angle, and the result is written to the transform.
void Base::Update() {
    mc* ball = mc::Instance();
    if (!ball) return;
    // Development keys: D wins the level, A enters fever, H enters shield.
    const rf::Input& keys = rf::Input::Current();
    if (keys.GetKeyDown(rf::Key::D)) {
        ball->Win(true, false);
        Gravlin::HideCrossPromo();
    }
    if (keys.GetKeyDown(rf::Key::A)) ball->Fever();
    if (keys.GetKeyDown(rf::Key::H)) ball->Shield();
    // The development keys above are read even while this is false; turning stops here.
    if (!ball->isActive) return;
    UpdateInput();
    const float dt = rf::Time::deltaTime();
    // Damps the spin: at a frame time of 0.02 it loses a tenth, so 120 becomes 108.
    currentAngleSpeed = rf::Mathf::Lerp(currentAngleSpeed, 0.0f, dt * 5.0f);
    currentAngle += currentAngleSpeed * dt;
    // Follows the angle in steps of ten, cut toward zero: 47 aims at 40 and −47 at −40. The
    // transform below takes the unstepped currentAngle.
    currentAngleRotLocal =
        rf::Mathf::Lerp(currentAngleRotLocal, std::trunc(currentAngle / 10.0f) * 10.0f, dt * 20.0f);
    transform().SetLocalEulerAngles({0.0f, currentAngle, 0.0f});
    // Colours by depth (BaseTowerColors.cpp).
    if (isTowerRecoloringAvailable) UpdateTowerColors(ball->transform().position().y);
}
