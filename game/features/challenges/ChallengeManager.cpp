/*
 * Adds points to a challenge counter or overwrites it, ignoring types outside the array.
 */
#include "game/features/challenges/ChallengeManager.h"

void ChallengeManager::ChallengePointsEarned(ChallengeType type, int points, bool replace) {
    const auto i = static_cast<size_t>(type);
    if (i >= m_Points.size()) return;
    m_Points[i] = replace ? points : m_Points[i] + points;
}
