#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/RunState.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

struct PointerState {
    PointerEventData data;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    bool eligibleForClick = false;
    bool dragging = false;
};

PointerState& S() {
    static PointerState state;
    return state;
}

template <class H>
bool HasHandler(const GameObject* go) {
    for (const auto& c : go->components()) {
        if (!c->IsPendingDestroy() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            return true;
    }
    return false;
}

// The first object from `target` up with an active, enabled handler.
template <class H>
GameObject* FindHandler(GameObject* target) {
    for (Transform* t = target != nullptr ? target->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        if (HasHandler<H>(t->gameObject()))
            return t->gameObject();
    }
    return nullptr;
}

// Calls every active, enabled handler on `go`. Handlers may destroy or
// disable one another, so each is looked at again right before its call.
template <class H>
bool Execute(GameObject* go, void (H::*method)(PointerEventData&)) {
    if (go == nullptr)
        return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components()) {
        if (!c->IsPendingDestroy() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            handlers.emplace_back(c.get());
    }
    bool delivered = false;
    S().data.used = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (c == nullptr || !c->isActiveAndEnabled())
            continue;
        (dynamic_cast<H*>(c)->*method)(S().data);
        delivered = true;
    }
    return delivered;
}

Vector2 CentreOf(const GameObject* go) {
    if (go != nullptr) {
        if (const auto* rt = go->GetComponent<RectTransform>())
            return rt->worldRect().center();
    }
    return Vector2::zero();
}

// Moves the pointer to `position` over `over` (null: over nothing).
void MovePointer(Vector2 position, GameObject* over) {
    PointerEventData& d = S().data;
    d.delta = position - d.position;
    d.position = position;
    d.pointerCurrentRaycast = RaycastResult{};
    d.pointerCurrentRaycast.gameObject = over;
    d.pointerCurrentRaycast.screenPosition = position;
}

void MovePointer(Vector2 position) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(position, hits);
    MovePointer(position, nullptr);
    if (!hits.empty())
        S().data.pointerCurrentRaycast = hits.front();
}

GameObject* Over() {
    return S().data.pointerCurrentRaycast.gameObject.Get();
}

void CollectHits(GameObject* go, Vector2 point, int sortingOrder, bool isRoot, int& drawIndex,
                 std::vector<RaycastResult>& out) {
    if (!go->activeInHierarchy())
        return;
    if (!isRoot) {
        if (const Canvas* nested = go->GetComponent<Canvas>()) {
            if (!nested->enabled())
                return;
            if (nested->overrideSorting())
                sortingOrder = nested->sortingOrder();
        }
    }
    for (const CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
        if (group->enabled() && !group->blocksRaycasts())
            return;
    }
    bool drawn = false;
    bool hit = false;
    for (const Graphic* g : go->GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled() || !g->raycastTarget())
            continue;
        drawn = true;
        if (const RectTransform* rt = g->rectTransform();
            rt != nullptr && rt->ContainsScreenPoint(point))
            hit = true;
    }
    if (drawn)
        ++drawIndex;
    if (hit)
        out.push_back(RaycastResult{go, sortingOrder, drawIndex, point});
    for (Transform* child : go->transform()->children())
        CollectHits(child->gameObject(), point, sortingOrder, false, drawIndex, out);
}

bool DoPointerDown(GameObject* target) {
    PointerState& s = S();
    s.data.pressPosition = s.data.position;
    s.press.Reset();
    s.data.pointerPress.Reset();
    s.eligibleForClick = false;
    if (!EventSystem::CanReceivePointer(target))
        return false;
    GameObject* down = FindHandler<IPointerDownHandler>(target);
    const bool delivered = Execute(down, &IPointerDownHandler::OnPointerDown);
    GameObject* press = down != nullptr ? down : FindHandler<IPointerClickHandler>(target);
    s.press = press;
    s.data.pointerPress = press;
    s.eligibleForClick = press != nullptr;
    return delivered;
}

bool DoPointerUp(GameObject* target, bool& clicked) {
    PointerState& s = S();
    clicked = false;
    GameObject* pressed = s.press.Get();
    const bool eligible = s.eligibleForClick;
    s.press.Reset();
    s.eligibleForClick = false;
    bool delivered = Execute(pressed, &IPointerUpHandler::OnPointerUp);
    if (pressed != nullptr && eligible && EventSystem::CanReceivePointer(target) &&
        FindHandler<IPointerClickHandler>(target) == pressed) {
        clicked = Execute(pressed, &IPointerClickHandler::OnPointerClick);
        delivered = delivered || clicked;
    }
    s.data.pointerPress.Reset();
    return delivered;
}

// Ends the drag under way, telling the dragged object, without a drop.
void FinishDrag() {
    PointerState& s = S();
    if (!s.dragging)
        return;
    s.dragging = false;
    GameObject* dragged = s.drag.Get();
    Execute(dragged, &IEndDragHandler::OnEndDrag);
    if (!s.dragging) {
        s.drag.Reset();
        s.data.pointerDrag.Reset();
        s.data.dragging = false;
    }
}

