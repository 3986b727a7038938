#include "game/screens/UI.h"

#include <string>

#include "engine/ui/Text.h"

void UI::CheckSkipLevelActive() {
    if (rf::GameObject* panel = skipLevelPanel.Get(); panel && panel->activeSelf()) panel->SetActive(false);
}

void UI::ShowCoins(int coins) {
    rf::GameObject* block = currencyBlock.Get();
    rf::Transform* third = block ? block->transform().GetChild(2) : nullptr;
    if (!third) return;
    if (auto* text = third->gameObject().GetComponent<rf::Text>()) text->SetText(std::to_string(coins));
}
