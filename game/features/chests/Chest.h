#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

// A kind of chest content: coins (consumable) or one skin.
class ChestCurrency {
public:
    ChestCurrency(bool isConsumable, rf::SpritePtr chestSprite, rf::SpritePtr collectSprite)
        : IsConsumable(isConsumable), ChestSprite(std::move(chestSprite)), CollectSprite(std::move(collectSprite)) {}
    bool IsConsumable;
    rf::SpritePtr ChestSprite;    // shown in an opened chest
    rf::SpritePtr CollectSprite;  // the flying objects and the counter
};

// One content of the chest panel.
class Chest {
public:
    Chest(std::shared_ptr<ChestCurrency> currency, int value, std::string valueId, float weight)
        : Currency(std::move(currency)), Value(value), ValueId(std::move(valueId)), Weight(weight) {}
    std::shared_ptr<ChestCurrency> Currency;
    int Value;            // coins, or the skin id
    std::string ValueId;  // Value as decimal text
    float Weight;         // relative chance
};
