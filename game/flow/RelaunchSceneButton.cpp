/*
 * Restarting is a plain load of the scene at index 0.
 */
#include "game/flow/RelaunchSceneButton.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

void RelaunchSceneButton::RelaunchScene() {
    engine().scenes().LoadScene(0);
}
