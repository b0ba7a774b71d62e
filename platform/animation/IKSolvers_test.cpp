/*
 * Checks the three solvers against angles and positions worked out by hand, on small rigs built in
 * code or instantiated from a JSON template. A test either runs whole frames, which brings in
 * LateUpdate and the end-of-frame pass, or calls Solve directly for one step of one solver. Many
 * expectations hold only because a repeated solve starts from the unsolved pose and not from the
 * last result.
 */
#include <gtest/gtest.h>

#include "platform/animation/IKSolvers.h"
#include "platform/log/Debug.h"
#include "platform/math/MathTesting.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

// Sets a solver's weight in LateUpdate, as the game's IK toggles do, so the
// frame pass must come after it.
class LateWeight : public Component {
public:
    // Has to be assigned before the next frame runs, since LateUpdate uses it unchecked.
    AimIK* solver = nullptr;
    float weight = 0.0f;
    void LateUpdate() override { solver->SetPositionWeight(weight); }
};

class IKSolversTest : public testkit::EngineTest {
protected:
    // The rigs stand unrotated at the origin, so the local positions given to their direct
    // children are world positions as well.
    GameObject* Child(GameObject* parent, const char* name, Vector3 localPosition) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(localPosition);
        return go;
    }
    // Angle in degrees still left between the turned axis and the point; 0 means fully aimed.
    static float AngleToward(const Transform& t, const Vector3& axis, const Vector3& point) {
        return Vector3::Angle(t.rotation() * axis, point - t.position());
    }
};

}  // namespace

TEST_F(IKSolversTest, AimTurnsTheAimedTransformByItsWeightWithoutPilingUpOverFrames) {
    GameObject* rig = GameObject::Create("Rig");
    Transform* spine = Child(rig, "Spine", Vector3(0, 1, 0))->transform();
    Transform* target = Child(rig, "Target", Vector3(5, 1, 0))->transform();  // 90° right
    auto* aim = rig->AddComponent<AimIK>();
    aim->SetAimedTransform(spine);
    aim->SetTarget(target);
    auto* late = rig->AddComponent<LateWeight>();
    late->solver = aim;
    late->weight = 0.5f;

    // A correction stacked on the previous one would leave 45°, then 22.5°, then 11.25°; a steady
    // 45° shows that each frame starts from the unsolved pose.
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        EXPECT_NEAR(AngleToward(*spine, Vector3::forward(), target->position()), 45.0f, 0.01f)
            << "frame " << frame << ": half of the turn, set up in LateUpdate of the same frame";
    }
    late->weight = 1.0f;
    Frames(1);
    EXPECT_NEAR(AngleToward(*spine, Vector3::forward(), target->position()), 0.0f, 0.01f);

    // While enabled, this component would overwrite the weight in every LateUpdate, so it goes off
    // before the weight is set by hand.
    late->SetEnabled(false);
    aim->SetPositionWeight(0.0f);
    Frames(1);
    EXPECT_TRUE(spine->localRotation() == Quaternion::identity()) << "weight 0 leaves the pose";

    // A full correction is put in place first, so that switching off has something to undo.
    aim->SetPositionWeight(1.0f);
    Frames(1);
    aim->SetEnabled(false);
    // Checked before another frame runs: OnDisable itself restores the bone.
    EXPECT_TRUE(spine->localRotation() == Quaternion::identity())
        << "switched off, the aimed transform shows its unsolved pose";
    Frames(2);
    EXPECT_TRUE(spine->localRotation() == Quaternion::identity());

    aim->SetEnabled(true);
    // The spine now faces left, 180° away from the target on the right, so half of the turn leaves
    // 90°. Switching off had let go of the bone, so Begin takes this pose as it stands.
    spine->SetLocalRotation(Quaternion::Euler(0, -90, 0));  // the animation moved it
    aim->SetPositionWeight(0.5f);
    aim->Solve(0.02f);
    EXPECT_NEAR(AngleToward(*spine, Vector3::forward(), target->position()), 90.0f, 0.01f)
        << "a pose moved by someone else is the new starting pose";

    // With the target cleared, Solve falls back to the stored position, here straight behind the
    // spine at its own height.
    aim->SetTarget(nullptr);
    aim->SetTargetPosition(Vector3(0, 1, -5));
    aim->SetPositionWeight(1.0f);
    aim->Solve(0.02f);
    EXPECT_NEAR(AngleToward(*spine, Vector3::forward(), Vector3(0, 1, -5)), 0.0f, 0.01f)
        << "without a target transform the target position is aimed at";
}

TEST_F(IKSolversTest, AimPoleTurnsThePoleAxisAboutTheAimAxisByThePoleWeight) {
    GameObject* rig = GameObject::Create("Rig");
    Transform* gun = Child(rig, "Gun", Vector3::zero())->transform();
    // The target lies straight along the gun's forward, so the aim turn changes nothing and
    // whatever rotation appears comes from the pole.
    Transform* target = Child(rig, "Target", Vector3(0, 0, 10))->transform();
    Transform* pole = Child(rig, "Pole", Vector3(3, 0, 0))->transform();  // right of the aim
    auto* aim = rig->AddComponent<AimIK>();
    aim->SetAimedTransform(gun);
    aim->SetTarget(target);
    aim->SetPoleTarget(pole);
    EXPECT_EQ(aim->PoleWeight(), 0.0f);

    aim->Solve(0.02f);
    EXPECT_TRUE(mathtest::Near(gun->up(), Vector3::up(), 1e-4f)) << "pole weight 0";
    aim->SetPoleWeight(0.5f);
    aim->Solve(0.02f);
    // The pole is to the right and the pole axis is up, a turn of 90° about the aim, of which half
    // is taken.
    EXPECT_NEAR(Vector3::Angle(gun->up(), Vector3::up()), 45.0f, 0.05f);
    EXPECT_TRUE(mathtest::Near(gun->forward(), Vector3::forward(), 1e-4f)) << "still on target";
    // Out of range on purpose: it is clamped to 1, so the next solve brings up exactly onto right
    // instead of turning twice as far.
    aim->SetPoleWeight(2.0f);
    EXPECT_EQ(aim->PoleWeight(), 1.0f);
    aim->Solve(0.02f);
    EXPECT_TRUE(mathtest::Near(gun->up(), Vector3::right(), 1e-4f));
}

