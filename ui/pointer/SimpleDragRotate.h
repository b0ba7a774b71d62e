// Turns a 3D model shown behind a window as the player drags across it: the
// drag handler of the model's touch area.
#pragma once

#include "platform/object/Component.h"
#include "platform/ui/PointerEvents.h"

namespace game {

class SimpleDragRotate : public platform::Component, public platform::IDragHandler {
public:
    // Turns the object about its own y axis by the speed times the
    // pointer's horizontal movement of this event, in degrees.
    void OnDrag(platform::PointerEventData& eventData) override;

    float Speed() const { return m_speed; }
    void SetSpeed(float degreesPerPixel) { m_speed = degreesPerPixel; }

    // Field "m_speed" (degrees per pixel), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    float m_speed = 0.125f;
};

}  // namespace game
