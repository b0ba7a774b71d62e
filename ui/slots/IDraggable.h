// The game's drag interface, shared by the slot widgets and the touch
// interceptor: what a draggable element hears from the start to the end of a
// drag, with the toolkit's pointer event.
#pragma once

#include "platform/ui/PointerEvents.h"

namespace game {

class IDraggable {
public:
    virtual ~IDraggable() = default;
    virtual void OnDragStarts() = 0;
    virtual void OnDrag(platform::PointerEventData& eventData) = 0;
    virtual void OnDrop(platform::PointerEventData& eventData) = 0;
    virtual void OnEndDrag(platform::PointerEventData& eventData) = 0;
};

}  // namespace game
