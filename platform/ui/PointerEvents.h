// What the pointer tells the UI: the event data handed to handlers and the
// handler interfaces a component implements to hear about presses, clicks,
// drags and drops. The EventSystem finds the handlers and calls them.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {

class GameObject;

// One hit of a raycast over the UI.
struct RaycastResult {
    Ref<GameObject> gameObject;
    // Sorting order of the canvas the hit belongs to.
    int sortingOrder = 0;
    // Draw order among all hits: higher is drawn later, on top.
    int depth = 0;
    Vector2 screenPosition;
};

class PointerEventData {
public:
    // Where the pointer is now, and how far it moved since the last event.
    Vector2 position;
    Vector2 delta;
    // Where the pointer went down.
    Vector2 pressPosition;
    // How far the scroll wheel (or a pinch read as one) turned, in pixels.
    Vector2 scrollDelta;
    // What the pointer is over (empty when over nothing).
    RaycastResult pointerCurrentRaycast;
    // The object that took the press, and the one being dragged.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    // Which finger: 0 for the first (and the mouse), 1 for a second, ...
    int pointerId = 0;
    // Set by a handler that has dealt with the event; cleared before each
    // event is sent.
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace platform
