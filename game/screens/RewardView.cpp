/*
 * Finds which configured game piece belongs to the player's level group.
 */
#include "game/screens/RewardView.h"

#include "game/config/CMGamePieces.h"
#include "game/config/ConfigModelManager.h"
#include "game/tower/Base.h"

void RewardView::DoReward() {
    const int g = Base::currentLevel / 5;
    int position = 0;
    int s = -1;
    if (auto pieces = ConfigModelManager::GetConfigModel<CMGamePieces>()) {
        for (const auto& piece : *pieces) {
            // There is no early exit, so the last match wins; position 3 gives slot 2.
            if (piece->Level() == g) s = position - 1;
            ++position;
        }
    }
    _current = s;
}
