// An actor's body as either the animated character (its own rigid body and
// collider, moved by the animator) or a ragdoll (bone rigid bodies and
// colliders moved by physics). The death controller hands the body to the
// ragdoll, blended from the animation or pushed at once by the killing hit's
// preset; a ragdoll that lies still freezes, so that it costs nothing more.
#pragma once

#include <vector>

#include "combat/DamageEnums.h"
#include "core/errors/IRecyclable.h"
#include "core/math/MinMax.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

// The push of one kind of killing hit. Its x is sideways, y up and z along
// the hit.
class RagdollHitPresetSO : public platform::ScriptableObject {
public:
    // Fields under their own names; the type by its name.
    void Deserialize(platform::JsonReader& reader) override;

    DeathHitPresetTypes DeathHitPresetType() const { return m_deathHitPresetType; }

    // force comes in as the hit's direction and leaves as the push, turned
    // into the frame that looks along it; torqueVector leaves as the turn,
    // in that frame too when m_torqueRelativeToForce. Both scale with the
    // distance curve's value at the source-receiver distance.
    void GetForce(platform::Vector3 positionSource, platform::Vector3 positionReceiver,
                  platform::Vector3& force, platform::Vector3& torqueVector) const;

    DeathHitPresetTypes m_deathHitPresetType = DeathHitPresetTypes::None;
    IntervalRange m_forceX;
    IntervalRange m_forceY;
    IntervalRange m_forceZ;
    bool m_torqueRelativeToForce = true;
    IntervalRange m_torqueX;
    IntervalRange m_torqueY;
    IntervalRange m_torqueZ;
    platform::AnimationCurve m_forceModifierByDistance =
        platform::AnimationCurve::Linear(0, 1, 1, 1);
};

class RagdollHitPresetLibrarySO : public platform::ScriptableObject {
public:
    // "m_ragdollHitPresetsSo": the presets' definition keys.
    void Deserialize(platform::JsonReader& reader) override;

    // The first preset of that type, or null.
    const RagdollHitPresetSO* GetRagdollHitPresetSO(DeathHitPresetTypes type) const;

    std::vector<const RagdollHitPresetSO*> m_ragdollHitPresetsSo;  // shared, not owned
};

class RagdollController : public platform::Component, public IRecyclable {
public:
    static constexpr float WEIGHT_FORCE_MODIFIER = 12.0f;
    static constexpr float MAX_RIGIDBODY_ANGULAR_VELOCITY = 60.0f;
    static constexpr float ORIGINAL_RIGIDBODY_LINEAR_DRAG = 0.0f;
    static constexpr float ORIGINAL_RIGIDBODY_ANGULAR_DRAG = 0.05f;

    enum class RagdollState {
        None = 0,
        Disabled = 1,
        Enabled = 2,
        Freezing = 3,
        BlendToRagoll = 4
    };

    // Configuration: the character's own body and collider, and the bones.
    void SetOriginalBody(platform::Rigidbody* rigidbody, platform::Collider* collider);
    void SetBones(std::vector<platform::Rigidbody*> rigidbodies,
                  std::vector<platform::Collider*> colliders);
    platform::Rigidbody* CenterOfMass() const { return m_centerOfMass.Get(); }
    void SetCenterOfMass(platform::Rigidbody* bone) { m_centerOfMass = bone; }

    RagdollState CurrentState() const { return m_currentState; }
    // Enabled or Freezing.
    bool IsRagdollEnabled() const;

    // Nothing when the state is current, unless forceChange.
    void ChangeState(RagdollState state, bool forceChange);
    void ToggleRagdoll(bool option, bool forceChange);
    // Keeps the animator running for timeToRagdoll seconds, then lets the
    // bones go on with the motion of the last animated frame.
    void AnimToRagdollBlend(float timeToRagdoll);
    // A hit from position along direction; a (near) zero direction pushes
    // away from position.
    void ApplyPresetForce(const RagdollHitPresetSO& ragdollPreset, platform::Vector3 position,
                          platform::Vector3 direction);
    // Pushes away from position, about the centre-of-mass bone; force is
    // not used (the preset gives the push).
    void ApplyExplosionForce(const RagdollHitPresetSO& ragdollPreset, platform::Vector3 force,
                             platform::Vector3 position);
    // Enables the ragdoll and changes every bone's velocity by force and its
    // angular velocity by torqueForce, each times the bone's mass / 12.
    void ApplyManualForce(platform::Vector3 force, platform::Vector3 torqueForce);

    // Back to the animated character, bones with their default drags.
    void Recycle(bool recycleAll) override;

    void OnEnable() override;
    void Update() override;

private:
    void ToggleRagdollPrivate(bool option, bool modifyCharacter);
    void FreezeRagdoll(bool option);

    platform::Ref<platform::Rigidbody> m_originalRigidbody;
    platform::Ref<platform::Collider> m_originalCollider;
    platform::Ref<platform::Rigidbody> m_centerOfMass;
    std::vector<platform::Ref<platform::Rigidbody>> m_rigidbodies;
    std::vector<platform::Ref<platform::Collider>> m_colliders;
    RagdollState m_currentState = RagdollState::None;
    int m_changeStateFrameTime = 0;
    float m_toToBlendRagdoll = 0.0f;
    std::vector<platform::Vector3> m_prevBoneTransformPositions;
    std::vector<platform::Ref<platform::Transform>> m_rigidbodiesTransforms;
};

}  // namespace game
