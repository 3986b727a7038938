/*
 * Turns a phase into its enumerator's spelling; a value outside the five listed gives "UNKNOWN"
 * instead of a null pointer.
 */
#include "game/flow/GamePhase.h"

const char* GamePhaseName(GamePhase phase) {
    switch (phase) {
        case GamePhase::MAIN_MENU: return "MAIN_MENU";
        case GamePhase::GAME: return "GAME";
        case GamePhase::SUCCESS: return "SUCCESS";
        case GamePhase::FAILURE: return "FAILURE";
        case GamePhase::END: return "END";
    }
    return "UNKNOWN";
}
