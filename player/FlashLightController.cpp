/*
 * Moves, turns and scales one light transform once per frame. Awake turns the configured paths
 * into references and RecordRest stores the light's starting rotation and parent, which LateUpdate
 * then uses as the pose to return to. LateUpdate works in three steps on the same light: position
 * in the anchor's space, rotation by aim, walk or rest, and a uniform scale from the obstacle
 * distance. The human controller supplies the directions and the distance, and is looked up on the
 * player when first needed.
 */
#include "player/FlashLightController.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/HumanController.h"

namespace game {

REGISTER_COMPONENT(FlashLightController);

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

namespace {

// Farther than this from its offset the light jumps there instead of easing.
const float kSnapDistance = std::sqrt(10.0f);
// Share of the remaining gap closed per second of frame time: at dt 0.1 the scale moves 0.3 of the
// way to its target.
constexpr float kScaleDampSpeed = 3.0f;
// Compared with a squared length, so it stands for a movement vector 0.1 long.
constexpr float kMinMovementSqr = 0.01f;

}  // namespace

void FlashLightController::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    reader.Optional("m_playerTransform", m_playerTransformPath);
    reader.Optional("m_flashlight", m_flashlightPath);
    reader.Optional("m_flashlightAnchor", m_flashlightAnchorPath);
    reader.Optional("m_flashlightOffset", m_flashlightOffset);
    reader.Optional("m_xSpeed", m_xSpeed);
    reader.Optional("m_ySpeed", m_ySpeed);
    reader.Optional("m_zSpeed", m_zSpeed);
    reader.Optional("m_rotationSpeed", m_rotationSpeed);
    reader.Optional("m_coneDist", m_coneDist);
}

void FlashLightController::Awake() {
    auto resolve = [this](const std::string& path, platform::Transform* from,
                          platform::Ref<platform::Transform>& into) {
        // A reference that was set before Awake wins over its path.
        if (path.empty() || into)
            return;
        into = from->Find(path);
        if (!into)
            platform::Debug::LogError("[ERROR] FlashLightController of " + gameObject()->name() +
                                      " can't find " + path);
    };
    resolve(m_playerTransformPath, transform()->root(), m_playerTransform);
    resolve(m_flashlightPath, transform(), m_flashlight);
    resolve(m_flashlightAnchorPath, transform(), m_flashlightAnchor);
    // The fallback needs an empty path. A path that was given but not found leaves the reference
    // empty, and LateUpdate then does nothing.
    if (!m_playerTransform && m_playerTransformPath.empty())
        m_playerTransform = transform()->root();
    if (!m_flashlight && m_flashlightPath.empty())
        m_flashlight = transform();
    // Has to follow the lookups above, as it reads from m_flashlight.
    RecordRest();
}

void FlashLightController::SetPlayerTransform(platform::Transform* playerTransform) {
    m_playerTransform = playerTransform;
    // The cached controller belongs to the previous player; clearing it makes Controller() look on
    // the new one.
    m_humanController.Reset();
}

void FlashLightController::SetFlashlight(platform::Transform* flashlight) {
    m_flashlight = flashlight;
    RecordRest();
}

// Keeps two rotations in different spaces: m_originalRotation is local to the parent, m_rotation
// is in world space. Without a light the earlier values stay.
void FlashLightController::RecordRest() {
    platform::Transform* light = m_flashlight.Get();
    if (light == nullptr)
        return;
    m_originalRotation = light->localRotation();
    m_flashlightParent = light->parent();
    m_rotation = light->rotation();
    if (!m_flashlightAnchor && m_flashlightAnchorPath.empty())
        m_flashlightAnchor = light->parent();
}

// A failed lookup is not remembered, so it is tried again on the next call.
HumanController* FlashLightController::Controller() {
    if (!m_humanController) {
        if (platform::Transform* player = m_playerTransform.Get())
            m_humanController = player->gameObject()->GetComponent<HumanController>();
    }
    return m_humanController.Get();
}

void FlashLightController::LateUpdate() {
    HumanController* controller = Controller();
    platform::Transform* light = m_flashlight.Get();
    if (controller == nullptr || !controller->Initialized() || light == nullptr)
        return;
    const float dt = platform::Time::deltaTime();

    if (const platform::Transform* anchor = m_flashlightAnchor.Get()) {
        Vector3 local = anchor->InverseTransformPoint(light->position());
        // Clamp01 limits the step to the whole gap, so a long frame lands on the offset and does
        // not overshoot.
        local.x = Mathf::Lerp(local.x, m_flashlightOffset.x, Mathf::Clamp01(dt * m_xSpeed));
        local.y = Mathf::Lerp(local.y, m_flashlightOffset.y, Mathf::Clamp01(dt * m_ySpeed));
        local.z = Mathf::Lerp(local.z, m_flashlightOffset.z, Mathf::Clamp01(dt * m_zSpeed));
        if (Vector3::Distance(local, m_flashlightOffset) > kSnapDistance)
            local = m_flashlightOffset;
        light->SetPosition(anchor->TransformPoint(local));
    }

    // Asked once per frame: each query advances the controller's aiming time.
    const bool aiming = controller->IsAiming().first;
    const float turn = dt * m_rotationSpeed;
    if (aiming) {
        const platform::Transform* parent = m_flashlightParent.Get();
        // The target is written as a local rotation, so the world aim is first brought into the
        // parent's space.
        const Vector3 aim = parent != nullptr
                                ? parent->InverseTransformDirection(controller->AimDirection())
                                : controller->AimDirection();
        const Quaternion target = Quaternion::LookRotation(aim) * m_originalRotation;
        light->SetLocalRotation(Quaternion::Lerp(light->localRotation(), target, turn));
    } else if (controller->MovementDirection().sqrMagnitude() > kMinMovementSqr) {
        // Eases from the stored world rotation and not from the light's current one, so turns of
        // the parent do not leak into the walking direction.
        m_rotation = Quaternion::Lerp(
            m_rotation, Quaternion::LookRotation(controller->MovementDirection()), turn);
        light->SetRotation(m_rotation);
    } else {
        light->SetLocalRotation(Quaternion::Lerp(light->localRotation(), m_originalRotation, turn));
    }

    m_nearestObstacle = controller->NearestObstacle();
    // With m_coneDist 5, an obstacle at 2.5 gives 0.5 and anything from 5 on gives 1. A cone
    // distance of zero or less skips the division and keeps full size.
    const float wanted = m_coneDist > 0.0f ? Mathf::Clamp01(m_nearestObstacle / m_coneDist) : 1.0f;
    m_dampedScale = Mathf::Lerp(m_dampedScale, wanted, Mathf::Clamp01(kScaleDampSpeed * dt));
    light->SetLocalScale(Vector3(m_dampedScale, m_dampedScale, m_dampedScale));
}

}  // namespace game
