#pragma once
#include "game/flow/View.h"

// The HUD shown while a level is played.
class ProgressBarView : public View<ProgressBarView> {};
