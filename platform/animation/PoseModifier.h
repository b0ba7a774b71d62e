// Components that correct bones after the animation pass: the inverse-
// kinematics solvers and the spring bones. Every enabled one on an active
// object runs once per frame after LateUpdate (at the engine's end of frame),
// the solvers first, then the spring bones, each group in the order its
// members were switched on; Solve(deltaTime) runs one by hand.
//
// The headless animator writes no bones, so a correction would pile up frame
// on frame. A modifier therefore puts each bone it corrected back to the pose
// it found before correcting it again, unless something else moved the bone
// since (then the new pose counts as the animated one). Switching a modifier
// off puts its untouched bones back the same way.
#pragma once

#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class Transform;

class PoseModifier : public Component {
public:
    enum class Pass { Solvers = 0, SecondaryMotion = 1 };

    explicit PoseModifier(Pass pass) : m_pass(pass) {}

    // One correction with the frame time given.
    virtual void Solve(float deltaTime) = 0;

    // The frame's pass over every enabled modifier on an active object.
    static void SolveAll(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // One bone a modifier corrects, with the poses before and after.
    struct HeldBone {
        Ref<Transform> bone;
        Vector3 unsolvedPosition;
        Quaternion unsolvedRotation = Quaternion::identity();
        Vector3 solvedPosition;
        Quaternion solvedRotation = Quaternion::identity();
        bool held = false;
    };

    // Before correcting `bone`: back to its pose before the last correction
    // when nothing moved it since; then that pose is recorded as unsolved.
    // Null for a missing bone.
    Transform* Begin(HeldBone& slot, Transform* bone);
    // After correcting: the pose left is recorded as solved.
    static void End(HeldBone& slot);
    // Back to the unsolved pose when nothing moved the bone since, and let go.
    static void Release(HeldBone& slot);
    // Called on switching off after the held bones are released.
    virtual std::vector<HeldBone*> HeldBones() = 0;

private:
    Pass m_pass;
};

}  // namespace platform
