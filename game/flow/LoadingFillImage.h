#pragma once
#include "engine/core/Component.h"

// The progress fill of the loading screen: 0 empty, 1 full.
class LoadingFillImage : public rf::Component {
public:
    float fillAmount = 0.0f;
};
