// A soft round shadow on the ground under a character, animal or small
// object. It registers with the scene's BlobShadowManager while enabled; the
// manager places it on the ground each frame, turned by the caster's yaw and
// grown and faded by its height above the ground.
#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Transform;
}  // namespace platform

namespace game {

class GroundRaycaster;

class BlobShadow : public platform::Component {
public:
    bool IsActive() const { return m_isActive; }
    void SetIsActive(bool active) { m_isActive = active; }
    float FadeDist() const { return m_fadeDist; }
    float ScaleFactor() const { return m_scaleFactor; }
    float Threshold() const { return m_verticalThreshold; }
    float SubmergeDist() const { return m_submergeDist; }
    float SubmergeScale() const { return m_submergeScale; }
    float SubmergeThreshold() const { return m_submergeThreshold; }
    platform::Transform* RootTransform() const { return m_rootTransform.Get(); }
    void SetRootTransform(platform::Transform* root) { m_rootTransform = root; }
    // The caster's ground probe; none when it has no probe.
    GroundRaycaster* Raycaster() const;
    void SetRaycaster(GroundRaycaster* raycaster);
    bool HasRaycaster() const { return m_hasRaycaster; }
    bool IsRegistered() const { return m_isRegistered; }
    // The last fade above the ground (0 when submerged) and ground normal.
    float Offset() const { return m_lastOffset; }
    void SetOffset(float offset) { m_lastOffset = offset; }
    platform::Vector3 Normal() const { return m_normal; }
    void SetNormal(platform::Vector3 normal) { m_normal = normal; }
    // The own transform, cached when started; none before.
    platform::Transform* Transform() const { return m_transform.Get(); }

    // Degrees: the own yaw, or the root's plus the relative rotation.
    float EulerY() const;
    // The cosine and sine of EulerY, read from the rotation itself: the
    // manager turns every instance by them each frame, and the way through
    // degrees costs three arc tangents and a sine per shadow.
    void YawCosSin(float& cosYaw, float& sinYaw) const;

    // Whether the caster animates off screen: a foot must keep its steps.
    virtual bool AnimOffScreen() const { return false; }
    // The caster's height above the ground probe's raw height, each drawn
    // frame; a plain shadow ignores it.
    virtual void SetStepHeight(float /*height*/) {}

    // Fields (all optional): "m_isActive", "m_fadeDist", "m_scaleFactor",
    // "m_verticalThreshold", "m_submergeDist", "m_submergeScale",
    // "m_submergeThreshold", "m_alpha", "m_overrideRoot", "m_rootTransform"
    // and "m_raycaster" (paths from the object's root; "" is the root
    // itself), "m_relativeRotation".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Base opacity, 0..1; the feet fade theirs in water.
    float m_alpha = 1.0f;
    bool m_overrideRoot = false;
    float m_relativeRotation = 0.0f;

private:
    friend class BlobShadowManager;

    void Register();
    void Deregister();

    bool m_isActive = true;
    float m_fadeDist = 0.75f;
    float m_scaleFactor = 0.5f;
    float m_verticalThreshold = 0.0f;
    float m_submergeDist = 0.75f;
    float m_submergeScale = 0.5f;
    float m_submergeThreshold = 0.0f;
    platform::Ref<platform::Transform> m_rootTransform;
    platform::Ref<GroundRaycaster> m_raycaster;
    bool m_isRegistered = false;
    bool m_hasRaycaster = false;
    float m_lastOffset = 0.0f;
    platform::Vector3 m_normal = platform::Vector3::up();
    platform::Ref<platform::Transform> m_transform;
    // Serialized paths, resolved on Awake.
    std::string m_rootPath;
    std::string m_raycasterPath;
    bool m_hasRootPath = false;
    bool m_hasRaycasterPath = false;
};

}  // namespace game
