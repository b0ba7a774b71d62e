/*
 * Checks the path-following agent by stepping it through a small physics scene, by hand in most
 * tests and by the physics step in one. The fixture gives each test an agent with a Seeker and its
 * self-driving switched off; tests that need a navigation mesh build a floor with a wall across
 * its middle. A test places the agent first, then sets the destination, then searches, because
 * Teleport drops the path and cancels a pending search. A search result arrives on a later frame,
 * so a frame must run before a path can be followed.
 */
#include "platform/navigation/RichAI.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/NavigationMesh.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

// Heights on the graph are good to a cell; distances are checked on the floor.
float Planar(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class RichAITest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Agent");
        go->AddComponent<Seeker>();
        ai = go->AddComponent<RichAI>();
        ai->SetMaxSpeed(3.0f);
        // Driven by hand, as the creatures drive theirs.
        ai->SetCanMove(false);
        ai->SetCanSearch(false);
        Frames(1);
    }
    static void Box(Vector3 position, Vector3 size) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
    }
    // The floor's top is at y = 0 and spans -10 to 10 in x and z. The wall fills x -0.2 to 0.2 and
    // z -4 to 4, so a walk along z = 0 needs a detour while one along z = 6 is open. Both boxes
    // must exist before Build.
    NavigationMesh* BuildLevel() {
        Box({0, -0.1f, 0}, {20, 0.2f, 20});
        Box({0, 1, 0}, {0.4f, 2, 8});
        auto* mesh = GameObject::Create("Navigation")->AddComponent<NavigationMesh>();
        EXPECT_TRUE(mesh->Build());
        return mesh;
    }
    // Drives the agent by hand, a frame at a time; the number of steps taken
    // until it reached the end, or -1.
    int Walk(int maxSteps, float dt = 0.05f) {
        for (int step = 0; step < maxSteps; ++step) {
            // The frame comes before the step so that a pending search can deliver its path.
            Frames(1, dt);
            Vector3 next;
            Quaternion rotation;
            ai->MovementUpdate(dt, next, rotation);
            ai->FinalizeMovement(next, rotation);
            // Stricter than endReachedDistance, which is 0.2. With speed 3, slowdown 0.6 and a
            // 0.05 step, the cap of remaining / deltaTime takes over below 0.0375 m, so the last
            // step can close the whole gap.
            if (ai->HasPath() && ai->ReachedEndOfPath() && ai->RemainingDistance() < 0.01f)
                return step;
        }
        return -1;
    }
    RichAI* ai = nullptr;
};

TEST_F(RichAITest, AnAgentDrivenByHandWalksAroundTheWallToItsDestination) {
    BuildLevel();
    ai->Teleport({-4, 0, 0});
    ai->SetDestination({4, 0, 0});
    ai->SearchPath();
    EXPECT_TRUE(ai->PathPending());
    EXPECT_FALSE(ai->HasPath());
    EXPECT_TRUE(std::isinf(ai->RemainingDistance()));
    Frames(1);
    EXPECT_FALSE(ai->PathPending());
    ASSERT_TRUE(ai->HasPath());
    // The straight line is 8 m. Around a wall end it is at least about 11.4 m: two legs of 5.5 and
    // 0.4 along the end.
    EXPECT_GT(ai->RemainingDistance(), 10.0f);
    // The first leg heads for the wall's end, not through the wall.
    EXPECT_GT(std::fabs(ai->SteeringTarget().z), 4.0f);

    float farthestFromLine = 0.0f;
    bool steppedThroughWall = false;
    Vector3 last = ai->Position();
    // No frames are needed here: the path has arrived, and without a Rigidbody FinalizeMovement
    // writes the transform at once.
    for (int step = 0; step < 400 && !ai->ReachedEndOfPath(); ++step) {
        Vector3 next;
        Quaternion rotation;
        ai->MovementUpdate(0.05f, next, rotation);
        EXPECT_LE(ai->DesiredVelocity().magnitude(), 3.0f + 1e-3f);
        ai->FinalizeMovement(next, rotation);
        const Vector3 now = ai->Position();
        // True when the step crossed the plane of the wall's near face within its length: x from
        // -0.3 to -0.1 counts at z = 1, not at z = 4.5.
        steppedThroughWall |= (last.x < -0.2f) != (now.x < -0.2f) && std::fabs(now.z) < 4.0f;
        farthestFromLine = std::max(farthestFromLine, std::fabs(now.z));
        last = now;
    }
    EXPECT_TRUE(ai->ReachedEndOfPath());
    EXPECT_FALSE(steppedThroughWall);
    EXPECT_GT(farthestFromLine, 4.0f);
    // Within endReachedDistance it still walks the last bit.
    ASSERT_GE(Walk(100), 0);
    EXPECT_NEAR(ai->RemainingDistance(), 0.0f, 0.01f);
    EXPECT_NEAR(Planar(ai->Position(), {4, 0, 0}), 0.0f, 0.05f);
    // The agent stands at the end.
    Vector3 next;
    Quaternion rotation;
    ai->MovementUpdate(0.05f, next, rotation);
    EXPECT_LT(Vector3::Distance(next, ai->Position()), 1e-3f);
}

