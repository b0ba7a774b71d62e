/*
 * Checks the sight rules of VisualTarget and the scheduling of VisualController in a small physics
 * scene. Some tests call CheckVision directly with a frame number they raise themselves, others
 * register targets and step frames so that the controller makes the checks. The fixture creates
 * the controller before a test body runs, so that targets reach it through
 * VisualController::Instance. Players have looking switched off, so a zombie's list comes from its
 * own checks or from direct calls to the list methods.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/grid/GridEntity.h"
#include "creatures/VisualController.h"
#include "creatures/VisualTarget.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// At the default refresh rate of 60 the pause between cycles is about 0.0167 s, so a single frame
// of 0.02 s uses it up and the frame after it starts a new cycle. The frame counts in the tests
// rest on this.
constexpr float kFrame = 0.02f;

class VisionTest : public platform::testkit::EngineTest {
protected:
    // The controller must exist before targets enter near zones, since they register through the
    // shared instance.
    void SetUp() override {
        EngineTest::SetUp();
        vision = GameObject::Create("Vision")->AddComponent<VisualController>();
    }

    // A zombie looking for players along +z, or a player nobody is looked for by.
    static VisualTarget* Zombie(const Vector3& at, const char* name = "Zombie") {
        GameObject* body = GameObject::Create(name);
        body->transform()->SetPosition(at);
        return body->AddComponent<VisualTarget>();
    }
    // Built from Zombie, then turned into something that is looked for but does not look itself:
    // its side is Player, it wants no side, and its looking is off. The side is set before the
    // tests register it, so the controller stores the right one.
    static VisualTarget* Player(const Vector3& at, VisualSizes size = VisualSizes::Normal) {
        VisualTarget* player = Zombie(at, "Player");
        player->SetSideTag(DamageGroups::Player);
        player->SetTargetsTags(DamageGroups::None);
        player->Toggle(false);
        player->ChangeVisualSize(size);
        return player;
    }
    static void Wall(const Vector3& center, const Vector3& size) {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition(center);
        wall->AddComponent<platform::BoxCollider>()->SetSize(size);
    }
    // A point on the ground at an angle from +z towards +x, so Ahead(9, 20) is about (3.08, 0,
    // 8.46).
    static Vector3 Ahead(float distance, float degrees) {
        const float radians = degrees * platform::Mathf::Deg2Rad;
        return {distance * std::sin(radians), 0.0f, distance * std::cos(radians)};
    }

    VisualController* vision = nullptr;
    // Raised for each direct CheckVision call: positions are cached per frame number, so reusing a
    // number would test a moved target at its old place.
    int frame = 100;
};

// Walks through the checks in their order: close range, range for the size, cone, ray. Cases
// starting at the origin stay clear of the low wall.
TEST_F(VisionTest, ATargetIsSeenInsideConeAndRangeWhenTheRayIsClear) {
    // A low wall across x = 10..12: a Normal target's ray at 1.6 m passes
    // over it, a Small target's at 0.7 m does not.
    Wall({11, 0.5f, 3}, {2, 1, 0.2f});
    struct Case {
        const char* name;
        Vector3 viewer;
        Vector3 target;
        VisualSizes size;
        bool seen;
    };
    // The pairs bracket the default limits: half the cone lies between 20 and 23 degrees, close
    // range between 0.9 and 1.1 m, and the small range between 4.5 and 6 m. The 10 m case is
    // refused because a distance equal to the range is already outside. The target 6 m up is about
    // 10.8 m away in space, but range counts the 9 m along the ground.
    const Case cases[] = {
        {"9 m, 20 degrees off", {}, Ahead(9, 20), VisualSizes::Normal, true},
        {"9 m, 23 degrees off", {}, Ahead(9, 23), VisualSizes::Normal, false},
        {"0.9 m behind", {}, {0, 0, -0.9f}, VisualSizes::Normal, true},
        {"1.1 m behind", {}, {0, 0, -1.1f}, VisualSizes::Normal, false},
        {"10 m ahead", {}, {0, 0, 10}, VisualSizes::Normal, false},
        {"small at 6 m", {}, {0, 0, 6}, VisualSizes::Small, false},
        {"small at 4.5 m", {}, {0, 0, 4.5f}, VisualSizes::Small, true},
        {"9 m ahead and 6 m up", {}, {0, 6, 9}, VisualSizes::Normal, true},
        {"normal over the low wall", {11, 0, 0}, {11, 0, 6}, VisualSizes::Normal, true},
        {"small behind the low wall", {11, 0, 0}, {11, 0, 4}, VisualSizes::Small, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VisualTarget* viewer = Zombie(c.viewer);
        VisualTarget* target = Player(c.target, c.size);
        viewer->CheckVision(target, vision->RayCastLayerMask(), ++frame);
        EXPECT_EQ(viewer->HasTarget(), c.seen);
        EXPECT_EQ(viewer->GetClosestTarget(), c.seen ? target : nullptr);
        // Both go before the next case, so no viewer or target carries over.
        GameObject::DestroyImmediate(viewer->gameObject());
        GameObject::DestroyImmediate(target->gameObject());
    }
}

// A blocked ray does not add a target, but it does not remove one either. Leaving the range
// removes it without asking the ray.
TEST_F(VisionTest, AWallBlocksTheSightButASeenTargetStaysSeenBehindIt) {
    VisualTarget* viewer = Zombie(Vector3::zero());
    VisualTarget* player = Player({0, 0, 8});
    Wall({-0.25f, 1, 4}, {2.5f, 4, 0.3f});  // x from -1.5 to 1
    viewer->CheckVision(player, vision->RayCastLayerMask(), ++frame);
    EXPECT_FALSE(viewer->HasTarget()) << "the wall hides it";

    // About 19.7 degrees off and 7.4 m away, so still inside cone and range. At z = 4 the ray is
    // at x = 1.43, past the wall's edge at x = 1.
    player->transform()->SetPosition({2.5f, 0, 7});
    viewer->CheckVision(player, vision->RayCastLayerMask(), ++frame);
    ASSERT_TRUE(viewer->HasTarget()) << "stepped out from behind the wall";
    player->transform()->SetPosition({0, 0, 8});
    viewer->CheckVision(player, vision->RayCastLayerMask(), ++frame);
    EXPECT_TRUE(viewer->HasTarget()) << "kept while behind cover inside range and cone";
    player->transform()->SetPosition({0, 0, 12});
    viewer->CheckVision(player, vision->RayCastLayerMask(), ++frame);
    EXPECT_FALSE(viewer->HasTarget()) << "lost out of range";
}

// The player takes list position 0 and the zombies 1 to 24, which makes 25 entries.
TEST_F(VisionTest, TwentyFiveViewersAreAllCheckedWithinThreeFramesAtMostTenPerFrame) {
    VisualTarget* player = Player(Vector3::zero());
    vision->RegisterVisualTarget(player, true);
    std::vector<VisualTarget*> zombies;
    for (int i = 0; i < 24; ++i) {
        // 24 steps of 15 degrees close the full circle, and at 3 m the default range and ray
        // decide in favour of a zombie that faces the middle.
        const float angle = static_cast<float>(i) * 15.0f;
        VisualTarget* zombie = Zombie(Ahead(3, angle));
        // Facing the player in the middle of the ring.
        zombie->transform()->LookAt(Vector3::zero());
        vision->RegisterVisualTarget(zombie, true);
        zombies.push_back(zombie);
    }
    // (25 + 9) / 10 rounds down to 3 slices.
    ASSERT_EQ(vision->DivisionCalcToUse(), 3);
    const auto seeing = [&] {
        std::vector<int> indices;
        for (size_t i = 0; i < zombies.size(); ++i) {
            if (zombies[i]->IsInView(player))
                indices.push_back(static_cast<int>(i) + 1);  // list position
        }
        return indices;
    };
    size_t before = 0;
    // Slice 0 looks from positions 0, 3, ..., 24, slice 1 from 1, 4, ..., 22 and slice 2 from 2,
    // 5, ..., 23. Position 0 is the player, so each slice adds 8 zombies.
    for (int slice = 0; slice < 3; ++slice) {
        SCOPED_TRACE("slice " + std::to_string(slice));
        Frames(1, kFrame);
        const std::vector<int> now = seeing();
        EXPECT_LE(now.size() - before, 10u);
        // A position whose remainder is above the current slice has not had its turn yet, so
        // finding it here would mean it looked too early.
        for (int position : now)
            EXPECT_LE(position % 3, slice) << "list position " << position;
        before = now.size();
    }
    EXPECT_EQ(before, zombies.size()) << "every viewer looked once in the cycle";

    // One frame waits for the next cycle; then the first slice looks again.
    for (VisualTarget* zombie : zombies)
        zombie->ClearTargets();
    // The last slice set the pause, and this frame just counts it down, so the cleared lists stay
    // empty.
    Frames(1, kFrame);
    EXPECT_TRUE(seeing().empty());
    Frames(1, kFrame);
    // The new cycle starts at slice 0, whose zombies sit at positions 3, 6, ..., 24.
    EXPECT_EQ(seeing().size(), 8u);
}

// Unregistering queues a target, and the end of the frame takes it out of both the controller's
// list and the viewers' lists.
TEST_F(VisionTest, ALeavingTargetDisappearsFromEveryViewerAtTheEndOfTheFrame) {
    VisualTarget* player = Player({0, 0, 3});
    VisualTarget* first = Zombie(Vector3::zero());
    VisualTarget* second = Zombie({1, 0, 0});
    for (VisualTarget* target : {player, first, second})
        vision->RegisterVisualTarget(target, true);
    Frames(1, kFrame);
    ASSERT_TRUE(first->IsInView(player));
    ASSERT_TRUE(second->IsInView(player));

    vision->UnregisterVisualTarget(player, true);
    EXPECT_EQ(vision->VisualTargets().size(), 3u) << "removed only at the end of the frame";
    Frames(1, kFrame);
    EXPECT_EQ(vision->VisualTargets().size(), 2u);
    EXPECT_EQ(first->NumberOfTargets(), 0);
    EXPECT_EQ(second->NumberOfTargets(), 0);

    // Unregistered and registered again before the frame ends: it stays.
    vision->RegisterVisualTarget(player, true);
    // The second registration takes the player out of the removal queue again, and as it is still
    // listed it is not added twice.
    vision->UnregisterVisualTarget(player, true);
    vision->RegisterVisualTarget(player, true);
    Frames(1, kFrame);
    EXPECT_EQ(vision->VisualTargets().size(), 3u);

    vision->UnregisterVisualTarget(player, true);
    vision->ForceRefresh();
    EXPECT_EQ(vision->VisualTargets().size(), 2u) << "a forced refresh applies it at once";
    vision->UnregisterVisualTarget(player, true);
    EXPECT_TRUE(vision->VisualTargets().size() == 2u) << "not registered: ignored";
}

// Switching off must empty the list at once, without waiting for a check. With a single slice a
// cycle is one checking frame and one pause frame, so four frames are sure to contain a check.
TEST_F(VisionTest, SwitchingLookingOffEmptiesTheListUntilItIsOnAgain) {
    VisualTarget* player = Player({0, 0, 3});
    VisualTarget* zombie = Zombie(Vector3::zero());
    vision->RegisterVisualTarget(player, true);
    vision->RegisterVisualTarget(zombie, true);
    Frames(1, kFrame);
    ASSERT_TRUE(zombie->HasTarget());
    zombie->Toggle(false);
    EXPECT_FALSE(zombie->HasTarget());
    Frames(4, kFrame);
    EXPECT_FALSE(zombie->HasTarget());
    zombie->Toggle(true);
    Frames(4, kFrame);
    EXPECT_TRUE(zombie->HasTarget());
}

TEST_F(VisionTest, ADestroyedTargetIsDroppedWithAnErrorAndLeavesNoCount) {
    VisualTarget* player = Player({0, 0, 3});
    VisualTarget* zombie = Zombie(Vector3::zero());
    vision->RegisterVisualTarget(zombie, true);
    vision->RegisterVisualTarget(player, true);
    Frames(1, kFrame);
    ASSERT_TRUE(zombie->HasTarget());
    // Destroyed without unregistering, so both the zombie's slot and the controller's entry are
    // left holding an empty handle.
    GameObject::DestroyImmediate(player->gameObject());
    EXPECT_FALSE(zombie->HasTarget()) << "a gone target is not seen";
    EXPECT_EQ(zombie->GetClosestTarget(), nullptr);
    platform::LogCapture log;
    // The first frame uses up the pause; the second runs the check that finds the empty handle,
    // logs the error and erases the entry.
    Frames(3, kFrame);
    EXPECT_TRUE(
        log.Contains("[ERROR] A visual target has been destroyed without unregistering "
                     "it from the visual controller"));
    EXPECT_EQ(vision->VisualTargets().size(), 1u);
}

// Slots are not packed after a removal, so adding a target must search past the gaps before it
// takes a free slot.
TEST_F(VisionTest, TheInViewListStaysDistinctAcrossGaps) {
    VisualTarget* viewer = Zombie(Vector3::zero());
    std::vector<VisualTarget*> targets;
    for (int i = 0; i < 4; ++i) {
        targets.push_back(Player({static_cast<float>(i), 0, 2}));
        viewer->ModifyTargetsInViewList(targets.back(), true);
    }
    viewer->NoTargetVisible(targets[0]);
    viewer->NoTargetVisible(targets[1]);
    // The last one now sits behind two empty slots.
    viewer->ModifyTargetsInViewList(targets[3], true);
    EXPECT_EQ(viewer->NumberOfTargets(), 2) << "not listed twice";
    viewer->NoTargetVisible(targets[3]);
    EXPECT_EQ(viewer->NumberOfTargets(), 1);
    EXPECT_FALSE(viewer->IsInView(targets[3]));

    platform::LogCapture log;
    // One target is still listed, so there is one free slot fewer than there are new players, and
    // the last one triggers the error.
    for (int i = 0; i < VisualTarget::MAX_TARGETS_IN_VIEW; ++i)
        viewer->ModifyTargetsInViewList(Player({0, 0, 1}), true);
    EXPECT_EQ(viewer->NumberOfTargets(), VisualTarget::MAX_TARGETS_IN_VIEW);
    EXPECT_TRUE(log.Contains("[ERROR] Can't find space for new visualtarget on Zombie"));
}

TEST_F(VisionTest, NearZonesOfOthersRegisterACreatureAndARecycleResetsIt) {
    VisualTarget* zombie = Zombie(Vector3::zero());
    zombie->ChangeVisualSize(VisualSizes::Small);
    auto* own = zombie->gameObject()->AddComponent<GridEntity>();
    auto* player = GameObject::Create("Player")->AddComponent<GridEntity>();

    // The zone owner sits on the zombie's own object, so the call is ignored.
    zombie->OnEnterNearZone(own, 1);
    EXPECT_FALSE(zombie->IsNear()) << "its own zone does not count";
    zombie->OnEnterNearZone(player, 1);
    // Already near, so the second entry does not register it again.
    zombie->OnEnterNearZone(player, 3);
    EXPECT_EQ(vision->VisualTargets().size(), 1u);
    // A mask other than 0 keeps the creature near; the exit with 0 below ends it.
    zombie->OnExitNearZone(player, 2);
    EXPECT_TRUE(zombie->IsNear());
    zombie->OnExitNearZone(player, 0);
    Frames(1, kFrame);
    EXPECT_TRUE(vision->VisualTargets().empty());

    zombie->OnEnterNearZone(player, 1);
    zombie->ModifyTargetsInViewList(Player({0, 0, 1}), true);
    // Recycling undoes the registration, the near flag, the list and the size change made at the
    // top of the test.
    zombie->Recycle(false);
    Frames(1, kFrame);
    EXPECT_TRUE(vision->VisualTargets().empty());
    EXPECT_FALSE(zombie->IsNear());
    EXPECT_FALSE(zombie->HasTarget());
    EXPECT_EQ(zombie->CurrentVisualSize(), VisualSizes::Normal) << "its size at creation";
}

}  // namespace
}  // namespace game
