#pragma once
#include "game/flow/BaseSceneManager.h"

// The tower controller. It owns the level index of the scene's life; the tower itself
// (layers, pieces, pickups) is built from the level's pools.
class Base : public BaseSceneManager<Base> {
public:
    // 0-based index of the level being played, loaded from "currentLevel" on creation.
    int currentLevel = 0;

protected:
    void Awake() override;
};
