#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/SingletonMB.h"

// Base of the fading screens. Show and Hide fade the root canvas group in or out over the
// authored durations (game time); while a fade runs the group takes no input.
template <class T>
class View : public SingletonMB<T> {
public:
    using StateEvent = rf::Event<>;
    // Raised by Show, Hide and at the end of a fade; shared by all views of one class.
    static inline StateEvent OnShow;
    static inline StateEvent OnHide;
    static inline StateEvent OnTransitionFinished;

    float m_FadeInDuration = 0.3f;
    float m_FadeOutDuration = 0.3f;
    rf::Ref<rf::CanvasGroup> m_Group;  // set in the scene; else the object's own group

    // Starts the fade in, then raises OnShow.
    virtual void Show() {
        StartFade(true);
        OnShow.Raise();
    }
    // Starts the fade out when visible, then raises OnHide (also when already hidden).
    virtual void Hide() {
        if (m_Visible) StartFade(false);
        OnHide.Raise();
    }
    bool IsVisible() const { return m_Visible; }
    bool InTransition() const { return m_InTransition; }

    // Hidden at once: alpha 0, no input.
    void Init() override {
        if (!m_Group) m_Group = this->template GetComponent<rf::CanvasGroup>();
        m_Visible = false;
        if (rf::CanvasGroup* g = m_Group.Get()) {
            g->alpha = 0.0f;
            g->interactable = false;
            g->blocksRaycasts = false;
        }
    }

protected:
    // On creation: Init.
    void Awake() override { Init(); }

    // Advances the running fade.
    void Update() override {
        if (!m_InTransition) return;
        const float now = rf::Time::time();
        const float t = m_Duration > 0.0f ? (now - m_StartTime) / m_Duration : 1.0f;
        rf::CanvasGroup* g = m_Group.Get();
        if (t < 1.0f) {
            if (g) g->alpha = m_Visible ? t : 1.0f - t;
            return;
        }
        m_InTransition = false;
        if (g) {
            g->alpha = m_Visible ? 1.0f : 0.0f;
            g->interactable = m_Visible;
            g->blocksRaycasts = m_Visible;
        }
        OnTransitionFinished.Raise();
    }

    bool m_Visible = false;
    float m_StartTime = 0.0f;
    float m_Duration = 0.0f;
    bool m_InTransition = false;

private:
    void StartFade(bool visible) {
        m_Visible = visible;
        m_StartTime = rf::Time::time();
        m_InTransition = true;
        m_Duration = visible ? m_FadeInDuration : m_FadeOutDuration;
        if (rf::CanvasGroup* g = m_Group.Get()) {
            g->interactable = false;
            g->blocksRaycasts = false;
        }
    }
};
