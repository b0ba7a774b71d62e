// Secondary motion: a chain of bones that swings behind its anchor's
// movement and settles back to its rest pose (a weapon on the back, a
// dangling attachment). The chain starts at this object's transform (the
// anchor, which only moves with its parent) and follows each bone's first
// child. Each bone's end is a point mass pulled toward where the rest pose
// would put it, kept at the bone's length; the bone is then turned to point
// at it. Runs after the animation pass (PoseModifier), after the IK solvers.
#pragma once

#include <vector>

#include "platform/animation/PoseModifier.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class JsonReader;
class Transform;

class SpringBone : public PoseModifier {
public:
    SpringBone() : PoseModifier(Pass::SecondaryMotion) {}

    // Takes the chain as it stands now as the rest pose and puts the point
    // masses there at rest: after the anchor is moved or re-parented, and on
    // being switched on, so the chain does not whip from stale positions.
    void SetUp();
    // The chain back to the rest pose taken by the last SetUp, at rest.
    void ResetPose();
    bool IsSetUp() const { return m_isSetUp; }
    // The chain's bones, the anchor first; empty before SetUp.
    std::vector<Transform*> Chain() const;

    // 0..1: the share of the way back to the rest position taken each step.
    float Stiffness() const { return m_stiffness; }
    void SetStiffness(float stiffness);
    // 0..1: the share of the velocity lost each step.
    float Damping() const { return m_damping; }
    void SetDamping(float damping);
    // World acceleration on the chain's ends (m/s²).
    const Vector3& Gravity() const { return m_gravity; }
    void SetGravity(const Vector3& gravity) { m_gravity = gravity; }

    // Fields: "stiffness" (0.1), "damping" (0.1), "gravity" ([0, 0, 0]).
    void Deserialize(JsonReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    // One step with the frame time; nothing for a time of 0.
    void Solve(float deltaTime) override;

protected:
    std::vector<HeldBone*> HeldBones() override { return {}; }

private:
    struct Link {
        Ref<Transform> bone;
        Quaternion restLocalRotation = Quaternion::identity();
        Vector3 childRestLocalPosition;  // the child's offset in this bone's space
        Vector3 tip;                     // the child's simulated world position
        Vector3 previousTip;
        float length = 0.0f;
    };

    std::vector<Link> m_links;  // one per bone that has a child
    bool m_isSetUp = false;
    float m_stiffness = 0.1f;
    float m_damping = 0.1f;
    Vector3 m_gravity;
};

}  // namespace platform
