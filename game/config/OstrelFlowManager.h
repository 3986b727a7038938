#pragma once
#include <vector>

#include "engine/core/Event.h"

#include "game/tower/GamePiece.h"
#include "game/tower/GamePlatformItemType.h"

// The live-ops progression of the "OSTREL_FLOW" cohort: which kinds of layer item the tower
// may show at the player's level. Outside the cohort only walls and big walls are shown.
//
// The piece list is filled by Init from the config model's game-piece records; with no
// record for a kind, the kind is available.
class OstrelFlowManager {
public:
    // The unlockable pieces, in record order.
    static inline std::vector<GamePiece> _pieces;
    // Guards Bootstrap; never set, so every Bootstrap in the cohort rebuilds the list.
    static inline bool _initialised = false;

    // Called by the tower controller on creation: in the cohort, rebuilds the piece list
    // now when the configuration is ready, else once it is.
    static void Bootstrap();
    // Rebuilds `_pieces` from the game-piece records, in row order.
    static void Init();
    // Whether items of `type` may appear at the tower's current level.
    static bool CheckUnlock(GamePlatformItemType type);
    // The game-piece id that governs `type` ("boxer"), or nullptr when none does.
    static const char* PieceId(GamePlatformItemType type);

private:
    // Waiting for the configuration; each handler removes only itself.
    static inline rf::Subscription s_OnConfigInit;
    static inline rf::Subscription s_OnConfigError;
};
