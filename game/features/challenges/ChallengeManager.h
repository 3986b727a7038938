#pragma once
#include <array>

#include "game/flow/BaseGameManager.h"

// The challenges' counters: what the player did (levels won, best score, games started,
// fever layers, boosts in a row, ...), reported by the ball and the screens. Only the
// counting exists so far; the challenge tasks, their rewards and saved state build on it.
class ChallengeManager : public BaseGameManager<ChallengeManager> {
public:
    enum class ChallengeType {
        CT_Level = 0,
        CT_Score = 1,
        CT_Game_Start = 2,
        CT_Days = 3,
        CT_Skins = 4,
        CT_FEVER_PLATFORMS = 5,
        CT_BOOST_IN_ROW = 6,
        CT_REWARD_LEVEL_NO_BOUNCE = 7,
        CT_BOUNCE_ONLY_ONE_TIME = 8,
        CT_FINISH_LEVEL_TIME = 9,
    };
    static constexpr int kTypeCount = 10;

    // Adds `points` to the type's counter, or with `replace` sets it to `points`.
    void ChallengePointsEarned(ChallengeType type, int points, bool replace);
    // The type's counter for this run.
    int Points(ChallengeType type) const { return m_Points[static_cast<size_t>(type)]; }

private:
    std::array<int, kTypeCount> m_Points{};
};
