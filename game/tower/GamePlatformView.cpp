/*
 * Sorts a layer's items by lock state on waking, then turns the first touch of each unlocked one
 * into a layer event carrying its kind. `m_Subs` and `platformItemList` are filled together in
 * Awake and shrink together as items report. After the event, a breakable item starts its own
 * falling-apart.
 */
#include "game/tower/GamePlatformView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/config/OstrelFlowManager.h"
#include "game/tower/LayerBreak.h"
#include "game/tower/mc.h"

void GamePlatformView::Awake() {
    platformItemList.clear();
    for (auto& ref : platformItems) {
        GamePlatformItemView* item = ref.Get();
        if (!item) continue;
        if (OstrelFlowManager::CheckUnlock(item->Type)) {
            rf::Ref<GamePlatformItemView> keep(item);
            m_Subs.push_back({keep, item->OnItemHitted.Add([this](GamePlatformItemView& hit) { OnItem(hit); })});
            platformItemList.push_back(keep);
            item->gameObject().SetActive(true);
            item->SetVersus(false);
        } else {
            item->SetVersus(true);
            item->gameObject().SetActive(false);
        }
    }
}

void GamePlatformView::OnItem(GamePlatformItemView& item) {
    // Each item reports once: its handler goes before anything else can touch it again.
    for (auto& l : m_Subs) {
        if (l.item == &item) l.sub.Reset();
    }
    // The matching entry was reset just above, so it now counts as inactive and goes.
    std::erase_if(m_Subs, [](const Listened& l) { return !l.sub.Active(); });
    std::erase_if(platformItemList, [&](const rf::Ref<GamePlatformItemView>& r) { return r == &item || !r; });
    // Listeners may destroy the item, so its kind is copied before the event and `alive` is tested
    // after it.
    const GamePlatformItemType type = item.Type;
    rf::Ref<GamePlatformItemView> alive(&item);
    OnItemHitted.Raise(type);
    if (type == GamePlatformItemType::Breakable && alive) {
        rf::Component* runner = mc::Instance();
        if (!runner) runner = this;
        runner->StartRoutine(destroyLayerRoutine(rf::Ref<rf::GameObject>(&alive->gameObject()), mc::GravityY()));
    }
}

void GamePlatformView::OnDestroy() {
    m_Subs.clear();
    platformItemList.clear();
}
