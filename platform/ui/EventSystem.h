// Routes the one pointer to the UI. Tests and the runner drive it: by target
// (the pointer at the centre of the object's rect) or by screen point (the
// topmost hit of a raycast). An event goes to the first object, from the
// target up through its parents, with an active and enabled component that
// handles it, and to every such component there. Drags go to the object
// that handles dragging; begin and end drag, pointer up and click go to the
// objects that took the drag and the press.
//
// A target takes no event while it is inactive in the hierarchy, below a
// disabled canvas, or below a canvas group that does not block raycasts.
// Widgets that are not interactable (themselves or through a canvas group)
// still take their events and ignore them, so nothing behind them hears.
//
// Scrolls go, like presses, to the first scroll handler from the object
// under the pointer up; the event's scrollDelta holds the turn in pixels.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class GameObject;

class EventSystem {
public:
    // Every graphic that takes raycasts under the point, topmost first: by
    // canvas sorting order, then by draw order (later siblings and children
    // on top). Skips what is inactive, disabled, outside any canvas, or
    // below a canvas group that does not block raycasts.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // The topmost hit's object, or null.
    static GameObject* Raycast(Vector2 screenPoint);

    // Pointer down then up on the same target. True when a click handler
    // took the click.
    static bool Click(GameObject* target);
    static bool Click(Vector2 screenPoint);

    // True when a handler took the event. Pointer up ends the press: the
    // object that took it hears the release, and the click follows when the
    // pointer is released over that same object without a drag in between.
    static bool PointerDown(GameObject* target);
    static bool PointerDown(Vector2 screenPoint);
    static bool PointerUp(GameObject* target);
    static bool PointerUp(Vector2 screenPoint);

    // Starts dragging the drag handler at the target (ending a drag still
    // under way first); false when there is none. A drag cancels the click
    // of the press it began in.
    static bool BeginDrag(GameObject* target);
    static bool BeginDrag(Vector2 screenPoint);
    // Moves the drag; false when no drag is under way.
    static bool Drag(Vector2 screenPoint);
    // Drops on the target (or the topmost hit), then ends the drag. True when
    // a drop handler took the drop.
    static bool EndDrag(GameObject* dropTarget);
    static bool EndDrag(Vector2 screenPoint);
    static bool IsDragging();

    // Scrolls by delta over the target (the pointer at its centre) or over
    // the topmost hit. True when a scroll handler took it. The delta is on
    // the event data only while the event is sent.
    static bool Scroll(GameObject* target, Vector2 delta);
    static bool Scroll(Vector2 screenPoint, Vector2 delta);

    // Whether a UI element that takes raycasts lies under the pointer with
    // that id (as PointerEventData::pointerId): the finger with that id when
    // it is on the screen this frame, else, for id 0, the mouse; at their
    // positions in Input. False for any other finger that is not down.
    static bool IsPointerOverGameObject(int pointerId = 0);

    // The data the last event was sent with.
    static const PointerEventData& currentEventData();

    // Forgets any press or drag under way; Engine::Reset runs it.
    static void Reset();

    // Whether the pointer could reach the object at all (see above).
    static bool CanReceivePointer(const GameObject* target);
};

}  // namespace platform
