#include "game/screens/ProgressBarView.h"

#include <algorithm>

#include "game/tower/Base.h"
#include "game/tower/mc.h"

float ProgressBarView::LevelProgress() {
    const mc* ball = mc::Instance();
    const Base* tower = Base::Instance();
    if (!ball || !tower) return 0.0f;
    // The same share as the failure screen's percentage: the layer the ball is on over the
    // goal's index.
    const int last = static_cast<int>(tower->platforms.size()) - 1;
    if (last <= 0) return 0.0f;
    return std::clamp(static_cast<float>(ball->currentPlatformId) / static_cast<float>(last), 0.0f, 1.0f);
}

void ProgressBarView::LateUpdate() {
    if (rf::RectTransform* fill = m_Fill.Get()) fill->anchorMax.x = LevelProgress();
}
