/*
 * Sends the player back to the start-up scene when the SDK isn't initialised.
 */
#include "game/flow/CheckAndStartCorrectScene.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "sdk/Gravlin.h"

void CheckAndStartCorrectScene::OnFirstEnable() {
    if (!Gravlin::IsInitialized()) engine().scenes().LoadScene("Preload");
}