TEST_F(RichAITest, WithoutAGraphTheAgentWalksStraightAndTurnsToItsHeading) {
    ai->Teleport({0, 0, 0});
    ai->SetDestination({0, 0, 5});
    // Starts a quarter turn off the heading; at 360 degrees per second that takes 0.25 s, well
    // within the walk.
    ai->transform()->SetRotation(Quaternion::LookRotation({1, 0, 0}));
    ai->SearchPath();
    ASSERT_GE(Walk(200), 0);
    EXPECT_NEAR(Planar(ai->Position(), {0, 0, 5}), 0.0f, 0.01f);
    const Vector3 forward = ai->transform()->rotation() * Vector3::forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-3f);
}

TEST_F(RichAITest, StoppedOrNotMovingAgentsStayAndAMovedDestinationIsFollowed) {
    BuildLevel();
    ai->Teleport({-4, 0, 6});
    ai->SetDestination({4, 0, 6});
    ai->SearchPath();
    Frames(1);
    ASSERT_TRUE(ai->HasPath());

    Vector3 next;
    Quaternion rotation;
    ai->SetIsStopped(true);
    // Only computes the step. Without FinalizeMovement the agent stays at its start, which the
    // distance below relies on.
    ai->MovementUpdate(0.1f, next, rotation);
    EXPECT_EQ(ai->DesiredVelocity(), Vector3::zero());
    ai->SetIsStopped(false);

    // The destination slides along the open floor: the path's end follows.
    ai->SetDestination({4, 0, 8});
    // About 8.25 m against 8 m before, so the tolerance tells the two ends apart. No new search
    // ran: SetDestination moved the corridor's target.
    EXPECT_NEAR(ai->RemainingDistance(), Vector3::Distance({-4, 0, 6}, {4, 0, 8}), 0.1f);
    ASSERT_GE(Walk(400), 0);
    EXPECT_NEAR(Planar(ai->Position(), {4, 0, 8}), 0.0f, 0.05f);
}

TEST_F(RichAITest, AnObstacleDroppedOnThePathMakesTheAgentSearchAgainAndGoAround) {
    NavigationMesh* mesh = BuildLevel();
    // Lets MovementUpdate search again once it finds the corridor invalid; otherwise it would only
    // drop the path.
    ai->SetCanSearch(true);
    ai->Teleport({-4, 0, 6});
    ai->SetDestination({4, 0, 6});
    ai->SearchPath();
    // Ten steps cover at most 1.5 m, so the agent is still well short of the obstacle.
    EXPECT_EQ(Walk(10), -1);
    ASSERT_LT(ai->Position().x, -2.0f);
    ASSERT_GE(mesh->AddObstacle(Bounds({0, 1, 6}, {0.5f, 2, 3})), 0);

    bool crossedObstacle = false;
    Vector3 last = ai->Position();
    for (int step = 0; step < 400 && !ai->ReachedEndOfPath(); ++step) {
        // Frames must run inside this loop, since the repeated search is delivered by one.
        Frames(1, 0.05f);
        Vector3 next;
        Quaternion rotation;
        ai->MovementUpdate(0.05f, next, rotation);
        ai->FinalizeMovement(next, rotation);
        const Vector3 now = ai->Position();
        crossedObstacle |= (last.x < 0.0f) != (now.x < 0.0f) && std::fabs(now.z - 6.0f) < 1.5f;
        last = now;
    }
    EXPECT_TRUE(ai->ReachedEndOfPath());
    EXPECT_FALSE(crossedObstacle);
}

TEST_F(RichAITest, LeftToItselfTheAgentStepsAtThePhysicsStep) {
    BuildLevel();
    ai->Teleport({-4, 0, 6});
    ai->SetDestination({4, 0, 6});
    ai->SearchPath();
    Frames(1);
    ASSERT_TRUE(ai->HasPath());
    // One second of frames, enough to walk up to 3 m if the agent were stepping itself.
    Frames(20, 0.05f);
    EXPECT_NEAR(ai->Position().x, -4.0f, 1e-4f) << "with canMove off nothing steps it";
    ai->SetCanMove(true);
    for (int i = 0; i < 400 && !ai->ReachedEndOfPath(); ++i)
        Frames(1, 0.05f);
    EXPECT_TRUE(ai->ReachedEndOfPath());
}

TEST_F(RichAITest, SearchingWithoutASeekerRequestsNothing) {
    auto* lone = GameObject::Create("Lone")->AddComponent<RichAI>();
    lone->SearchPath();
    EXPECT_FALSE(lone->PathPending());
    EXPECT_FALSE(lone->HasPath());
}

// A fresh or re-enabled agent heads nowhere: its first destination, even
// the world origin or the last one it had, is a change that owners searching
// only on a changed destination do not drop.
TEST_F(RichAITest, AFreshOrReEnabledAgentHasNoDestinationAndSearchesNothingWithoutOne) {
    EXPECT_FALSE(std::isfinite(ai->Destination().sqrMagnitude()));
    ai->SearchPath();
    EXPECT_FALSE(ai->PathPending()) << "no destination, no search";
    BuildLevel();
    ai->Teleport({-4, 0, 6});
    // The origin lies under the wall, so the test asks only that a path arrives, not where it
    // ends.
    ai->SetDestination(Vector3::zero());
    ai->SearchPath();
    EXPECT_TRUE(ai->PathPending());
    Frames(1);
    EXPECT_TRUE(ai->HasPath());
    // Deactivating runs OnDisable, which resets the destination to infinity.
    ai->gameObject()->SetActive(false);
    ai->gameObject()->SetActive(true);
    EXPECT_FALSE(std::isfinite(ai->Destination().sqrMagnitude()));
}

}  // namespace
}  // namespace platform
