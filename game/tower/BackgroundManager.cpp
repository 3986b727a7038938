/*
 * Decides once, on first enable, which background object is active. Outside the variant, or with
 * an empty list, the control background is switched on; otherwise the level index picks one entry
 * and the rest go off.
 */
#include "game/tower/BackgroundManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"

int BackgroundManager::BackgroundIndexFor(int levelIndex, int phaseCount, int count) {
    if (count <= 0) return 0;
    // Integer division groups levels: with 5 levels per phase and 4 backgrounds, level 23 is in
    // group 4, which wraps to index 0.
    const int group = levelIndex / (phaseCount > 0 ? phaseCount : 1);
    const int i = group % count;
    // A negative level leaves a negative remainder in C++, so it is shifted back into range.
    return i < 0 ? i + count : i;
}

void BackgroundManager::OnFirstEnable() {
    const mc* ball = mc::Instance();
    const bool variant = ball && ball->gameId == GameType::GAME_NEW_BACKGROUNDS;
    if (!variant || m_Backgrounds.empty()) {
        if (variant) {
            rf::Debug::LogError(
                "[BackgroundManager] GAME_NEW_BACKGROUNDS has no backgrounds listed; showing the control background");
        }
        if (rf::GameObject* control = m_ControlBackground.Get()) control->SetActive(true);
        return;
    }
    if (m_BackgroundPhaseCount <= 0) {
        rf::Debug::LogError("[BackgroundManager] m_BackgroundPhaseCount is " + std::to_string(m_BackgroundPhaseCount) +
                            "; it must be positive (using 1)");
        m_BackgroundPhaseCount = 1;
    }
    if (rf::GameObject* control = m_ControlBackground.Get()) control->SetActive(false);
    m_CurrentBackgroundIndex =
        BackgroundIndexFor(Base::currentLevel, m_BackgroundPhaseCount, static_cast<int>(m_Backgrounds.size()));
    for (const auto& bg : m_Backgrounds) {
        // Clears whatever the scene left active before the chosen one is shown.
        if (rf::GameObject* go = bg.Get()) go->SetActive(false);
    }
    if (rf::GameObject* shown = m_Backgrounds[static_cast<size_t>(m_CurrentBackgroundIndex)].Get()) {
        shown->SetActive(true);
    }
}
