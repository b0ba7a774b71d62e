// The inverse-kinematics solvers a rig carries, corrected after the
// animation pass (PoseModifier): an aim solver that turns a transform so one
// of its axes points at a target, with a second axis turned toward a pole; an
// arm solver that brings a limb's end onto a target; a look-at solver that
// turns a head toward a point. Each is switched on and off as a component;
// weights are kept within 0..1 and a weight of 0 leaves the pose alone.
//
// The solves are simple and exact, made to be checked: the aimed transform
// turns by the position weight's share (slerp) of the rotation that takes its
// axis onto the target direction, then about that axis by the pole weight's
// share of the turn that takes its pole axis toward the pole target; the
// arm's end moves by the position weight's share of the way to the target
// and turns by the rotation weight's share toward the target's rotation.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/PoseModifier.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class JsonReader;
class Transform;

// Serialized transforms are paths below the solver's own object ("" for none,
// "." for the object itself), resolved on Awake.
class AimIK : public PoseModifier {
public:
    AimIK() : PoseModifier(Pass::Solvers) {}

    // The transform turned toward the target.
    Transform* AimedTransform() const { return m_aimed.Get(); }
    void SetAimedTransform(Transform* t) { m_aimed = t; }
    // Aimed at when set; otherwise TargetPosition().
    Transform* Target() const { return m_target.Get(); }
    void SetTarget(Transform* t) { m_target = t; }
    const Vector3& TargetPosition() const { return m_targetPosition; }
    void SetTargetPosition(const Vector3& p) { m_targetPosition = p; }
    // In the aimed transform's own space; forward and up by default.
    const Vector3& Axis() const { return m_axis; }
    void SetAxis(const Vector3& axis) { m_axis = axis; }
    const Vector3& PoleAxis() const { return m_poleAxis; }
    void SetPoleAxis(const Vector3& axis) { m_poleAxis = axis; }
    // No pole turn without one.
    Transform* PoleTarget() const { return m_poleTarget.Get(); }
    void SetPoleTarget(Transform* t) { m_poleTarget = t; }
    float PositionWeight() const { return m_positionWeight; }
    void SetPositionWeight(float w);
    float PoleWeight() const { return m_poleWeight; }
    void SetPoleWeight(float w);

    // Fields: "aimedTransform", "target", "poleTarget" (paths), "targetPosition",
    // "axis", "poleAxis", "positionWeight", "poleWeight".
    void Deserialize(JsonReader& reader) override;
    void Awake() override;
    void Solve(float deltaTime) override;

protected:
    std::vector<HeldBone*> HeldBones() override { return {&m_held}; }

private:
    Ref<Transform> m_aimed;
    Ref<Transform> m_target;
    Ref<Transform> m_poleTarget;
    Vector3 m_targetPosition;
    Vector3 m_axis = Vector3::forward();
    Vector3 m_poleAxis = Vector3::up();
    float m_positionWeight = 1.0f;
    float m_poleWeight = 0.0f;
    std::string m_aimedPath, m_targetPath, m_poleTargetPath;
    HeldBone m_held;
};

class ArmIK : public PoseModifier {
public:
    ArmIK() : PoseModifier(Pass::Solvers) {}

    // The limb's end (the hand) that is brought onto the target.
    Transform* EndBone() const { return m_end.Get(); }
    void SetEndBone(Transform* t) { m_end = t; }
    // Nothing is solved without one.
    Transform* Target() const { return m_target.Get(); }
    void SetTarget(Transform* t) { m_target = t; }
    float PositionWeight() const { return m_positionWeight; }
    void SetPositionWeight(float w);
    float RotationWeight() const { return m_rotationWeight; }
    void SetRotationWeight(float w);

    // Fields: "endBone", "target" (paths), "positionWeight", "rotationWeight".
    void Deserialize(JsonReader& reader) override;
    void Awake() override;
    void Solve(float deltaTime) override;

protected:
    std::vector<HeldBone*> HeldBones() override { return {&m_held}; }

private:
    Ref<Transform> m_end;
    Ref<Transform> m_target;
    float m_positionWeight = 1.0f;
    float m_rotationWeight = 1.0f;
    std::string m_endPath, m_targetPath;
    HeldBone m_held;
};

class LookAtIK : public PoseModifier {
public:
    LookAtIK() : PoseModifier(Pass::Solvers) {}

    // The bone turned so that its forward looks at the target position.
    Transform* Head() const { return m_head.Get(); }
    void SetHead(Transform* t) { m_head = t; }
    const Vector3& TargetPosition() const { return m_targetPosition; }
    void SetTargetPosition(const Vector3& p) { m_targetPosition = p; }
    float Weight() const { return m_weight; }
    void SetWeight(float w);

    // Fields: "head" (a path), "targetPosition", "weight".
    void Deserialize(JsonReader& reader) override;
    void Awake() override;
    void Solve(float deltaTime) override;

protected:
    std::vector<HeldBone*> HeldBones() override { return {&m_held}; }

private:
    Ref<Transform> m_head;
    Vector3 m_targetPosition;
    float m_weight = 0.0f;
    std::string m_headPath;
    HeldBone m_held;
};

}  // namespace platform
