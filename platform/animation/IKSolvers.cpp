/*
 * Turns or moves one bone per solver toward a target, blending from the pose it finds by weights
 * kept in 0..1. Deserialize stores paths and weights, Awake turns the paths into transforms, and
 * Solve does its work between Begin and End of PoseModifier, which undo the last correction and
 * record the new one. Aim and look-at share TurnToward, while the arm interpolates position and
 * rotation directly and turns no joint above the end bone.
 */
#include "platform/animation/IKSolvers.h"

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(AimIK);
REGISTER_COMPONENT(ArmIK);
REGISTER_COMPONENT(LookAtIK);

namespace {

// Compared with squared lengths, so it stands for a length of 1e-5; a shorter vector gives no
// dependable direction.
constexpr float kMinSqrLength = 1e-10f;

// A serialized path resolved below `self`; a path that names nothing is
// reported, since the solver would then silently do nothing.
Transform* Resolve(Component& self, const std::string& path, std::string_view field) {
    // An empty path means the field was left out on purpose, so it gives null without a warning.
    if (path.empty())
        return nullptr;
    if (path == ".")
        return self.transform();
    Transform* found = self.transform()->Find(path);
    if (found == nullptr) {
        Debug::LogWarning("[WARNING] " + self.gameObject()->name() + ": " + std::string(field) +
                          " '" + path + "' not found");
    }
    return found;
}

// Turns `bone` by `weight` of the rotation taking its local `axis` onto the
// direction toward `point`; nothing for a point on the bone.
void TurnToward(Transform& bone, const Vector3& axis, const Vector3& point, float weight) {
    // Both directions are in world space, which makes the rotation between them a world rotation
    // too.
    const Vector3 from = bone.rotation() * axis;
    const Vector3 to = point - bone.position();
    if (weight <= 0.0f || from.sqrMagnitude() < kMinSqrLength || to.sqrMagnitude() < kMinSqrLength)
        return;
    const Quaternion full = Quaternion::FromToRotation(from, to);
    // A world rotation has to stand left of the bone's own. Slerp from identity scales the angle:
    // a target 90° to the side at weight 0.5 turns the bone 45°.
    bone.SetRotation(Quaternion::Slerp(Quaternion::identity(), full, weight) * bone.rotation());
}

}  // namespace

// ---- aim ----

void AimIK::SetPositionWeight(float w) {
    m_positionWeight = Mathf::Clamp01(w);
}
void AimIK::SetPoleWeight(float w) {
    m_poleWeight = Mathf::Clamp01(w);
}

void AimIK::Deserialize(JsonReader& reader) {
    reader.Optional("aimedTransform", m_aimedPath);
    reader.Optional("target", m_targetPath);
    reader.Optional("poleTarget", m_poleTargetPath);
    reader.Optional("targetPosition", m_targetPosition);
    reader.Optional("axis", m_axis);
    reader.Optional("poleAxis", m_poleAxis);
    // The reader writes the field directly, past the setter, so the clamp is repeated here.
    if (reader.Optional("positionWeight", m_positionWeight))
        m_positionWeight = Mathf::Clamp01(m_positionWeight);
    if (reader.Optional("poleWeight", m_poleWeight))
        m_poleWeight = Mathf::Clamp01(m_poleWeight);
}

void AimIK::Awake() {
    // A transform already assigned from code wins over the serialized path.
    if (!m_aimed)
        m_aimed = Resolve(*this, m_aimedPath, "aimedTransform");
    if (!m_target)
        m_target = Resolve(*this, m_targetPath, "target");
    if (!m_poleTarget)
        m_poleTarget = Resolve(*this, m_poleTargetPath, "poleTarget");
}

