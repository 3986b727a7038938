/*
 * Turns the frame's pointer state into UI events, once a frame after input. Process refreshes the
 * layouts, finds the front-most hit, then sends exit and enter, press, drag, release and scroll
 * events in that order. The hovered chain and the press, click and drag targets are kept between
 * frames as Refs, since handlers may destroy objects. Input is sent to the nearest object that
 * handles it, which may be an ancestor of the one hit.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace rf {

EventSystem* EventSystem::current() {
    for (EventSystem* e : FindObjectsOfType<EventSystem>())
        if (e->enabled()) return e;
    return nullptr;
}

bool EventSystem::IsPointerOverUI() {
    const EventSystem* e = current();
    // A press that began on the UI still counts after the pointer slides off it.
    return e && (e->m_Hit || e->m_Captured);
}

void EventSystem::OnEnable() {
    m_Hook = engine().AddHook(FramePhase::AfterInput, [this](float) { Process(); });
}

void EventSystem::OnDisable() {
    // The hook captures `this`, so it must not outlast the enabled state. Hover is dropped without
    // exit events, and a press under way is forgotten, so its release does nothing.
    engine().RemoveHook(m_Hook);
    m_Hook = 0;
    m_Hovered.clear();
    m_Pressed = m_Dragging = m_Captured = false;
}

// Walks canvases and nodes backwards, as the last drawn is in front. A raycast target without any
// handler still stops the search and so shields what is behind it.
GameObject* EventSystem::Raycast(glm::vec2 p) const {
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    std::vector<Graphic*> graphics;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const std::vector<UINode>& nodes = (*it)->nodes();
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            if (!n->blocksRaycasts || !n->screen.Contains(p)) continue;
            if (n->clipped && !n->clip.Contains(p)) continue;
            graphics.clear();
            n->rect->gameObject().GetComponents<Graphic>(graphics);
            for (Graphic* g : graphics)
                if (g->enabled() && g->raycastTarget && g->HitTest(p, *n)) return &n->rect->gameObject();
        }
    }
    return nullptr;
}

std::vector<Ref<GameObject>> EventSystem::Chain(GameObject* from) const {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) chain.emplace_back(&t->gameObject());
    return chain;
}

void EventSystem::Process() {
    Input& input = engine().input();
    // Raycast reads the nodes of the last layout, so this must come first.
    for (Canvas* c : Canvas::ActiveCanvases()) c->UpdateLayout(input.screenWidth(), input.screenHeight());

    const glm::vec2 pos = input.pointerPosition();
    // Taken before the stored position is overwritten below.
    m_Data.delta = pos - m_Data.position;
    m_Data.position = pos;
    m_Data.scrollDelta = input.scrollDelta();
    m_Data.dragThreshold = dragThreshold;
    GameObject* hit = Raycast(pos);
    m_Hit = hit;
    m_Data.hit = hit;

    // Enter and exit along the hierarchy: objects left get exit, objects reached get enter.
    const std::vector<Ref<GameObject>> chain = Chain(hit);
    auto contains = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& g) {
        return std::find(v.begin(), v.end(), g) != v.end();
    };
    // Exits run from the innermost object outwards, enters from the outermost inwards. Moving
    // between two buttons of one panel sends an exit and an enter to the buttons and nothing to
    // the panel.
    for (const Ref<GameObject>& old : m_Hovered)
        if (old && !contains(chain, old)) {
            for (const auto& c : old->components())
                if (auto* h = dynamic_cast<IPointerExitHandler*>(c.get()); h && c->isActiveAndEnabled())
                    h->OnPointerExit(m_Data);
        }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!contains(m_Hovered, *it)) {
            for (const auto& c : (*it)->components())
                if (auto* h = dynamic_cast<IPointerEnterHandler*>(c.get()); h && c->isActiveAndEnabled())
                    h->OnPointerEnter(m_Data);
        }
    // Replaced only now, as both loops compare with the previous frame's chain.
    m_Hovered = chain;

    if (input.GetPointerDown()) {
        m_Pressed = true;
        m_Dragging = false;
        m_EligibleForClick = true;
        m_Captured = hit != nullptr;
        m_Data.pressPosition = pos;
        m_Data.dragging = false;
        // The jump to the press point is not movement, so it must not reach OnDrag.
        m_Data.delta = glm::vec2(0.0f);
        GameObject* down =
            ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(m_Data); });
        m_Click = FindHandler<IPointerClickHandler>(hit);
        // The release goes to whoever took the press, or else to the click target.
        m_Press = down ? down : m_Click.Get();
        m_Drag = FindHandler<IDragHandler>(hit);
        if (m_Drag)
            ExecuteHierarchy<IInitializePotentialDragHandler>(
                m_Drag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(m_Data); });
    } else if (!m_Pressed) {
        // Cleared only on a later frame, so the frame of the release still counts as over the UI.
        m_Captured = false;
    }

    // Measured from the press point: with a threshold of 10, moving by (6, 8) starts the drag.
    // Going that far costs the click even when nothing is draggable, and coming back does not
    // restore it.
    if (m_Pressed && m_Drag && !m_Dragging && glm::length(pos - m_Data.pressPosition) >= dragThreshold) {
        m_Dragging = true;
        m_Data.dragging = true;
        m_EligibleForClick = false;
        ExecuteHierarchy<IBeginDragHandler>(m_Drag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(m_Data); });
    } else if (m_Pressed && glm::length(pos - m_Data.pressPosition) >= dragThreshold) {
        m_EligibleForClick = false;
    }
    // The first OnDrag follows OnBeginDrag in the same frame, carrying that frame's movement only.
    if (m_Dragging && m_Drag && m_Data.delta != glm::vec2(0.0f))
        ExecuteHierarchy<IDragHandler>(m_Drag.Get(), [&](IDragHandler& h) { h.OnDrag(m_Data); });

    if (input.GetPointerUp() && m_Pressed) {
        if (m_Press)
            ExecuteHierarchy<IPointerUpHandler>(m_Press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(m_Data); });
        // The handler is looked up again under the pointer, so pressing a button's icon and
        // releasing on its label still clicks. A started drag has cleared eligibility, so click
        // and end of drag never both fire.
        if (m_EligibleForClick && m_Click && FindHandler<IPointerClickHandler>(hit) == m_Click.Get())
            ExecuteHierarchy<IPointerClickHandler>(m_Click.Get(),
                                                   [&](IPointerClickHandler& h) { h.OnPointerClick(m_Data); });
        if (m_Dragging && m_Drag)
            ExecuteHierarchy<IEndDragHandler>(m_Drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(m_Data); });
        m_Pressed = m_Dragging = false;
        m_Data.dragging = false;
        m_Press = m_Click = m_Drag = nullptr;
    }

    if (m_Data.scrollDelta != 0.0f && hit)
        ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(m_Data); });
}

}  // namespace rf
