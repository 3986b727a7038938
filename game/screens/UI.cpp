/*
 * Small scene-wide interface duties: the coin text, the skip-level panel and the saved sound
 * switch, which is mirrored into the global listener volume.
 */
#include "game/screens/UI.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"

void UI::CheckSkipLevelActive() {
    if (rf::GameObject* panel = skipLevelPanel.Get(); panel && panel->activeSelf()) panel->SetActive(false);
}

void UI::ShowCoins(int coins) {
    rf::GameObject* block = currencyBlock.Get();
    // Child indices start at 0, so 2 is the third child.
    rf::Transform* third = block ? block->transform().GetChild(2) : nullptr;
    if (!third) return;
    if (auto* text = third->gameObject().GetComponent<rf::Text>()) text->SetText(std::to_string(coins));
}

bool UI::SoundsOn() { return !rf::Settings::HasKey("soundsOn") || rf::Settings::GetInt("soundsOn", 1) == 1; }

void UI::OnFirstEnable() { rf::AudioListener::volume = SoundsOn() ? 1.0f : 0.0f; }

void UI::SoundsClicked() {
    // An absent key counts as on, so the first click has to turn sound off and store 0.
    const bool on = rf::Settings::HasKey("soundsOn") && rf::Settings::GetInt("soundsOn", 1) != 1;
    rf::Settings::SetInt("soundsOn", on ? 1 : 0);
    rf::AudioListener::volume = on ? 1.0f : 0.0f;
    if (auto* click = GetComponent<rf::AudioSource>()) click->Play();
}
