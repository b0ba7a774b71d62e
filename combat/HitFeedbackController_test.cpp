// Which hits an actor reacts to, how long a reaction holds the actor, and the
// push of the stronger reactions.
#include "combat/HitFeedbackController.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Vector3;

namespace {

// Gravity pulls the body down meanwhile; the push is horizontal.
Vector3 Horizontal(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

// Each test on this fixture calls Make first, then reads results from the controller and from
// body, which is null until Make has run.
class HitFeedbackControllerTest : public platform::testkit::EngineTest {
protected:
    // All three reactions are given the address of the same params before Initialize runs; passing
    // false leaves them without any.
    HitFeedbackController* Make(bool withParams = true) {
        platform::GameObject* go = platform::GameObject::Create("Zombie");
        body = go->AddComponent<platform::Rigidbody>();
        auto* controller = go->AddComponent<HitFeedbackController>();
        // A curve value of 1 times a force of 2 gives a push speed of 2 at any time from 0 to 10,
        // so the expected velocity does not depend on which frame a test samples.
        params.m_knockBackSpeedCurve = platform::AnimationCurve::Constant(0.0f, 10.0f, 1.0f);
        params.m_knockBackForce = 2.0f;
        if (withParams) {
            controller->HitReactionLightAdditive().SetParams(&params);
            controller->HitReactionLight().SetParams(&params);
            controller->HitReactionKnockBack().SetParams(&params);
        }
        controller->Initialize(nullptr, nullptr, true);
        return controller;
    }
    HitReactionParamsSO params;
    platform::Rigidbody* body = nullptr;
};

TEST_F(HitFeedbackControllerTest, AKnockBackIsOnlyCutShortByAnotherKnockBack) {
    HitFeedbackController* controller = Make();
    controller->ReceiveAttack(AttackDirections::Left, HitForceTypes::Light, Vector3(0, 0, 1));
    EXPECT_EQ(controller->CurrentState(), HitForceTypes::Light);
    controller->ReceiveAttack(AttackDirections::Left, HitForceTypes::KnockBack, Vector3(0, 0, 1));
    EXPECT_EQ(controller->CurrentState(), HitForceTypes::KnockBack);
    EXPECT_FALSE(controller->HitReactionLight().HasFinished());  // dropped, not ended
    for (HitForceTypes weaker : {HitForceTypes::Light, HitForceTypes::LightAdditive}) {
        controller->ReceiveAttack(AttackDirections::Right, weaker, Vector3(0, 0, 1));
        EXPECT_EQ(controller->CurrentState(), HitForceTypes::KnockBack);
    }
    // The state would read KnockBack whether or not this hit was accepted, so the push direction
    // is what shows the restart: the earlier knock-back came from (0, 0, 1), and only a hit from
    // (3, 0, 0) gives the unit vector (-1, 0, 0).
    controller->ReceiveAttack(AttackDirections::Right, HitForceTypes::KnockBack, Vector3(3, 0, 0));
    EXPECT_EQ(controller->HitReactionKnockBack().PushDirection(), Vector3(-1, 0, 0));
}

TEST_F(HitFeedbackControllerTest, AKnockDownRefusesEveryHitUntilRecycled) {
    HitFeedbackController* controller = Make();
    // Asking is enough to enter the knock-down: no attack is received in this test, yet the weaker
    // forces are refused afterwards. AllowHitReaction therefore changes state when it grants a
    // knock-down, and Recycle clears that state.
    EXPECT_TRUE(controller->AllowHitReaction(HitForceTypes::KnockDown));
    for (HitForceTypes force :
         {HitForceTypes::LightAdditive, HitForceTypes::Light, HitForceTypes::KnockBack}) {
        EXPECT_FALSE(controller->AllowHitReaction(force));
    }
    controller->Recycle(false);
    EXPECT_TRUE(controller->AllowHitReaction(HitForceTypes::Light));
}

TEST_F(HitFeedbackControllerTest, ForcedAdditiveReactionsNeverPush) {
    HitFeedbackController* controller = Make();
    controller->SetForceAlwaysLightAdditive(true);
    controller->ReceiveAttack(AttackDirections::Center, HitForceTypes::KnockBack, Vector3(0, 0, 5));
    EXPECT_EQ(controller->CurrentState(), HitForceTypes::LightAdditive);
    // Gives a push a few frames to show up in the velocity before it is checked.
    Frames(3);
    EXPECT_EQ(Horizontal(body->velocity()), Vector3());
}

TEST_F(HitFeedbackControllerTest, AReactionHoldsForItsTimeThenFadesOutAndReleasesTheActor) {
    HitFeedbackController* controller = Make();
    EXPECT_FALSE(controller->IsSomeFeedbackActive());
    controller->ReceiveAttack(AttackDirections::Left, HitForceTypes::Light, Vector3(0, 0, 2));
    EXPECT_TRUE(controller->IsSomeFeedbackActive());
    EXPECT_TRUE(controller->enabled());
    // A frame lasts 0.02 s here, so the 20 further frames below reach 0.92 s, by which time the
    // fade must be over. Changing the hold or fade time may require new counts.
    Frames(26);  // 0.52 s: held at full weight, the fade has begun
    EXPECT_TRUE(controller->IsSomeFeedbackActive());
    EXPECT_LT(controller->HitReactionLight().CurrentHitLayerWeight(), 1.0f);
    Frames(20);
    EXPECT_FALSE(controller->IsSomeFeedbackActive());
    EXPECT_EQ(controller->CurrentState(), HitForceTypes::None);
    // The enabled flag follows the reaction: on after the hit above, off once the state is back to
    // None.
    EXPECT_FALSE(controller->enabled());
    EXPECT_EQ(Horizontal(body->velocity()), Vector3());  // the push ends standing still
}

TEST_F(HitFeedbackControllerTest, APushMovesOnlyAnActorManagedHereAndNeedsAHorizontalOffset) {
    HitFeedbackController* controller = Make();
    controller->ReceiveAttack(AttackDirections::Left, HitForceTypes::KnockBack, Vector3(0, 0, 2));
    Frames(2);
    // The push leads away from the hit point: with the actor starting at the origin, a hit from z
    // = 2 gives the direction (0, 0, -1), and speed 2 makes it -2.
    EXPECT_NEAR(body->velocity().z, -2.0f, 1e-4f);

    controller->Recycle(false);
    controller->SetApplyMovement(false);
    // Clears the speed left by the first push, so that what is measured next comes from the second
    // hit alone.
    body->SetVelocity(Vector3());
    controller->ReceiveAttack(AttackDirections::Left, HitForceTypes::KnockBack, Vector3(0, 0, 2));
    Frames(2);
    EXPECT_EQ(Horizontal(body->velocity()), Vector3());

    controller->Recycle(false);
    // Taken from the actor's present position, because the earlier push and gravity have moved it.
    // The offset is then purely vertical, so its horizontal part has no length to normalize and
    // the direction stays zero.
    controller->ReceiveAttack(AttackDirections::Left, HitForceTypes::KnockBack,
                              controller->transform()->position() + Vector3(0, 5, 0));
    EXPECT_EQ(controller->HitReactionKnockBack().PushDirection(), Vector3());
}

TEST(HitReactionTest, TheHitDirectionFollowsTheSideOfTheBlowAndWhereTheAttackerStands) {
    using D = HitReaction::HitDirection;
    EXPECT_EQ(HitReaction::DirectionOf(AttackDirections::Center, false), D::Back_Center);
    // The numeric values are checked as well as the names, so reordering the enum breaks this
    // test.
    EXPECT_EQ(static_cast<int>(HitReaction::DirectionOf(AttackDirections::Center, false)), 2);
    EXPECT_EQ(static_cast<int>(HitReaction::DirectionOf(AttackDirections::Right, true)), 5);
    EXPECT_EQ(HitReaction::DirectionOf(AttackDirections::Left, true), D::Front_Left);
    // None lands on Back_Left even with the flag true, where Left gives Front_Left.
    EXPECT_EQ(HitReaction::DirectionOf(AttackDirections::None, true), D::Back_Left);
}

TEST_F(HitFeedbackControllerTest, AReactionWithoutParametersFinishesAtOnceAndIsReportedOnce) {
    // Must exist before Make, so that messages logged while the controller is set up are captured
    // too.
    platform::LogCapture log;
    HitFeedbackController* controller = Make(false);
    controller->ReceiveAttack(AttackDirections::Left, HitForceTypes::Light, Vector3(0, 0, 2));
    EXPECT_FALSE(controller->IsSomeFeedbackActive());
    Frames(5);
    // The second hit shows that the report is not repeated per attack.
    controller->ReceiveAttack(AttackDirections::Left, HitForceTypes::Light, Vector3(0, 0, 2));
    Frames(5);
    EXPECT_FALSE(controller->enabled());
    size_t reports = 0;
    for (const platform::LogEntry& entry : log.Entries()) {
        // The text includes the object name given in Make, so renaming the object there would drop
        // the count to 0.
        if (entry.message.find("There is no Hitreaction params assigned to Zombie") !=
            std::string::npos)
            ++reports;
    }
    EXPECT_EQ(reports, 3u);  // once for each of the three reactions
}

}  // namespace
