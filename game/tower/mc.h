#pragma once
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/flow/GameType.h"
#include "game/flow/SingletonMB.h"

// The ball: the player's coins and best score, the A/B variant of the session, and the
// state the session controller reads. Its contacts, scoring and power states build on this.
class mc : public SingletonMB<mc> {
public:
    // The run's score, shown in the HUD; zeroed at each restart.
    static inline int score = 0;

    bool isActive = true;
    // Set when the player presses Play; unlocks the tower's drag input.
    bool isGameStarted = false;
    GameType gameId = GameType::GAME_NORMAL;
    static const std::array<const char*, 13> versionNames;

    // +1, or −1 when a level task reverses the controls; multiplies every rotation step.
    int direction = 1;
    // The bonus round's coin count label.
    rf::Ref<rf::Text> bonusScoreText;
    // Vertical gravity of the world the ball falls in.
    static float GravityY();

    // Coins, loaded from "currency" (a new player gets the skin catalogue's starting coins).
    int Currency = 0;
    // Best score, loaded from "bestScore".
    int BestScore = 0;

    // Adds (or with a negative amount, takes) coins; never below 0; saved at once.
    void AddMoney(int amount);

protected:
    void Awake() override;
};
