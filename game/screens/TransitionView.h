#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"

enum class ETransitionType : int32_t { HORIZONTAL = 0, VERTICAL = 1 };

struct TransitionData {
    float m_Delay = 0.0f;
    float m_Duration = 0.3f;
    rf::Ease m_Ease = rf::Ease::OutQuad;
};

// Slides an interface panel in along one axis, from 0 to its authored anchored position,
// and out again. A plain transition view slides in when first enabled.
class TransitionView : public rf::Component {
public:
    ETransitionType m_TransitionType = ETransitionType::HORIZONTAL;
    TransitionData m_TransitionData;

    // From 0 on the axis to the authored position, after the delay.
    void TransitionShow();
    // Back to 0 on the axis, without delay.
    void TransitionHide();

protected:
    // Takes the panel's rectangle and its authored position.
    void Awake() override;
    void OnFirstEnable() override;
    // The base clean-up: stops the running slide.
    void OnDestroy() override;
    int Axis() const { return m_TransitionType == ETransitionType::HORIZONTAL ? 0 : 1; }

    rf::Ref<rf::RectTransform> m_RectTransform;
    glm::vec2 m_EndPos{0.0f};
    rf::TweenHandle m_Slide;
};
