// A small trigger zone of a trap (a trip wire, a pressure plate) that reports
// every collider entering it.
#pragma once

#include "platform/core/Event.h"
#include "platform/object/Component.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace game {

class ProximityTrigger : public platform::Component {
public:
    // (the entering collider, this trigger's own object)
    platform::Event<platform::Collider*, platform::GameObject*> CollisionEvent;

    // The object's collider becomes a trigger.
    void Awake() override;
    void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace game
