#pragma once
#include <cstdint>
#include <string>

// The phase of the game scene's life; changed only through FSMManager::ChangePhase.
enum class GamePhase : int32_t { MAIN_MENU = 0, GAME = 1, SUCCESS = 2, FAILURE = 3, END = 4 };

// "MAIN_MENU", "GAME", ...
const char* GamePhaseName(GamePhase phase);
