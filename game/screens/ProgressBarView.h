#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/View.h"

// The HUD shown while a level is played: the score, the coins and the level's progress
// bar between the from and to level numbers (texts the ball writes).
class ProgressBarView : public View<ProgressBarView> {
public:
    // The bar's filled part, stretched over the track from its left end: its right anchor
    // follows the progress. May be absent.
    rf::Ref<rf::RectTransform> m_Fill;

    // The share of the current level the ball has come down, 0..1 (0 with no ball or a
    // tower of one layer).
    static float LevelProgress();

protected:
    // Each frame after the ball moved: the fill follows the level's progress.
    void LateUpdate() override;
};
