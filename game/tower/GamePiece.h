#pragma once
#include <string>

#include "engine/render/Sprite.h"

// A piece kind of the live-ops progression, as the progression screens show it.
struct GamePiece {
    std::string Name;
    rf::SpritePtr Icon;
    // Piece level: the kind unlocks from level index 5 × Level on.
    int Level = 0;
};
