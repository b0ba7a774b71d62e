/*
 * Starts an animal's brain like any other and, for a crocodile, switches off collision between its
 * own collider and the collider of each tagged obstacle.
 */
#include "creatures/AnimalNPCBrain.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(AnimalNPCBrain);

void AnimalNPCBrain::Deserialize(platform::JsonReader& reader) {
    NPCBrain::Deserialize(reader);
    reader.Optional("m_isCrocodile", m_isCrocodile);
}

void AnimalNPCBrain::Start() {
    NPCBrain::Start();
    if (!m_isCrocodile)
        return;
    platform::Collider* own = GetCollider();
    if (own == nullptr)
        return;
    // The search runs once, so the flag has to be set before the start, and obstacles created
    // later aren't covered. Tagged objects without a collider are passed over.
    for (platform::GameObject* obstacle :
         platform::GameObject::FindGameObjectsWithTag(CROCODILE_COLLISION_TAG))
        if (platform::Collider* collider = obstacle->GetComponent<platform::Collider>())
            platform::Physics::IgnoreCollision(own, collider);
}

}  // namespace game
