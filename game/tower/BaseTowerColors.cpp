// The tower controller's colour operations, kept apart from the building and input code.
#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/tower/Base.h"

void Base::UpdateTowerColors(float ballY) {
    if (!towerMaterial) return;
    // A zero length would divide by zero; the fade then stays at its start.
    const float f = levelLength > 0.0f ? std::clamp((startCoordY - ballY) / levelLength, 0.0f, 1.0f) : 0.0f;
    towerMaterial->SetColor("_ColorMain", glm::mix(targetTowerColorMain, baseTowerColorMain, f));
    towerMaterial->SetColor("_MidColor", glm::mix(targetTowerColorMid, baseTowerColorMid, f));
    towerMaterial->SetColor("_SpecColor", glm::mix(targetTowerColorSpec, baseTowerColorSpec, f));
}

glm::vec4 Base::GetPlatformSpecularColor() const {
    const rf::GameObject* first = platforms.empty() ? nullptr : platforms[0].Get();
    if (!first) return glm::vec4(1.0f);
    // The first renderer of the layer or its pieces, in build order.
    std::function<const rf::Renderer*(const rf::Transform&)> find = [&](const rf::Transform& t) -> const rf::Renderer* {
        if (const auto* r = t.gameObject().GetComponent<rf::Renderer>(); r && r->sharedMaterial()) return r;
        for (const rf::Transform* child : t.children()) {
            if (const rf::Renderer* r = find(*child)) return r;
        }
        return nullptr;
    };
    const rf::Renderer* r = find(first->transform());
    return r ? r->sharedMaterial()->GetColor("_SpecColor") : glm::vec4(1.0f);
}
