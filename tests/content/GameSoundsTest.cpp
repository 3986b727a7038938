/*
 * Drives the game through phase changes and a button press, and watches whether two audio sources,
 * looked up by object name, start playing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/FSMManager.h"
#include "tests/support/GameFixture.h"

namespace {

class GameSoundsTest : public rftest::GameFixture {};

rf::AudioSource* Source(const char* objectName) {
    rf::GameObject* go = rf::GameObject::Find(objectName);
    return go ? go->GetComponent<rf::AudioSource>() : nullptr;
}

// Passing a level plays the win jingle; any button of the screens clicks.
TEST_F(GameSoundsTest, AWinPlaysTheJingleAndButtonsClick) {
    Start();
    rf::AudioSource* win = Source("WinSound");
    rf::AudioSource* click = Source("UI");
    ASSERT_TRUE(win && click);
    ASSERT_TRUE(win->clip && click->clip);
    EXPECT_FALSE(win->isPlaying());

    // Entering GAME first shows that a phase change alone is silent, so the jingle can be put down
    // to SUCCESS.
    FSMManager::Instance()->ChangePhase(GamePhase::GAME, false);
    EXPECT_FALSE(win->isPlaying());
    FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS, false);
    EXPECT_TRUE(win->isPlaying());

    EXPECT_FALSE(click->isPlaying());
    auto buttons = rf::FindObjectsOfType<rf::Button>(true);
    // front() on an empty list is undefined, so the test stops here when no button is found.
    ASSERT_FALSE(buttons.empty());
    buttons.front()->Click();
    EXPECT_TRUE(click->isPlaying());
}

}  // namespace
