#include "needs/TreeFallController.h"

#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(TreeFallController);

namespace {

constexpr std::pair<std::string_view, platform::ForceMode> kForceModeNames[] = {
    {"Force", platform::ForceMode::Force},
    {"Acceleration", platform::ForceMode::Acceleration},
    {"Impulse", platform::ForceMode::Impulse},
    {"VelocityChange", platform::ForceMode::VelocityChange},
};

}  // namespace

void TreeFallController::Awake() {
    if (!m_rigidbodyName.empty()) {
        if (platform::Transform* child = transform()->Find(m_rigidbodyName))
            m_rigidbody = child->gameObject()->GetComponent<platform::Rigidbody>();
    }
    if (!m_rigidbody)
        m_rigidbody = GetComponent<platform::Rigidbody>();
    platform::Rigidbody* body = m_rigidbody.Get();
    if (body == nullptr)
        return;
    m_originalPosition = body->transform()->localPosition();
    m_originalRotation = body->transform()->localRotation();
    body->SetIsKinematic(true);
}

void TreeFallController::DirectionToFall(const platform::Vector3& direction) {
    platform::Rigidbody* body = m_rigidbody.Get();
    if (body == nullptr)
        return;
    body->SetIsKinematic(false);
    body->AddForce(direction * m_force, m_forceMode);
}

void TreeFallController::Recycle(bool /*recycleAll*/) {
    platform::Rigidbody* body = m_rigidbody.Get();
    if (body == nullptr)
        return;
    body->SetIsKinematic(true);
    body->transform()->SetLocalPositionAndRotation(m_originalPosition, m_originalRotation);
}

void TreeFallController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_rigidbody", m_rigidbodyName);
    reader.Optional("m_force", m_force);
    reader.OptionalEnum("m_forceMode", m_forceMode, kForceModeNames);
}

}  // namespace game