TEST_F(IKSolversTest, ArmBringsItsEndTowardTheTargetByPositionAndRotationWeights) {
    GameObject* rig = GameObject::Create("Rig");
    Transform* hand = Child(rig, "Hand", Vector3(0, 1, 0))->transform();
    Transform* grip = Child(rig, "Grip", Vector3(2, 1, 0))->transform();
    // A rotation unlike the hand's lets the test tell the rotation weight from the position
    // weight.
    grip->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto* arm = rig->AddComponent<ArmIK>();
    arm->SetEndBone(hand);

    // Without a target the solve only passes through Begin and End, which leaves the hand where it
    // was.
    arm->Solve(0.02f);
    EXPECT_TRUE(mathtest::Near(hand->position(), Vector3(0, 1, 0), 1e-5f)) << "no target";
    arm->SetTarget(grip);
    arm->SetPositionWeight(0.5f);
    // Position alone is blended: halfway from x = 0 to x = 2 is x = 1, with the hand still
    // unrotated.
    arm->SetRotationWeight(0.0f);
    Frames(1);
    EXPECT_TRUE(mathtest::Near(hand->position(), Vector3(1, 1, 0), 1e-5f));
    EXPECT_TRUE(hand->rotation() == Quaternion::identity());
    arm->SetPositionWeight(1.0f);
    arm->SetRotationWeight(1.0f);
    Frames(1);
    EXPECT_TRUE(mathtest::Near(hand->position(), Vector3(2, 1, 0), 1e-5f));
    EXPECT_TRUE(hand->rotation() == grip->rotation());

    // Returns to the pose before the first correction, not to the half-weight pose of the earlier
    // frame.
    arm->SetEnabled(false);
    EXPECT_TRUE(mathtest::Near(hand->localPosition(), Vector3(0, 1, 0), 1e-5f));
}

TEST_F(IKSolversTest, LookAtTurnsTheHeadTowardThePointByItsWeight) {
    GameObject* rig = GameObject::Create("Rig");
    Transform* head = Child(rig, "Head", Vector3(0, 1.8f, 0))->transform();
    auto* look = rig->AddComponent<LookAtIK>();
    look->SetHead(head);
    // At the head's own height and to its left, so the full turn is a level 90°.
    look->SetTargetPosition(Vector3(-4, 1.8f, 0));
    Frames(1);
    EXPECT_TRUE(head->rotation() == Quaternion::identity()) << "weight 0 by default";
    look->SetWeight(1.0f);
    Frames(1);
    EXPECT_TRUE(mathtest::Near(head->forward(), Vector3::left(), 1e-4f));
    // Half of the 90° is counted from the unsolved forward, although the previous frame had turned
    // the head all the way.
    look->SetWeight(0.5f);
    Frames(1);
    EXPECT_NEAR(Vector3::Angle(head->forward(), Vector3::forward()), 45.0f, 0.01f);
}

TEST_F(IKSolversTest, TemplateSolversResolveTheirTransformsByPathAndReportMissingOnes) {
    // Covers the path forms together: a child, a nested child, the object itself as a dot, and a
    // name that matches nothing. The pole weight of 3 is there to be clamped.
    WriteFile("templates/Rig.json", R"({ "name": "Rig",
        "components": [ { "type": "AimIK", "aimedTransform": "Spine", "target": "Target",
                          "axis": [0, 0, 1], "positionWeight": 0.25, "poleWeight": 3 },
                        { "type": "ArmIK", "endBone": "Spine/Hand", "target": "Nowhere",
                          "rotationWeight": 0.5 },
                        { "type": "LookAtIK", "head": ".", "targetPosition": [0, 0, 1] } ],
        "children": [ { "name": "Spine", "children": [ { "name": "Hand" } ] },
                      { "name": "Target", "position": [1, 0, 0] } ] })");
    // Set up before instantiating, because the warning is logged while the paths are resolved.
    LogCapture log;
    GameObject* rig = Instantiate("Rig");
    ASSERT_NE(rig, nullptr);
    auto* aim = rig->GetComponent<AimIK>();
    auto* arm = rig->GetComponent<ArmIK>();
    auto* look = rig->GetComponent<LookAtIK>();
    EXPECT_EQ(aim->AimedTransform(), rig->transform()->Find("Spine"));
    EXPECT_EQ(aim->Target(), rig->transform()->Find("Target"));
    EXPECT_EQ(aim->PositionWeight(), 0.25f);
    EXPECT_EQ(aim->PoleWeight(), 1.0f) << "clamped";
    EXPECT_EQ(arm->EndBone(), rig->transform()->Find("Spine/Hand"));
    EXPECT_EQ(arm->Target(), nullptr);
    EXPECT_EQ(arm->RotationWeight(), 0.5f);
    EXPECT_EQ(look->Head(), rig->transform());
    // Resolve puts the field name before the quoted path, so the message tells which reference
    // failed.
    EXPECT_TRUE(log.Contains(LogType::Warning, "target 'Nowhere' not found"));
}
