#pragma once
#include "game/flow/View.h"

// The unlock stamp shown from the main menu when a game-piece reward of the player's level
// group is new. Today it works out which slot is stamped; its masks, icons and texts come
// with the menu's reward screen.
class RewardView : public View<RewardView> {
public:
    // The slot being stamped: the position of the game-piece record whose level is the
    // player's level group, minus one (−1 when none matches).
    int _current = -1;

    // Starts the reward sequence for the current level group.
    void DoReward();
};
