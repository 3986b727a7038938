#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace rf {

class RectTransform;
class Transform;

// One element of a canvas as the last layout left it, in hierarchy (draw) order.
struct UINode {
    RectTransform* rect = nullptr;
    UIRect screen;               // pixels, bottom-left origin
    float scale = 1.0f;          // pixels per own unit
    float alpha = 1.0f;          // product of the canvas groups above
    bool interactable = true;    // every canvas group above is interactable
    bool blocksRaycasts = true;  // every canvas group above blocks input
    UIRect clip;                 // the masks above, intersected (screen pixels)
    bool clipped = false;
};

// The root of a screen-space UI, drawn over the 3D scene. It scales its children from a
// reference resolution: the scale follows the screen's width (match 0), its height
// (match 1) or a blend of both in log space, so one layout fits every phone shape. The
// canvas's own rectangle always covers the screen, in reference units.
//
// Canvases draw in `sortingOrder` (then creation) order; inside one, hierarchy order
// decides both drawing (later on top) and hits (front-most first).
class Canvas : public Component {
public:
    // MatchWidthOrHeight: as above. Expand: the whole reference rectangle always fits (the
    // canvas grows past it along one axis). Shrink: the reference rectangle always covers
    // the screen (it is cut along one axis).
    enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight, Expand, Shrink };

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;

    // Pixels per reference unit on a screen of this size.
    float ScaleFactorFor(int screenWidth, int screenHeight) const;
    float scaleFactor() const { return m_Scale; }

    // Lays out every active element below for a screen of this size: content size fitters,
    // layout groups, then rectangles, canvas groups and masks.
    void UpdateLayout(int screenWidth, int screenHeight);
    // The elements of the last layout, parents before children.
    const std::vector<UINode>& nodes() const { return m_Nodes; }

    // Lays out every active canvas now for the input layer's screen size (code that reads
    // rectangles right after changing them).
    static void ForceUpdateCanvases();
    // Root canvases of the loaded scenes (not nested in another), in drawing order.
    static std::vector<Canvas*> ActiveCanvases();

private:
    struct Frame {
        UIRect local;
        glm::vec2 offset;
        glm::vec2 scale;
        float alpha;
        bool interactable, blocks;
        UIRect clip;
        bool clipped;
    };
    void Visit(Transform& t, const Frame& parent);

    std::vector<UINode> m_Nodes;
    float m_Scale = 1.0f;
};

}  // namespace rf
