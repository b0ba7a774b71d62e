/*
 * Moves its object to the target's position at each update, with x and z clamped to a rectangle
 * and the height copied. The target is set directly or found by name once at start; until there is
 * one, the object stays put.
 */
#include "camera_hud/PlayerFollower.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(PlayerFollower);

void PlayerFollower::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_target", m_targetName);
    reader.Optional("m_bounds", m_bounds);
}

void PlayerFollower::Start() {
    // A target set before the start wins over the name in the data.
    if (m_target || m_targetName.empty())
        return;
    if (platform::GameObject* found = platform::GameObject::Find(m_targetName))
        m_target = found->transform();
    else
        platform::Debug::LogWarning("[WARNING] " + gameObject()->name() + ": no target object '" +
                                    m_targetName + "'");
}

void PlayerFollower::Update() {
    const platform::Transform* target = m_target.Get();
    if (target == nullptr)
        return;
    const platform::Vector3 t = target->position();
    // max before min: a rectangle of negative size pins to its minimum corner
    // instead of asserting.
    const float x = std::max(m_bounds.x, std::min(t.x, m_bounds.x + m_bounds.z));
    // The rectangle's y and w belong to the z axis.
    const float z = std::max(m_bounds.y, std::min(t.z, m_bounds.y + m_bounds.w));
    transform()->SetPosition(platform::Vector3{x, t.y, z});
}

}  // namespace game
