// Soft avoidance's two steps (joining obstacles, summing their pushes), the
// module's blended correction and its collider list on the grid.
#include "creatures/SoftEvasion.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "creatures/SoftCollider.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vector3;
using ColliderData = SoftEvasion::ColliderData;

constexpr float kActorRadius = 0.2f;

// The fixture feeds JoinPoints by hand: Place() adds an obstacle to `colliders`, Join() turns that
// list into `buffer` entries. `buffer` starts empty and is not sized here, so JoinPoints has to
// make the room. The returned count tells how many entries are valid.
class SoftEvasionTest : public platform::testkit::EngineTest {
protected:
    SoftCollider* Place(const Vector3& at, float radius, bool high = false) {
        GameObject* object = GameObject::Create("Obstacle");
        object->transform()->SetPosition(at);
        auto* collider = object->AddComponent<SoftCollider>();
        collider->m_radius = radius;
        collider->m_isHigh = high;
        colliders.emplace_back(collider);
        return collider;
    }
    int Join(const Vector3& velocity) {
        return SoftEvasion::JoinPoints(velocity, kActorRadius, colliders, buffer, joined);
    }
    // Positional, in ForceData's declaration order: radius, crossForce, radialForce,
    // lookAheadTime, maxDist. All five are floats, so reordering the struct's fields would shift
    // these values without a compile error.
    static SoftEvasion::ForceData Tuning() { return {kActorRadius, 8.0f, 1.0f, 4.0f, 0.25f}; }

    std::vector<Ref<SoftCollider>> colliders;
    std::vector<ColliderData> buffer;
    std::vector<int> joined;
};

