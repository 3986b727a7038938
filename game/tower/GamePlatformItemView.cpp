#include "game/tower/GamePlatformItemView.h"

#include "engine/core/GameObject.h"

void GamePlatformItemView::SetVersus(bool toggle) {
    for (auto& v : Versus) {
        if (rf::GameObject* go = v.Get()) go->SetActive(toggle);
    }
}
