/*
 * Tweens a panel along one axis between 0 and the position it had at Awake, with one handle
 * holding the current slide.
 */
#include "game/screens/TransitionView.h"

#include "engine/tween/Tweens.h"

void TransitionView::Awake() {
    m_RectTransform = GetComponent<rf::RectTransform>();
    // Must be read before any slide, which overwrites this position.
    if (rf::RectTransform* r = m_RectTransform.Get()) m_EndPos = r->anchoredPosition;
}

void TransitionView::OnFirstEnable() {
    TransitionShow();
}

void TransitionView::TransitionShow() {
    rf::RectTransform* r = m_RectTransform.Get();
    if (!r) return;
    m_Slide.Kill();
    // Set at once, so the panel waits at 0 while the delay runs.
    r->anchoredPosition[Axis()] = 0.0f;
    m_Slide = rf::Tweens::AnchorPosAxis(*r, Axis(), m_EndPos[Axis()], m_TransitionData.m_Duration);
    m_Slide.SetDelay(m_TransitionData.m_Delay).SetEase(m_TransitionData.m_Ease);
}

void TransitionView::TransitionHide() {
    rf::RectTransform* r = m_RectTransform.Get();
    if (!r) return;
    m_Slide.Kill();
    m_Slide = rf::Tweens::AnchorPosAxis(*r, Axis(), 0.0f, m_TransitionData.m_Duration);
    m_Slide.SetEase(m_TransitionData.m_Ease);
}

void TransitionView::OnDestroy() { m_Slide.Kill(); }
