/*
 * Lays out a canvas by walking its hierarchy from the root, handing each element a Frame with the
 * inherited rectangle, pixel mapping, alpha, input switches and clip. Visit writes each result to
 * the element's RectTransform and appends a node to m_Nodes, so the list ends up in drawing order
 * with parents first. ActiveCanvases chooses which canvases are walked and in what order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace rf {

float Canvas::ScaleFactorFor(int w, int h) const {
    // Sizes are held at 1 or more, so neither the division nor the logarithm meets a zero.
    const float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
    const float lw = std::log2(static_cast<float>(std::max(w, 1)) / rw);
    const float lh = std::log2(static_cast<float>(std::max(h, 1)) / rh);
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // With a 1080x1920 reference on a 2160x1920 screen, Expand gives scale 1 and a canvas
            // of 2160x1920 units; Shrink gives scale 2 and 1080x960.
            return std::exp2(std::min(lw, lh));
        case ScreenMatchMode::Shrink:
            return std::exp2(std::max(lw, lh));
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // In log space opposite changes cancel: double width and half height at match 0.5 give (1 - 1)
    // / 2 = 0, so scale 1, where a plain average would give 1.25.
    return std::exp2(lw + (lh - lw) * m);
}

void Canvas::UpdateLayout(int w, int h) {
    m_Nodes.clear();
    m_Scale = ScaleFactorFor(w, h);
    const glm::vec2 screen(static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1)));
    const UIRect full{{0.0f, 0.0f}, screen / m_Scale};
    const UIRect screenRect{{0.0f, 0.0f}, screen};
    Frame root{full, glm::vec2(0.0f), glm::vec2(m_Scale), 1.0f, true, true, screenRect, false};
    if (auto* group = GetComponent<CanvasGroup>()) {
        root.alpha = group->alpha;
        root.interactable = group->interactable;
        root.blocks = group->blocksRaycasts;
    }
    if (auto* rt = GetComponent<RectTransform>()) {
        // Rewritten on every layout, so other values set on the canvas's own rectangle do not
        // last.
        rt->anchorMin = glm::vec2(0.0f);
        rt->anchorMax = glm::vec2(1.0f);
        rt->sizeDelta = glm::vec2(0.0f);
        rt->anchoredPosition = glm::vec2(0.0f);
        rt->SetComputed(full, screenRect, m_Scale);
        m_Nodes.push_back({rt, screenRect, m_Scale, root.alpha, root.interactable, root.blocks, screenRect, false});
    }
    if (auto* group = GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange(full, m_Scale);
    for (Transform* child : transform().children()) Visit(*child, root);
}

void Canvas::Visit(Transform& t, const Frame& parent) {
    GameObject& go = t.gameObject();
    // Returning here leaves out the whole subtree, not just this element.
    if (!go.activeInHierarchy() || go.IsDestroying()) return;
    // A copy, so siblings do not affect each other. An object without a RectTransform passes its
    // parent's frame on unchanged.
    Frame f = parent;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt) {
        const float pixels = parent.scale.x;
        if (auto* fitter = go.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Fit(*rt, pixels);
        const UIRect local = rt->ComputeLocal(parent.local);
        const glm::vec2 s(t.localScale());
        // The pivot must land on the same pixel whatever the scale. With parent offset 0 and scale
        // 2, pivot at 100 and s = 0.5, the offset is 2 * 50 = 100 and the scale 1, so the pivot
        // maps to 100 + 100 = 200, as it does unscaled.
        const glm::vec2 pivotAt = local.min + local.size() * rt->pivot;
        // Scale about the pivot: own units map to the parent's, then to pixels.
        f.offset = parent.offset + parent.scale * (pivotAt * (glm::vec2(1.0f) - s));
        f.scale = parent.scale * s;
        f.local = local;
        UIRect screen{f.offset + f.scale * local.min, f.offset + f.scale * local.max};
        // A negative scale mirrors the corners; they are put back in order for the hit and clip
        // tests.
        if (screen.max.x < screen.min.x) std::swap(screen.max.x, screen.min.x);
        if (screen.max.y < screen.min.y) std::swap(screen.max.y, screen.min.y);
        rt->SetComputed(local, screen, std::abs(f.scale.x));

        if (auto* group = go.GetComponent<CanvasGroup>(); group && group->enabled()) {
            if (group->ignoreParentGroups) {
                f.alpha = group->alpha;
                f.interactable = group->interactable;
                f.blocks = group->blocksRaycasts;
            } else {
                f.alpha *= group->alpha;
                f.interactable = f.interactable && group->interactable;
                f.blocks = f.blocks && group->blocksRaycasts;
            }
        }
        // The element's own group already counts here, but the clip is the parent's: a mask cuts
        // what is below it, not itself.
        m_Nodes.push_back(
            {rt, screen, std::abs(f.scale.x), f.alpha, f.interactable, f.blocks, parent.clip, parent.clipped});
        // The first mask sets the clip, and nested ones can only narrow it.
        if (auto* mask = go.GetComponent<RectMask>(); mask && mask->enabled()) {
            f.clip = f.clipped ? f.clip.Intersect(screen) : screen;
            f.clipped = true;
        }
        // Needs this element's final rectangle, and must run before the children are visited and
        // placed.
        if (auto* group = go.GetComponent<LayoutGroup>(); group && group->enabled())
            group->Arrange(local, std::abs(f.scale.x));
    }
    for (Transform* child : t.children()) Visit(*child, f);
}

void Canvas::ForceUpdateCanvases() {
    const Input& input = Input::Current();
    for (Canvas* c : ActiveCanvases()) c->UpdateLayout(input.screenWidth(), input.screenHeight());
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> all = FindObjectsOfType<Canvas>();
    std::vector<Canvas*> roots;
    for (Canvas* c : all) {
        if (!c->enabled()) continue;
        const Transform* p = c->transform().parent();
        bool nested = false;
        // An ancestor canvas counts even when disabled. Visit walks through nested canvases as
        // ordinary elements, so listing them here would lay them out twice.
        for (; p && !nested; p = p->parent()) nested = p->gameObject().GetComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    // Stable, so canvases of equal order keep the order they were found in.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

}  // namespace rf