TEST_F(SoftEvasionTest, ObstaclesTooCloseToPassBetweenAreJoinedIntoOne) {
    // Two colliders of 0.5 join for an actor of 0.2 when their centres lie
    // within 0.4 + 1.0 of each other.
    const struct {
        const char* name;
        // Distance between the two centres along x; the first collider stands at x = 0.
        float gap;
        float secondRadius;
        bool doNotCombine;
        int entries;
    } cases[] = {
        {"1.3 m apart", 1.3f, 0.5f, false, 1},
        {"1.5 m apart", 1.5f, 0.5f, false, 2},
        {"an inert partner", 1.3f, 0.0f, false, 1},
        {"never combined", 1.3f, 0.5f, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties just the list handed to JoinPoints; obstacles of earlier rows are not destroyed,
        // but are no longer passed in. `joined` is not cleared here, so JoinPoints must not be
        // misled by what the last row left in it.
        colliders.clear();
        Place(Vector3(0, 0, 5), 0.5f);
        // The flag is set on the second collider alone: one unwilling partner is enough to keep a
        // pair apart.
        Place(Vector3(c.gap, 0, 5), c.secondRadius)->m_doNotCombine = c.doNotCombine;
        EXPECT_EQ(Join(Vector3(0, 0, 1)), c.entries);
    }
    colliders.clear();
    Place(Vector3(0, 0, 5), 0.0f);
    EXPECT_EQ(Join(Vector3(0, 0, 1)), 0) << "an inert collider is no obstacle";
}

TEST_F(SoftEvasionTest, AJoinedPairSitsOnTheNearerColliderAlongItsAxisAndBetweenAcrossIt) {
    Place(Vector3(0, 0, 5), 0.5f);
    Place(Vector3(0, 0, 6.3f), 0.5f);
    // JoinPoints gets no actor position, so "nearer" can be judged by the velocity alone: moving
    // towards +z, the collider at z = 5 is met before the one at 6.3.
    ASSERT_EQ(Join(Vector3(0, 0, 2)), 1);
    EXPECT_EQ(buffer[0].position, Vector3(0, 0, 5)) << "walking along the axis";
    EXPECT_FLOAT_EQ(buffer[0].radius, 0.5f);

    ASSERT_EQ(Join(Vector3(2, 0, 0)), 1);
    EXPECT_EQ(buffer[0].position, Vector3(0, 0, 5.65f)) << "walking across the axis";
    // Across, the pair is 2.3 m long: ((0.5 + 0.5) + 2.3 / 2) / 2.
    EXPECT_NEAR(buffer[0].radius, 1.075f, 1e-4f);
}

TEST_F(SoftEvasionTest, AnObstacleAheadPushesFromTheLookAheadPointAndOnlyTallOnesAreContacts) {
    std::vector<ColliderData> ahead{{Vector3(0, 0, 10), 0.5f, 1.0f, false}};
    // At 2.5 m/s the point 4 s ahead lies on the obstacle; at 1 m/s nowhere near.
    const auto reached =
        SoftEvasion::CalculateForce(Vector3(), Vector3(0, 0, 2.5f), ahead, 1, Tuning());
    EXPECT_GT(reached.force.sqrMagnitude(), 0.0f);
    // A force without a contact: isHigh decides whether minDist and minDisp are filled in, not
    // whether the obstacle pushes.
    EXPECT_EQ(reached.minDist, std::numeric_limits<float>::max()) << "no tall obstacle";
    const auto slow = SoftEvasion::CalculateForce(Vector3(), Vector3(0, 0, 1), ahead, 1, Tuning());
    EXPECT_EQ(slow.force, Vector3());

    // Overlapping a tall obstacle: a hard push away and the contact reported.
    std::vector<ColliderData> tall{{Vector3(0.3f, 0, 0), 0.5f, 1.0f, true}};
    const auto inside = SoftEvasion::CalculateForce(Vector3(), Vector3(0, 0, 1), tall, 1, Tuning());
    // The centre is 0.3 m away and the combined radius is 0.5 + 0.2 = 0.7, so the result is 0.3² -
    // 0.7² = -0.4, negative because they overlap.
    EXPECT_NEAR(inside.minDist, 0.09f - 0.49f, 1e-5f);
    EXPECT_EQ(inside.minDisp, Vector3(-0.3f, 0, 0));
    EXPECT_LT(inside.force.x, 0.0f) << "pushed away from the obstacle";

    // Walking straight at an obstacle steers to one side, not back.
    std::vector<ColliderData> front{{Vector3(0, 0, 0.8f), 0.5f, 1.0f, false}};
    const auto steer = SoftEvasion::CalculateForce(Vector3(), Vector3(0, 0, 3), front, 1, Tuning());
    // The sign of x is left open: the test asks for a clear sideways share, whichever side is
    // taken.
    EXPECT_GT(std::abs(steer.force.x), std::abs(steer.force.z) * 0.5f);
}

TEST_F(SoftEvasionTest, TheCorrectionIsBlendedByItsWeightAndCappedInSpeed) {
    Place(Vector3(0, 0, 0.6f), 0.5f);
    auto correct = [&](float weight, const Vector3& velocity, float crossForce) {
        // A fresh module for each call, because the smoothed force is kept in the module and would
        // carry over from one case to the next. The zero time constant keeps smoothing from
        // holding back the single call.
        SoftEvasionModule module;
        module.m_crossForce = crossForce;
        module.m_damping = 0.0f;
        module.SetWeight(weight);
        // The module is bound to no grid entity, so this finds the placed obstacle by searching
        // the scenes, not through the fixture's list.
        module.FindSoftColliders();
        // A value no correction would give, so the comparison below passes only if CorrectVelocity
        // has written to it.
        Vector3 soft(99, 99, 99);
        const Vector3 out = module.CorrectVelocity(Vector3(), velocity, soft);
        EXPECT_EQ(out, soft) << "the result is also written out";
        return out;
    };
    const Vector3 walking(0, 0, 1);
    const Vector3 full = correct(1.0f, walking, 8.0f);
    EXPECT_NE(full, walking);
    const Vector3 half = correct(0.5f, walking, 8.0f);
    EXPECT_NEAR(Vector3::Distance(half, walking + (full - walking) * 0.5f), 0.0f, 1e-5f);

    // A correction beyond 2.5 m/s keeps the input's speed, or 2.5 at most.
    EXPECT_NEAR(correct(1.0f, Vector3(0, 0, 4), 500.0f).magnitude(), 4.0f, 1e-4f);
    // The cap is the larger of the input speed and 2.5: an input of 4 may stay at 4, an input of 1
    // may rise to 2.5.
    EXPECT_NEAR(correct(1.0f, walking, 500.0f).magnitude(), 2.5f, 1e-4f);

    // The weight stays at its default of 1, so the switch alone accounts for the unchanged
    // velocity.
    SoftEvasionModule off;
    off.SetEnabled(false);
    off.FindSoftColliders();
    Vector3 untouched(7, 7, 7);
    EXPECT_EQ(off.CorrectVelocity(Vector3(), walking, untouched), walking);
    EXPECT_EQ(untouched, Vector3(7, 7, 7));
    off.SetWeight(-3.0f);
    EXPECT_EQ(off.Weight(), 0.0f);
}

TEST_F(SoftEvasionTest, TheColliderListFollowsItsGridEntityFromCellToCell) {
    GameObject::Create("Grid")->AddComponent<GridManager>();
    Frames(1);
    SoftCollider* near = Place(Vector3(1, 0, 1), 0.5f);
    SoftCollider* far = Place(Vector3(30, 0, 30), 0.5f);
    GameObject* actor = GameObject::Create("Actor");
    auto* entity = actor->AddComponent<GridEntity>();
    entity->SetType(EntityType::Player);
    Frames(1);
    SoftEvasionModule module;
    module.SetGridEntity(entity);
    module.FindSoftColliders();
    // The actor stands at the origin, about 1.4 m from `near` and 42 m from `far`; the search
    // reaches 3 m.
    ASSERT_EQ(module.SoftColliders().size(), 1u);
    EXPECT_EQ(module.SoftColliders()[0].Get(), near);

    actor->transform()->SetPosition(Vector3(29, 0, 29));
    // FindSoftColliders is not called again: the new list has to come from the grid's change
    // notice, raised while CheckGridPosition moves the entity to its new cell.
    ASSERT_TRUE(entity->CheckGridPosition());
    ASSERT_EQ(module.SoftColliders().size(), 1u) << "refreshed on the cell change";
    EXPECT_EQ(module.SoftColliders()[0].Get(), far);

    // A collider switched off between refreshes is kept out of the step.
    far->SetEnabled(false);
    EXPECT_TRUE(far->m_isDisabled);
    std::vector<ColliderData> data;
    std::vector<int> scratch;
    // The module's list was not refreshed after the switch-off, so JoinPoints itself has to pass
    // over the disabled collider.
    EXPECT_EQ(SoftEvasion::JoinPoints(Vector3(0, 0, 1), kActorRadius, module.SoftColliders(), data,
                                      scratch),
              0);
}

}  // namespace
}  // namespace game
