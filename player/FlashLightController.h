// Steers the survivor's flashlight: the light settles at its offset from the
// anchor, points along the aim while aiming and along the walk otherwise, and
// shortens its cone in front of a near obstacle.
#pragma once

#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class Transform;
}

namespace game {

class HumanController;

class FlashLightController : public platform::Component {
public:
    // The distance to the nearest obstacle ahead; the cone scales by it over
    // m_coneDist. The survivor's human controller writes it every frame.
    void SetNearestObstacle(float nearestObstacle) { m_nearestObstacle = nearestObstacle; }
    float NearestObstacle() const { return m_nearestObstacle; }
    float DampedScale() const { return m_dampedScale; }

    void SetPlayerTransform(platform::Transform* playerTransform);
    void SetFlashlight(platform::Transform* flashlight);
    void SetFlashlightAnchor(platform::Transform* anchor) { m_flashlightAnchor = anchor; }

    // Fields: "m_playerTransform" (path from the hierarchy's root; the root
    // when absent), "m_flashlight" and "m_flashlightAnchor" (paths below this
    // object; this object and the light's parent when absent),
    // "m_flashlightOffset", "m_xSpeed", "m_ySpeed", "m_zSpeed",
    // "m_rotationSpeed", "m_coneDist".
    void Deserialize(platform::JsonReader& reader) override;
    // Records the light's rest rotation and parent.
    void Awake() override;
    // Nothing until the player's human controller is initialised.
    void LateUpdate() override;

private:
    void RecordRest();
    HumanController* Controller();

    std::string m_playerTransformPath;
    std::string m_flashlightPath;
    std::string m_flashlightAnchorPath;
    platform::Ref<platform::Transform> m_playerTransform;
    platform::Ref<platform::Transform> m_flashlight;
    platform::Ref<platform::Transform> m_flashlightAnchor;
    platform::Vector3 m_flashlightOffset;
    float m_xSpeed = 1.0f;
    float m_ySpeed = 1.0f;
    float m_zSpeed = 1.0f;
    float m_rotationSpeed = 1.0f;
    float m_coneDist = 5.0f;

    platform::Quaternion m_originalRotation = platform::Quaternion::identity();
    platform::Quaternion m_rotation = platform::Quaternion::identity();
    platform::Ref<HumanController> m_humanController;
    platform::Ref<platform::Transform> m_flashlightParent;
    float m_nearestObstacle = 100.0f;
    float m_dampedScale = 1.0f;
};

}  // namespace game
