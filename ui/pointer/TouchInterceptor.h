// A pointer sink: laid over an area, it takes the first finger's taps, drags
// and drops there and marks them used, so they reach nothing else. Other
// fingers pass unmarked.
#pragma once

#include "platform/object/Component.h"
#include "platform/ui/PointerEvents.h"
#include "ui/slots/IDraggable.h"

namespace game {

class TouchInterceptor : public platform::Component,
                         public IDraggable,
                         public platform::IPointerClickHandler,
                         public platform::IDragHandler,
                         public platform::IEndDragHandler,
                         public platform::IDropHandler {
public:
    void OnPointerClick(platform::PointerEventData& eventData) override { Intercept(eventData); }
    // Both the toolkit's drag and the game's drag interface.
    void OnDrag(platform::PointerEventData& eventData) override { Intercept(eventData); }
    void OnEndDrag(platform::PointerEventData& eventData) override { Intercept(eventData); }
    void OnDrop(platform::PointerEventData& eventData) override { Intercept(eventData); }
    void OnDragStarts() override {}

private:
    static void Intercept(platform::PointerEventData& eventData) {
        if (eventData.pointerId == 0)
            eventData.Use();
    }
};

}  // namespace game
