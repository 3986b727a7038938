/*
 * Ties a group of trail objects to the screen's fade, skipping references that no longer resolve.
 */
#include "game/screens/LoadingView.h"

void LoadingView::Show() {
    View<LoadingView>::Show();
    for (const auto& trail : m_TrailParticles)
        if (rf::GameObject* go = trail.Get()) go->SetActive(true);
}

void LoadingView::Hide() {
    View<LoadingView>::Hide();
    for (const auto& trail : m_TrailParticles)
        if (rf::GameObject* go = trail.Get()) go->SetActive(false);
}
