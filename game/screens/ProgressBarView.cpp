#include "game/screens/ProgressBarView.h"

#include <algorithm>

#include "game/tower/Base.h"
#include "game/tower/mc.h"

float ProgressBarView::LevelProgress() {
    const mc* ball = mc::Instance();
    const Base* tower = Base::Instance();
    if (!ball || !tower) return 0.0f;
    // The goal is the last layer of the log: it is reached, not passed.
    const int layers = static_cast<int>(tower->buildLog().size()) - 1;
    if (layers <= 0) return 0.0f;
    return std::clamp(static_cast<float>(ball->layersPassed()) / static_cast<float>(layers), 0.0f, 1.0f);
}

void ProgressBarView::LateUpdate() {
    if (rf::RectTransform* fill = m_Fill.Get()) fill->anchorMax.x = LevelProgress();
}
