#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/tower/GamePlatformItemView.h"

// The component of every layer: it shows the items whose kind is unlocked (the others show
// their stand-in look), and reports each of those items once, with its kind, when the ball
// touches it.
class GamePlatformView : public rf::Component {
public:
    // Declared for the layer's own touch; nothing raises it yet.
    rf::Event<> OnHitted;
    // Raised once per unlocked item, with its kind, when the ball first touches it.
    rf::Event<GamePlatformItemType> OnItemHitted;
    // The ball counts (and breaks) only destructible layers as passed.
    bool IsDestructible = true;
    // Authored: the layer's items.
    std::vector<rf::Ref<GamePlatformItemView>> platformItems;
    // The unlocked items that have not reported yet.
    std::vector<rf::Ref<GamePlatformItemView>> platformItemList;

protected:
    // Sorts the items into shown (listened to) and locked (stand-in shown, item hidden).
    void Awake() override;
    // Drops the handlers still on items.
    void OnDestroy() override;

private:
    void OnItem(GamePlatformItemView& item);

    struct Listened {
        rf::Ref<GamePlatformItemView> item;
        rf::Subscription sub;
    };
    std::vector<Listened> m_Subs;
};