void AimIK::Solve(float /*deltaTime*/) {
    // Begin runs even when both weights are 0, so that a correction left from the previous solve
    // is still undone.
    Transform* bone = Begin(m_held, m_aimed.Get());
    if (bone == nullptr)
        return;
    const Vector3 target = m_target ? m_target->position() : m_targetPosition;
    TurnToward(*bone, m_axis, target, m_positionWeight);

    Transform* pole = m_poleTarget.Get();
    if (pole != nullptr && m_poleWeight > 0.0f) {
        // Read after the first turn, because the pole turn has to go about the axis where it now
        // points.
        const Vector3 aim = (bone->rotation() * m_axis).normalized();
        const Vector3 from = Vector3::ProjectOnPlane(bone->rotation() * m_poleAxis, aim);
        const Vector3 to = Vector3::ProjectOnPlane(pole->position() - bone->position(), aim);
        // A projection vanishes when the pole lies on the aim line or the pole axis runs along the
        // aim axis; no angle is defined then, and the pole turn is skipped.
        if (aim.sqrMagnitude() > kMinSqrLength && from.sqrMagnitude() > kMinSqrLength &&
            to.sqrMagnitude() > kMinSqrLength) {
            // Both lie across the aim axis, so the turn between them is about it.
            const float angle = Vector3::SignedAngle(from, to, aim);
            // Turning about the aim direction leaves that direction unchanged, so the pole cannot
            // pull the bone off its target.
            bone->SetRotation(Quaternion::AngleAxis(angle * m_poleWeight, aim) * bone->rotation());
        }
    }
    // Has to follow the last write to the bone: Begin compares against this record, and a later
    // change would look like someone else's and be built upon.
    End(m_held);
}

// ---- arm ----

void ArmIK::SetPositionWeight(float w) {
    m_positionWeight = Mathf::Clamp01(w);
}
void ArmIK::SetRotationWeight(float w) {
    m_rotationWeight = Mathf::Clamp01(w);
}

void ArmIK::Deserialize(JsonReader& reader) {
    reader.Optional("endBone", m_endPath);
    reader.Optional("target", m_targetPath);
    if (reader.Optional("positionWeight", m_positionWeight))
        m_positionWeight = Mathf::Clamp01(m_positionWeight);
    if (reader.Optional("rotationWeight", m_rotationWeight))
        m_rotationWeight = Mathf::Clamp01(m_rotationWeight);
}

void ArmIK::Awake() {
    if (!m_end)
        m_end = Resolve(*this, m_endPath, "endBone");
    if (!m_target)
        m_target = Resolve(*this, m_targetPath, "target");
}

void ArmIK::Solve(float /*deltaTime*/) {
    // Called before the target is checked, so an arm that loses its target still gets its unsolved
    // pose back.
    Transform* bone = Begin(m_held, m_end.Get());
    Transform* target = m_target.Get();
    if (bone == nullptr)
        return;
    if (target != nullptr) {
        // The two weights act independently, and both blends read the bone before it is written.
        // From x = 0 to a target at x = 2, a position weight of 0.5 gives x = 1.
        bone->SetPositionAndRotation(
            Vector3::Lerp(bone->position(), target->position(), m_positionWeight),
            Quaternion::Slerp(bone->rotation(), target->rotation(), m_rotationWeight));
    }
    End(m_held);
}

// ---- look-at ----

void LookAtIK::SetWeight(float w) {
    m_weight = Mathf::Clamp01(w);
}

void LookAtIK::Deserialize(JsonReader& reader) {
    reader.Optional("head", m_headPath);
    reader.Optional("targetPosition", m_targetPosition);
    if (reader.Optional("weight", m_weight))
        m_weight = Mathf::Clamp01(m_weight);
}

void LookAtIK::Awake() {
    if (!m_head)
        m_head = Resolve(*this, m_headPath, "head");
}

void LookAtIK::Solve(float /*deltaTime*/) {
    Transform* bone = Begin(m_held, m_head.Get());
    if (bone == nullptr)
        return;
    TurnToward(*bone, Vector3::forward(), m_targetPosition, m_weight);
    End(m_held);
}

}  // namespace platform
