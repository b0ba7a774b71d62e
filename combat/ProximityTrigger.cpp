/*
 * Makes the object's own collider a trigger on waking, then passes what enters it to
 * CollisionEvent's listeners, along with the trigger's object.
 */
#include "combat/ProximityTrigger.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ProximityTrigger);

void ProximityTrigger::Awake() {
    if (auto* collider = GetComponent<platform::Collider>())
        collider->SetIsTrigger(true);
}

void ProximityTrigger::OnTriggerEnter(platform::Collider* other) {
    CollisionEvent.Invoke(other, gameObject());
}

}  // namespace game
