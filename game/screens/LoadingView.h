#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/View.h"

// The start-up's loading screen, with trail effects that run while it shows.
class LoadingView : public View<LoadingView> {
public:
    std::vector<rf::Ref<rf::GameObject>> m_TrailParticles;

    // Fades in and switches the trails on.
    void Show() override;
    // Fades out and switches the trails off.
    void Hide() override;
};