bool DoBeginDrag(GameObject* target) {
    PointerState& s = S();
    FinishDrag();
    if (!s.press)
        s.data.pressPosition = s.data.position;
    if (!EventSystem::CanReceivePointer(target))
        return false;
    GameObject* dragged = FindHandler<IDragHandler>(target);
    if (dragged == nullptr)
        return false;
    s.drag = dragged;
    s.dragging = true;
    s.eligibleForClick = false;
    s.data.pointerDrag = dragged;
    s.data.dragging = true;
    Execute(dragged, &IBeginDragHandler::OnBeginDrag);
    return true;
}

bool DoEndDrag(GameObject* dropTarget) {
    PointerState& s = S();
    if (!s.dragging)
        return false;
    bool dropped = false;
    if (EventSystem::CanReceivePointer(dropTarget))
        dropped = Execute(FindHandler<IDropHandler>(dropTarget), &IDropHandler::OnDrop);
    FinishDrag();
    return dropped;
}

}  // namespace

bool EventSystem::CanReceivePointer(const GameObject* target) {
    if (target == nullptr || !target->activeInHierarchy())
        return false;
    for (const Transform* t = target->transform(); t != nullptr; t = t->parent()) {
        for (const Canvas* canvas : t->gameObject()->GetComponents<Canvas>()) {
            if (!canvas->enabled())
                return false;
        }
    }
    return CanvasGroup::GroupsBlockRaycasts(target);
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    std::vector<Canvas*> roots;
    Canvas::GetActiveRootCanvases(roots);
    int drawIndex = 0;
    for (Canvas* root : roots)
        CollectHits(root->gameObject(), screenPoint, root->sortingOrder(), true, drawIndex, out);
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    RaycastAll(screenPoint, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

bool EventSystem::Click(GameObject* target) {
    PointerDown(target);
    bool clicked = false;
    MovePointer(CentreOf(target), target);
    DoPointerUp(target, clicked);
    return clicked;
}

bool EventSystem::Click(Vector2 screenPoint) {
    PointerDown(screenPoint);
    bool clicked = false;
    MovePointer(screenPoint);
    DoPointerUp(Over(), clicked);
    return clicked;
}

bool EventSystem::PointerDown(GameObject* target) {
    MovePointer(CentreOf(target), target);
    return DoPointerDown(target);
}

bool EventSystem::PointerDown(Vector2 screenPoint) {
    MovePointer(screenPoint);
    return DoPointerDown(Over());
}

bool EventSystem::PointerUp(GameObject* target) {
    bool clicked = false;
    MovePointer(CentreOf(target), target);
    return DoPointerUp(target, clicked);
}

bool EventSystem::PointerUp(Vector2 screenPoint) {
    bool clicked = false;
    MovePointer(screenPoint);
    return DoPointerUp(Over(), clicked);
}

bool EventSystem::BeginDrag(GameObject* target) {
    MovePointer(CentreOf(target), target);
    return DoBeginDrag(target);
}

bool EventSystem::BeginDrag(Vector2 screenPoint) {
    MovePointer(screenPoint);
    return DoBeginDrag(Over());
}

bool EventSystem::Drag(Vector2 screenPoint) {
    PointerState& s = S();
    if (!s.dragging)
        return false;
    MovePointer(screenPoint);
    if (!s.drag) {
        FinishDrag();
        return false;
    }
    return Execute(s.drag.Get(), &IDragHandler::OnDrag);
}

bool EventSystem::EndDrag(GameObject* dropTarget) {
    if (!S().dragging)
        return false;
    MovePointer(CentreOf(dropTarget), dropTarget);
    return DoEndDrag(dropTarget);
}

bool EventSystem::EndDrag(Vector2 screenPoint) {
    if (!S().dragging)
        return false;
    MovePointer(screenPoint);
    return DoEndDrag(Over());
}

bool EventSystem::IsDragging() {
    return S().dragging && S().drag;
}

bool EventSystem::Scroll(GameObject* target, Vector2 delta) {
    MovePointer(CentreOf(target), target);
    if (!CanReceivePointer(target))
        return false;
    PointerEventData& d = S().data;
    d.scrollDelta = delta;
    const bool delivered = Execute(FindHandler<IScrollHandler>(target), &IScrollHandler::OnScroll);
    d.scrollDelta = Vector2();
    return delivered;
}

bool EventSystem::Scroll(Vector2 screenPoint, Vector2 delta) {
    MovePointer(screenPoint);
    GameObject* over = Over();
    if (!CanReceivePointer(over))
        return false;
    PointerEventData& d = S().data;
    d.scrollDelta = delta;
    const bool delivered = Execute(FindHandler<IScrollHandler>(over), &IScrollHandler::OnScroll);
    d.scrollDelta = Vector2();
    return delivered;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    for (const Touch& touch : Input::touches()) {
        if (touch.fingerId == pointerId)
            return Raycast(touch.position) != nullptr;
    }
    return pointerId == 0 && Raycast(Input::mousePosition()) != nullptr;
}

const PointerEventData& EventSystem::currentEventData() {
    return S().data;
}

// A press or drag under way when a run ended does not reach the next one.
REGISTER_RUN_STATE_RESET(EventSystem::Reset);

void EventSystem::Reset() {
    S() = PointerState{};
}

}  // namespace platform
