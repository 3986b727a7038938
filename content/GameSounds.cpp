/*
 * Plays the win sound when the phase becomes SUCCESS and the click sound for each button found at
 * first enable.
 */
#include "content/GameSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Find.h"
#include "engine/ui/Button.h"
#include "game/flow/FSMManager.h"

namespace content {

void GameSounds::OnFirstEnable() {
    m_Subs.push_back(FSMManager::onGamePhaseChanged.Add([this](GamePhase, GamePhase to) {
        if (rf::AudioSource* s = win.Get(); s && to == GamePhase::SUCCESS) s->Play();
    }));
    // This search runs once, so buttons created later get no click from here.
    for (rf::Button* button : rf::FindObjectsOfType<rf::Button>(true)) {
        m_Subs.push_back(button->onClick.Add([this] {
            if (rf::AudioSource* s = click.Get()) s->PlayOneShot(s->clip);
        }));
    }
}

}  // namespace content
