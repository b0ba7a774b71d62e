// The damage manager's cone query and its closest-to-aim choice, on targets
// with real colliders in the physics world (the area queries are tested in
// Combat_test.cpp).
#include "combat/DamageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "combat/DamageTarget.h"
#include "combat/DamageTargetTesting.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

using StandingTarget = game::testing::TestDamageTarget;

// Gives each test a fresh DamageManager and a way to stand targets around it. No test registers a
// target by hand: once Target returns, the manager's area and cone queries are expected to find
// the new target. The closest-angle and melee queries are handed their targets directly, and use
// the physics world for what stands in the way.
class DamageManagerAimQueryTest : public platform::testkit::EngineTest {
protected:
    // The base set-up runs first, so the engine is ready before the first object is made. The
    // manager comes before any target a test creates.
    void SetUp() override {
        EngineTest::SetUp();
        manager = GameObject::Create("SceneManagers")->AddComponent<DamageManager>();
    }

    // A 2 m tall capsule of radius 0.4 standing at (x, 0, z).
    StandingTarget* Target(float x, float z, DamageGroups group = DamageGroups::Zombie) {
        // The object's position is the target's foot point, not its middle. The cone query
        // measures distance to this point but the angle to the damage centre, so the two must not
        // be mixed up when working out an expected answer.
        GameObject* go = GameObject::Create("Target");
        go->transform()->SetPosition(Vector3(x, 0.0f, z));
        auto* capsule = go->AddComponent<platform::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        // Raising the centre by half the height puts the capsule's bottom at the object's own
        // height, so it spans 0 to 2 m when the object stands on the ground.
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        auto* target = go->AddComponent<StandingTarget>();
        target->SetCollider(capsule);
        target->SetDamageGroup(group);
        target->SetTargetRadius(0.4f);
        target->Initialize(100.0f);
        return target;
    }
    // A target `degrees` off +z (toward +x) at `distance` on the ground.
    StandingTarget* TargetAt(float degrees, float distance) {
        // The bearing is measured from +z, hence sine for x and cosine for z, the reverse of the
        // usual x-axis convention. 90 degrees at 2 m gives (2, 0) and 180 degrees at 1 m gives (0,
        // -1).
        const float r = degrees * platform::Mathf::Deg2Rad;
        return Target(std::sin(r) * distance, std::cos(r) * distance);
    }

    DamageManager* manager = nullptr;
};

// A null list counts as not containing the target, so a query that finds nothing may leave the
// list pointer unset without crashing the check.
bool Contains(const std::vector<DamageTarget*>* list, const DamageTarget* target) {
    return list != nullptr && std::find(list->begin(), list->end(), target) != list->end();
}

TEST_F(DamageManagerAimQueryTest, ConeOpensFromTheCloseAngleToTheFarAngleOverTheReach) {
    // From the damage-centre height along +z: 160 degrees at the origin, 180
    // at 3 m; the angle is measured to the damage centre.
    const Vector3 origin(0.0f, 1.0f, 0.0f);
    struct Case {
        const char* what;
        float degrees, distance;
        bool inside;
    };
    // The 79 and 84 degree cases stand at the same distance on either side of the cone's edge. The
    // 88 degree case lies outside the 80 degree half-opening at the origin, so it passes only if
    // the cone really widens with distance.
    const Case cases[] = {
        {"straight ahead", 0.0f, 2.0f, true},
        {"ahead but beyond the reach", 0.0f, 3.2f, false},
        {"79 degrees off, close (half-opening about 81.7)", 79.0f, 0.5f, true},
        {"84 degrees off, close", 84.0f, 0.5f, false},
        {"88 degrees off, far (half-opening about 89.5)", 88.0f, 2.8f, true},
        {"behind", 180.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        StandingTarget* target = TargetAt(c.degrees, c.distance);
        // Starting from null each time keeps one case's result from being taken for the next
        // one's. The query points this at a list the test only reads and never frees.
        const std::vector<DamageTarget*>* found = nullptr;
        const bool any = manager->GetDamageTargetsInAngle(
            origin, Vector3::forward(), 180.0f, 160.0f, 3.0f, DamageGroups::Zombie, found);
        EXPECT_EQ(any, c.inside) << c.what;
        EXPECT_EQ(Contains(found, target), c.inside) << c.what;
        // Destroyed at once rather than at the end of a frame, because no frame runs between cases
        // and the next query must meet its own target alone.
        platform::Object::DestroyImmediate(target->gameObject());
    }
}

TEST_F(DamageManagerAimQueryTest, ConeSkipsTargetsThatCannotBeHitAndRefusesTheGroupNone) {
    const Vector3 origin(0.0f, 1.0f, 0.0f);
    StandingTarget* alive = Target(0.0f, 1.0f);
    // The three decoys stand well inside the cone, the first two about 11 degrees off the axis,
    // and each breaks one condition: dead, not ready, wrong group. A list of exactly one therefore
    // shows that all three conditions are applied.
    Target(0.2f, 1.0f)->dead = true;
    Target(-0.2f, 1.0f)->ready = false;
    Target(0.0f, 1.5f, DamageGroups::Player);
    const std::vector<DamageTarget*>* found = nullptr;
    ASSERT_TRUE(manager->GetDamageTargetsInAngle(origin, Vector3::forward(), 180.0f, 160.0f, 3.0f,
                                                 DamageGroups::Zombie, found));
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front(), alive);

    // Capturing starts just before the refused call, so the message found can't come from the
    // query above. The list must also come back empty instead of still holding the target found
    // there.
    platform::LogCapture log;
    EXPECT_FALSE(manager->GetDamageTargetsInAngle(origin, Vector3::forward(), 180.0f, 160.0f, 3.0f,
                                                  DamageGroups::None, found));
    EXPECT_TRUE(found->empty());
    EXPECT_TRUE(log.Contains("[ERROR] Can't apply damage if the damageGroup is NONE"));
}

TEST_F(DamageManagerAimQueryTest,
       ClosestAngleTakesTheSmallestAngleAndTheNearerOneWithinFiveDegrees) {
    const Vector3 origin(0.0f, 1.0f, 0.0f);
    // Beside the aim line (+z), so each aim point is the collider's side
    // pulled 0.2 in: (0.7, 2) is seen at about 14 degrees, (1.2, 2) at about
    // 27, (1.8, 6) at about 15 and (1.4, 6) at about 11.
    struct Case {
        const char* what;
        float xA, zA, xB, zB;
        bool aWins;
    };
    // In the first case the angles are 26.6 and 14.9 degrees, 11.7 apart, so the angle alone
    // decides. In the other two they are 14.0 and 11.3, only 2.7 apart, so distance decides: about
    // 2.1 m against 6.1 m. Swapping the order in the last case shows that a nearer candidate also
    // replaces one already chosen.
    const Case cases[] = {
        {"a clearly smaller angle wins though farther", 1.2f, 2.0f, 1.8f, 6.0f, false},
        {"within five degrees the nearer wins though its angle is larger", 0.7f, 2.0f, 1.4f, 6.0f,
         true},
        {"within five degrees, listed second, the nearer still wins", 1.4f, 6.0f, 0.7f, 2.0f,
         false},
    };
    for (const Case& c : cases) {
        StandingTarget* a = Target(c.xA, c.zA);
        StandingTarget* b = Target(c.xB, c.zB);
        const std::vector<DamageTarget*> list = {a, b};
        DamageTarget* picked = nullptr;
        const Vector3 aim =
            manager->GetTargetInClosestAngle(&list, origin, Vector3::forward(), 10.0f, picked);
        EXPECT_EQ(picked, c.aWins ? a : b) << c.what;
        // The aim point sits on the picked target at its damage-centre height.
        ASSERT_NE(picked, nullptr);
        EXPECT_FLOAT_EQ(aim.y, picked->GetDamageCenter().y) << c.what;
        // Built at the aim point's own height, so the check below measures only the horizontal
        // offset from the capsule's axis. An offset of up to the 0.4 radius means the point lies
        // within the body and not merely near it.
        const Vector3 flatCenter(picked->transform()->position().x, aim.y,
                                 picked->transform()->position().z);
        EXPECT_LE((aim - flatCenter).magnitude(), 0.4f) << c.what;
        // Both must go before the next case, since their colliders would otherwise stay in the
        // world and could hide the next pair.
        platform::Object::DestroyImmediate(a->gameObject());
        platform::Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(DamageManagerAimQueryTest, ClosestAngleIgnoresHiddenTargetsAndFallsBackAlongTheAim) {
    const Vector3 origin(0.0f, 1.0f, 0.0f);
    // A pointer that is deliberately not null, so that finding null afterwards proves the query
    // wrote it. It is never dereferenced.
    DamageTarget* picked = reinterpret_cast<DamageTarget*>(this);
    EXPECT_EQ(manager->GetTargetInClosestAngle(nullptr, origin, Vector3::forward(), 5.0f, picked),
              Vector3::zero());
    EXPECT_EQ(picked, nullptr);
    // An empty list is answered like a null one, with the zero vector. That differs from a list
    // whose targets are all hidden, which gives a point along the aim instead.
    const std::vector<DamageTarget*> none;
    EXPECT_EQ(manager->GetTargetInClosestAngle(&none, origin, Vector3::forward(), 5.0f, picked),
              Vector3::zero());

    // A wall between the origin and the only target hides it.
    StandingTarget* hidden = Target(0.0f, 4.0f);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(0.0f, 1.0f, 2.0f));
    // The wall spans x from -2 to 2, y from -1 to 3 and z from 1.9 to 2.1. It crosses the line
    // from the origin at height 1 to the target at z = 4, with enough width that no side of the
    // capsule can be seen past it.
    wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(4.0f, 4.0f, 0.2f));
    const std::vector<DamageTarget*> list = {hidden};
    const Vector3 aim =
        manager->GetTargetInClosestAngle(&list, origin, Vector3::forward(), 5.0f, picked);
    EXPECT_EQ(picked, nullptr);
    // With no visible target the answer is the point at full reach along the aim, here (0, 1, 5),
    // so a caller still has somewhere to aim at.
    EXPECT_EQ(aim, origin + Vector3::forward() * 5.0f);
}

// The queries against answers worked out independently, over a few hundred
// seeded random targets.
class DamageManagerBruteForceTest : public DamageManagerAimQueryTest {
protected:
    static constexpr DamageGroups kGroups[] = {DamageGroups::Zombie, DamageGroups::Player,
                                               DamageGroups::Animal};

    // Targets scattered within `range` of the origin each way, some dead or
    // not ready.
    void Scatter(int count, float range = 8.0f) {
        for (int i = 0; i < count; ++i) {
            StandingTarget* t = Target(platform::Random::Range(-range, range),
                                       platform::Random::Range(-range, range),
                                       kGroups[platform::Random::Range(0, 3)]);
            // Lifts or lowers the target by up to 2 m. The area query's reach ignores height while
            // the cone's distance and angle include it, so flat scenes would not tell the two
            // apart.
            t->transform()->SetPosition(t->transform()->position() +
                                        Vector3(0, platform::Random::Range(-2.0f, 2.0f), 0));
            t->SetTargetRadius(platform::Random::Range(0.0f, 1.5f));
            // One draw decides both flags, so no target fails for two reasons at once: 0.05 gives
            // dead but ready, 0.15 alive but not ready, 0.5 a target that can be hit. About four
            // in five end up hittable.
            const float state = platform::Random::value();
            t->dead = state < 0.1f;
            t->ready = state > 0.2f || state < 0.1f;
            // Kept in creation order, which is the registration order the unordered queries are
            // expected to report.
            m_targets.push_back(t);
        }
    }
    // The filter shared by the hand-made answers. Groups are bit masks, so a query naming several
    // groups matches a target that shares at least one bit; All is accepted by name, whatever bits
    // the target has.
    static bool Hittable(const StandingTarget* t, DamageGroups group) {
        return !t->dead && t->ready &&
               (group == DamageGroups::All ||
                (static_cast<int>(group) & static_cast<int>(t->DamageGroup())) != 0);
    }

    // Plain pointers that don't keep the objects alive. Entries go stale once their objects are
    // destroyed, so a test that removes targets must keep its own list of those left.
    std::vector<StandingTarget*> m_targets;
};

TEST_F(DamageManagerBruteForceTest, AreaQueryMatchesEveryTargetTestedByHand) {
    // The seed must be in place before Scatter draws anything, so that each run sees the same
    // crowd and a failure can be repeated.
    platform::Random::ScopedSeed seed(1234);
    Scatter(300);
    struct Case {
        Vector3 origin;
        float distance;
        DamageGroups group;
        bool ordered, excludeFirst;
    };
    // The cases cover unordered and ordered lists, an excluded object, a mask with two bits set,
    // and a reach of zero. The zero reach still finds targets, namely those whose radius is at
    // least their squared flat distance.
    const Case cases[] = {
        {{0, 0, 0}, 3.0f, DamageGroups::Zombie, false, false},
        {{2, 5, -1}, 4.5f, DamageGroups::All, true, false},
        {{-3, -1, 4}, 2.0f, DamageGroups::Player, true, true},
        {{5, 0, 5}, 6.0f, static_cast<DamageGroups>(64 | 256), false, true},
        {{0, 0, 0}, 0.0f, DamageGroups::All, false, false},
    };
    for (const Case& c : cases) {
        std::vector<DamageTarget*> expected;
        DamageTarget* expectedNearest = nullptr;
        double best = 0.0;
        for (StandingTarget* t : m_targets) {
            if ((c.excludeFirst && t == m_targets.front()) || !Hittable(t, c.group))
                continue;
            const Vector3 p = t->transform()->position();
            const double dx = double(p.x) - c.origin.x, dz = double(p.z) - c.origin.z;
            // The radius is taken from the squared distance, not from the distance itself, and
            // height plays no part. With a reach of 3 and a radius of 1.5 the limit is 9 + 1.5 =
            // 10.5, so the target is found up to about 3.24 m away, not 4.5 m.
            const double value = dx * dx + dz * dz - t->TargetRadius();
            if (value > double(c.distance) * c.distance + 1e-4)
                continue;
            expected.push_back(t);
            // Less-or-equal lets a later target take over on an exact tie, so the expected nearest
            // depends on walking the targets in registration order.
            if (expectedNearest == nullptr || value <= best) {
                expectedNearest = t;
                best = value;
            }
        }
        const std::vector<DamageTarget*>* found = nullptr;
        DamageTarget* nearest = nullptr;
        const bool any = manager->GetDamageTargetsInArea(
            c.origin, c.distance, c.group, found, nearest,
            c.excludeFirst ? m_targets.front()->gameObject() : nullptr, c.ordered);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(any, !expected.empty());
        EXPECT_EQ(nearest, expectedNearest) << c.distance;
        // The query's list is const, so a copy is taken for the comparisons below.
        std::vector<DamageTarget*> got = *found;
        // The order is judged by plain 3D distance to the position, while the nearest target above
        // is chosen by flat squared distance less its radius. The front of an ordered list
        // therefore need not be the nearest target reported.
        if (c.ordered) {
            for (size_t i = 1; i < got.size(); ++i)
                EXPECT_LE((got[i - 1]->transform()->position() - c.origin).sqrMagnitude(),
                          (got[i]->transform()->position() - c.origin).sqrMagnitude());
            // Sorting both lists by address only serves to compare them as sets; the nearest-first
            // order has already been checked.
            std::vector<DamageTarget*> sortedGot = got, sortedExpected = expected;
            std::sort(sortedGot.begin(), sortedGot.end());
            std::sort(sortedExpected.begin(), sortedExpected.end());
            EXPECT_EQ(sortedGot, sortedExpected) << "same targets, nearest first";
        } else {
            EXPECT_EQ(got, expected) << "registration order";
        }
    }
}

TEST_F(DamageManagerBruteForceTest, ConeQueryNarrowingOrWideningMatchesTheAngleByHand) {
    platform::Random::ScopedSeed seed(99);
    Scatter(300);
    struct Case {
        const char* what;
        Vector3 origin, forward;
        float angle, fixedAngleClosestDistance, maxDistance;
        DamageGroups group;
    };
    // The first two cases have different openings at the origin and at full reach, one closing and
    // one opening with distance. The last uses equal angles, so distance must not matter. Two of
    // the forward vectors are not of unit length, so the query has to cope with that.
    const Case cases[] = {
        {"narrowing", {0, 1, 0}, {0, 0, 1}, 40.0f, 170.0f, 7.0f, DamageGroups::Zombie},
        {"widening", {1, 0, -2}, {1, 0, 1}, 150.0f, 20.0f, 6.0f, DamageGroups::All},
        {"fixed, tilted forward",
         {-2, 2, 0},
         {0, -0.5f, 1},
         90.0f,
         90.0f,
         9.0f,
         DamageGroups::Player},
    };
    for (const Case& c : cases) {
        std::vector<DamageTarget*> expected;
        std::vector<DamageTarget*> borderline;
        for (StandingTarget* t : m_targets) {
            if (!Hittable(t, c.group))
                continue;
            const Vector3 p = t->transform()->position();
            // Distance runs in 3D to the target's position, unlike the angle further down, which
            // is taken to the damage centre.
            const double d = std::sqrt(double((p - c.origin).sqrMagnitude()));
            if (d > c.maxDistance)
                continue;
            // The opening changes in a straight line with distance. In the narrowing case, halfway
            // at 3.5 of 7 m, it is 170 + (40 - 170) * 0.5 = 105 degrees, so a target may be up to
            // 52.5 degrees off the axis.
            const double share = std::min(1.0, d / c.maxDistance);
            const double half =
                (c.fixedAngleClosestDistance + (c.angle - c.fixedAngleClosestDistance) * share) /
                2.0;
            const Vector3 to = t->GetDamageCenter() - c.origin;
            const double dot = double(to.x) * c.forward.x + double(to.y) * c.forward.y +
                               double(to.z) * c.forward.z;
            // Dividing by both lengths allows for a forward vector that isn't normalised. The
            // clamp matters for a target almost straight ahead: rounding can push the cosine just
            // past 1, where acos returns NaN.
            const double off =
                std::acos(std::clamp(dot / (std::sqrt(double(to.sqrMagnitude())) *
                                            std::sqrt(double(c.forward.sqrMagnitude()))),
                                     -1.0, 1.0)) *
                180.0 / 3.14159265358979;
            // The query and this check may round differently, so a target within 0.05 degrees of
            // the edge or 1 mm of the reach is set aside. Such targets are later dropped from the
            // query's result too, so neither answer about them fails the test.
            if (std::abs(off - half) < 0.05 || std::abs(d - c.maxDistance) < 1e-3)
                borderline.push_back(t);
            else if (off < half)
                expected.push_back(t);
        }
        const std::vector<DamageTarget*>* found = nullptr;
        manager->GetDamageTargetsInAngle(c.origin, c.forward, c.angle, c.fixedAngleClosestDistance,
                                         c.maxDistance, c.group, found);
        ASSERT_NE(found, nullptr);
        std::vector<DamageTarget*> got;
        for (DamageTarget* t : *found) {
            if (std::find(borderline.begin(), borderline.end(), t) == borderline.end())
                got.push_back(t);
        }
        EXPECT_EQ(got, expected) << c.what;
        // Guards against a pass in which both lists are empty and nothing was compared.
        EXPECT_GT(expected.size(), 5u) << c.what << ": the case should find something";
    }
}

TEST_F(DamageManagerBruteForceTest, ClosestToTheAimRayMatchesTheChoiceByHand) {
    platform::Random::ScopedSeed seed(7);
    const Vector3 origin(0.0f, 1.0f, 0.0f);
    int trials = 0;
    for (int trial = 0; trial < 60; ++trial) {
        // Five targets in front, 26 degrees apart or more so that none
        // hides another, at random distances, listed in a random order, and
        // an aim direction among them.
        std::vector<float> bearings = {-60.0f, -30.0f, 0.0f, 30.0f, 60.0f};
        // A Fisher-Yates shuffle: each place from the last down swaps with a random one at or
        // before it. The listing order matters because the five-degree rule compares each
        // candidate only with the best so far.
        for (size_t k = bearings.size(); k > 1; --k)
            std::swap(
                bearings[k - 1],
                bearings[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(k)))]);
        std::vector<DamageTarget*> list;
        for (float bearing : bearings)
            list.push_back(TargetAt(bearing + platform::Random::Range(-2.0f, 2.0f),
                                    platform::Random::Range(2.0f, 10.0f)));
        const float aimBearing = platform::Random::Range(-60.0f, 60.0f) * platform::Mathf::Deg2Rad;
        const Vector3 aim(std::sin(aimBearing), 0.0f, std::cos(aimBearing));

        // Each candidate's aim point: the capsule's side nearest to the aim
        // line at the origin's height, pulled 0.2 towards its axis.
        DamageTarget* expected = nullptr;
        double bestAngle = 360.0, bestSqr = 1e30;
        bool ambiguous = false;
        for (DamageTarget* t : list) {
            const Vector3 c = t->transform()->position();
            const double fx = c.x - origin.x, fz = c.z - origin.z;
            // Drops a perpendicular from the capsule's axis to the aim line, seen from above. The
            // foot of it is (px, pz), and (ox, oz) leads from the axis to that foot, so its length
            // tells how far the line passes from the axis.
            const double along = fx * aim.x + fz * aim.z;
            const double px = origin.x + aim.x * along, pz = origin.z + aim.z * along;
            double ox = px - c.x, oz = pz - c.z;
            const double len = std::sqrt(ox * ox + oz * oz);
            double qx = c.x, qz = c.z;
            // The aim line misses the capsule. Its nearest side point lies 0.4 out from the axis,
            // and pulling that in by 0.2 leaves 0.2, whatever the distance to the line.
            if (len > 0.4) {
                ox /= len;
                oz /= len;
                qx = c.x + ox * 0.2;
                qz = c.z + oz * 0.2;
            } else if (len > 1e-6) {
                qx = px - ox / len * 0.2;
                qz = pz - oz / len * 0.2;
            }
            const double vx = qx - origin.x, vz = qz - origin.z;
            const double sqr = vx * vx + vz * vz;
            const double angle =
                std::acos(std::clamp((vx * aim.x + vz * aim.z) / std::sqrt(sqr), -1.0, 1.0)) *
                180.0 / 3.14159265358979;
            const double gap = std::abs(angle - bestAngle);
            // Two comparisons can tip either way through rounding: an angle gap of almost exactly
            // five degrees, and nearly equal distances inside that gap. A trial that meets either
            // is run but not compared.
            if (std::abs(gap - 5.0) < 0.05 || (gap < 5.0 && std::abs(sqr - bestSqr) < 1e-3))
                ambiguous = true;
            // The outcome can depend on the order. Take candidates at 10, 6 and 2 degrees, the
            // first nearest and the last farthest: listed that way the one at 2 wins, being 8
            // degrees better than the one at 10. Listed in reverse, each nearer one replaces the
            // last and the one at 10 wins.
            const bool wins = gap < 5.0 ? expected == nullptr || sqr <= bestSqr : angle < bestAngle;
            if (wins) {
                expected = t;
                bestAngle = angle;
                bestSqr = sqr;
            }
        }
        DamageTarget* picked = nullptr;
        const Vector3 point = manager->GetTargetInClosestAngle(&list, origin, aim, 20.0f, picked);
        if (!ambiguous) {
            ++trials;
            EXPECT_EQ(picked, expected) << "trial " << trial;
            if (picked != nullptr) {
                EXPECT_FLOAT_EQ(point.y, picked->GetDamageCenter().y);
            }
        }
        // The targets must be gone before the next trial, as their capsules could hide the new
        // ones from the origin.
        for (DamageTarget* t : list)
            platform::Object::DestroyImmediate(t->gameObject());
    }
    // At least 51 of the 60 trials must have been clear enough to compare, so the ambiguity filter
    // can't quietly empty the test.
    EXPECT_GT(trials, 50);
}

TEST_F(DamageManagerBruteForceTest, MeleeLineCastMatchesTheWallsCrossedByHand) {
    platform::Random::ScopedSeed seed(42);
    constexpr int kWallLayer = 8;
    // Only objects on this layer are to count as obstacles, so each wall below is put on it. The
    // setting takes a bit mask, hence the shift.
    manager->SetHitObstaclesLayerMask(1 << kWallLayer);
    struct Box {
        Vector3 min, max;
    };
    std::vector<Box> walls;
    for (int i = 0; i < 12; ++i) {
        const Vector3 centre(platform::Random::Range(-7.0f, 7.0f), 1.0f,
                             platform::Random::Range(-7.0f, 7.0f));
        // Each wall is 3 m high around height 1, so it spans -0.5 to 2.5 and can't be passed over
        // or under at the damage-centre height. That is why the hand check may leave height out.
        const Vector3 size(platform::Random::Range(0.2f, 3.0f), 3.0f,
                           platform::Random::Range(0.2f, 3.0f));
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(kWallLayer);
        wall->transform()->SetPosition(centre);
        wall->AddComponent<platform::BoxCollider>()->SetSize(size);
        walls.push_back({centre - size * 0.5f, centre + size * 0.5f});
    }
    Frames(1);
    // A horizontal segment against a box grown (or shrunk) by `margin`.
    const auto crosses = [&](const Vector3& a, const Vector3& dir, float reach, float margin) {
        for (const Box& b : walls) {
            double t0 = 0.0, t1 = reach + margin;
            bool hit = true;
            for (int axis : {0, 2}) {
                const double o = a[axis], d = dir[axis];
                const double lo = b.min[axis] - margin, hi = b.max[axis] + margin;
                // A segment parallel to this pair of faces never crosses them, and dividing by its
                // direction would blow up. It meets the wall only if it already runs between them.
                if (std::abs(d) < 1e-9) {
                    hit = hit && o >= lo && o <= hi;
                    continue;
                }
                double ta = (lo - o) / d, tb = (hi - o) / d;
                if (ta > tb)
                    std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
            }
            if (hit && t0 <= t1)
                return true;
        }
        return false;
    };
    int checked = 0;
    for (int i = 0; i < 300; ++i) {
        const Vector3 from(platform::Random::Range(-8.0f, 8.0f), 0.5f,
                           platform::Random::Range(-8.0f, 8.0f));
        StandingTarget* target =
            Target(platform::Random::Range(-8.0f, 8.0f), platform::Random::Range(-8.0f, 8.0f));
        // With its only collider switched off, the target itself puts nothing in the way of the
        // cast, so the walls alone decide the outcome.
        target->gameObject()->GetComponent<platform::CapsuleCollider>()->SetEnabled(false);
        target->SetTargetRadius(platform::Random::Range(0.1f, 0.8f));
        const float maxDistance = platform::Random::Range(2.0f, 12.0f);

        const Vector3 centre = target->GetDamageCenter();
        // The cast is worked out at the height of the damage centre, not at the 0.5 of the
        // starting point, so the whole problem becomes flat.
        const Vector3 start(from.x, centre.y, from.z);
        const Vector3 flat(centre.x - start.x, 0.0f, centre.z - start.z);
        if (flat.magnitude() < 0.5f)
            continue;
        // A horizontal unit vector square to the line towards the target. Its sign doesn't matter,
        // because both edges are tried.
        const Vector3 side = Vector3::Cross(flat, Vector3::up()).normalized();
        // The cast stops at the distance to the target's centre or at the reach given, whichever
        // is shorter, so walls behind the target don't count.
        const float reach = std::min(maxDistance, flat.magnitude());
        bool blocked[2][2];  // [edge][strict, loose]
        for (int edge = 0; edge < 2; ++edge) {
            const Vector3 aim = centre + side * (edge == 0 ? 1.0f : -1.0f) * target->TargetRadius();
            const Vector3 dir = (aim - start).normalized();
            blocked[edge][0] = crosses(start, dir, reach, -0.05f);
            blocked[edge][1] = crosses(start, dir, reach, 0.05f);
        }
        // The target is reached if the line to at least one edge is open, so it takes both being
        // blocked to stop the blow. Shrunk walls give the strict answer and grown walls the loose
        // one; where they differ, a line passes within centimetres of a wall's edge and the case
        // is not judged.
        const bool strict = !(blocked[0][0] && blocked[1][0]);
        const bool loose = !(blocked[0][1] && blocked[1][1]);
        // With a reach of zero this asks whether the start lies in a grown wall or just before
        // one. Those cases are left out too.
        const bool insideWall = crosses(start, Vector3::forward(), 0.0f, 0.05f);
        const MeleeLineCastResult result =
            manager->DoMeleeLineCast(nullptr, from, *target, maxDistance);
        if (strict == loose && !insideWall) {
            ++checked;
            EXPECT_EQ(result.reached, strict) << "case " << i;
            if (result.reached) {
                EXPECT_EQ(result.hitObject, target->gameObject());
            } else if (result.hitObject != nullptr) {
                // A blocked cast has to name what stopped it, and that must be a wall. Being
                // blocked without any object is reported as a failure.
                EXPECT_EQ(result.hitObject->layer(), kWallLayer);
            } else {
                ADD_FAILURE() << "case " << i << ": blocked by nothing";
            }
        }
        platform::Object::DestroyImmediate(target->gameObject());
    }
    EXPECT_GT(checked, 200);
}

// A level-sized crowd that moves, grows and shrinks between and during
// frames: every area and cone query finds what testing every registered
// target by hand finds, in registration order. Each query is asked twice
// in a row, so that a frame's later queries, which read the manager's cell
// index, are checked as well as its first ones.
TEST_F(DamageManagerBruteForceTest, QueriesOverAMovingCrowdMatchEveryTargetTestedByHand) {
    platform::Random::ScopedSeed seed(4321);
    Scatter(800, 60.0f);
    // One that steps into the first query's reach from 8 m cells away.
    StandingTarget* runner = Target(-0.5f, 4.0f);
    // Without a radius, the runner is found exactly when its flat distance is within the reach,
    // which makes its step below easy to follow.
    runner->SetTargetRadius(0.0f);
    m_targets.push_back(runner);
    // A separate list that mirrors what the manager should hold. Scatter keeps appending to
    // m_targets, and later steps remove entries from this one alone.
    std::vector<StandingTarget*> registry = m_targets;
    struct Query {
        Vector3 origin;
        float distance;
        DamageGroups group;
        bool cone;
    };
    const Query queries[] = {
        {{4, 0, 4}, 3.0f, DamageGroups::All, false},
        {{0, 0, 0}, 6.0f, DamageGroups::All, false},
        {{20, 1, -15}, 12.0f, DamageGroups::Zombie, false},
        {{-41, 0, 33}, 30.0f, DamageGroups::All, false},
        {{50, 0, 50}, 12.0f, DamageGroups::Player, false},
        {{5, 1, 5}, 14.0f, DamageGroups::All, true},
        {{-30, 1, -8}, 25.0f, DamageGroups::Animal, true},
    };
    const Vector3 forward(1.0f, 0.0f, 1.0f);
    // Captures the registry by reference, so each call works out its answers from the crowd as it
    // stands at that moment.
    auto check = [&](const char* when) {
        for (const Query& q : queries) {
            std::vector<DamageTarget*> expected;
            std::vector<DamageTarget*> borderline;
            for (StandingTarget* t : registry) {
                if (!Hittable(t, q.group))
                    continue;
                const Vector3 p = t->transform()->position();
                const double dx = double(p.x) - q.origin.x, dz = double(p.z) - q.origin.z;
                if (!q.cone) {
                    const double value = dx * dx + dz * dz - t->TargetRadius();
                    const double limit = double(q.distance) * q.distance;
                    if (std::abs(value - limit) < 1e-3)
                        borderline.push_back(t);
                    else if (value < limit)
                        expected.push_back(t);
                    continue;
                }
                const double dy = double(p.y) - q.origin.y;
                const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                const Vector3 to = t->GetDamageCenter() - q.origin;
                // The forward vector is (1, 0, 1), so the dot product is simply x + z and its
                // length is the square root of 2.
                const double off = std::acos(std::clamp(
                                       (double(to.x) + double(to.z)) /
                                           (std::sqrt(double(to.sqrMagnitude())) * std::sqrt(2.0)),
                                       -1.0, 1.0)) *
                                   180.0 / 3.14159265358979;
                // A fixed 60-degree cone.
                if (std::abs(off - 30.0) < 0.05 || std::abs(d - q.distance) < 1e-3)
                    borderline.push_back(t);
                else if (d < q.distance && off < 30.0)
                    expected.push_back(t);
            }
            for (int ask = 0; ask < 2; ++ask) {
                const std::vector<DamageTarget*>* found = nullptr;
                DamageTarget* nearest = nullptr;
                if (q.cone)
                    manager->GetDamageTargetsInAngle(q.origin, forward, 60.0f, 60.0f, q.distance,
                                                     q.group, found);
                else
                    manager->GetDamageTargetsInArea(q.origin, q.distance, q.group, found, nearest);
                // A fatal assertion returns only from this lambda, so the remaining steps of the
                // test still run after it fails.
                ASSERT_NE(found, nullptr);
                std::vector<DamageTarget*> got;
                for (DamageTarget* t : *found) {
                    if (std::find(borderline.begin(), borderline.end(), t) == borderline.end())
                        got.push_back(t);
                }
                EXPECT_EQ(got, expected)
                    << when << ", query at " << q.origin.x << ", " << q.origin.z
                    << (q.cone ? " (cone)" : "") << ", ask " << ask;
            }
            EXPECT_FALSE(expected.empty()) << when << ": the query at " << q.origin.x << ", "
                                           << q.origin.z << " should find something";
        }
    };
    check("as scattered");

    // Everyone takes a step within the frame, as a crowd walking does.
    for (StandingTarget* t : registry)
        t->transform()->SetPosition(t->transform()->position() +
                                    Vector3(platform::Random::Range(-2.8f, 2.8f), 0.0f,
                                            platform::Random::Range(-2.8f, 2.8f)));
    // Replaces the random step with a known one. The first query sits at (4, 4) with a reach of 3:
    // the runner was 4.5 m away and is now 2.5, so the squared distance falls from 20.25 to 6.25,
    // under the limit of 9. An index still holding its old place would miss it.
    runner->transform()->SetPosition(Vector3(1.5f, 0.0f, 4.0f));
    check("after a step within the frame");

    // A few jump across the level, and a frame passes.
    for (size_t i = 0; i < registry.size(); i += 9)
        registry[i]->transform()->SetPosition(Vector3(platform::Random::Range(-60.0f, 60.0f), 0.0f,
                                                      platform::Random::Range(-60.0f, 60.0f)));
    platform::Engine::RunFrame(0.02f);
    check("after jumps and a frame");

    // Newcomers, registered after the index was made, in the same frame.
    const size_t before = m_targets.size();
    Scatter(30, 60.0f);
    // Copies over only the newcomers, in the order they were made, so the registry still matches
    // the registration order.
    registry.insert(registry.end(), m_targets.begin() + static_cast<std::ptrdiff_t>(before),
                    m_targets.end());
    check("with newcomers");

    // Some leave the registry, some are destroyed.
    for (size_t i = 3; i < registry.size(); i += 11)
        manager->UnregisterDamageTarget(registry[i]);
    // Destroy takes effect later, unlike DestroyImmediate, so the frame run below must pass before
    // the queries are checked again.
    for (size_t i = 5; i < registry.size(); i += 13)
        platform::Object::Destroy(registry[i]->gameObject());
    std::vector<StandingTarget*> kept;
    for (size_t i = 0; i < registry.size(); ++i) {
        // Repeats the strides of the two loops above and must change along with them: 3, 14, 25
        // and so on were unregistered, 5, 18, 31 and so on destroyed. Index 135 is in both sets.
        // The pointers to destroyed targets have to leave the registry before the next check reads
        // it.
        if ((i >= 3 && (i - 3) % 11 == 0) || (i >= 5 && (i - 5) % 13 == 0))
            continue;
        kept.push_back(registry[i]);
    }
    registry = kept;
    platform::Engine::RunFrame(0.02f);
    check("after leaving and being destroyed");

    // A query without limit reads every target.
    const std::vector<DamageTarget*>* found = nullptr;
    DamageTarget* nearest = nullptr;
    for (int ask = 0; ask < 3; ++ask) {
        // The square of this distance overflows a float to infinity, so the query must still
        // accept each hittable target when the limit is no longer a finite number.
        manager->GetDamageTargetsInArea(Vector3::zero(), std::numeric_limits<float>::max(),
                                        DamageGroups::All, found, nearest);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->size(), static_cast<size_t>(std::count_if(
                                     registry.begin(), registry.end(), [](StandingTarget* t) {
                                         return Hittable(t, DamageGroups::All);
                                     })));
    }
}

TEST(DamageManagerAttackIdTest, IdsStayInTheirDoersSlotAcrossTheCounterWrap) {
    // Run the shared counter up to its wrap, then draw for a few doers.
    while (DamageManager::NextAttackCounter() != DamageManager::ATTACK_ID_PLAYER_OFFSET - 2)
        DamageManager::NewAttackId(0);
    struct Case {
        int doer;
        int slot;
    };
    // There are 21474 slots, so 21474 comes back to 0 and -1 goes to the last one instead of
    // turning negative. The top slot's highest id is 21473 * 100000 + 99999 = 2147399999, which
    // still fits an int; one slot more would not.
    const Case cases[] = {{7, 7},      {21473, 21473}, {21474, 0}, {2000000000, 2000000000 % 21474},
                          {-1, 21473}, {0, 0}};
    std::vector<int> seen;
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            // Read before the id is drawn, because drawing moves the counter on. The id must carry
            // this value as its remainder: doer 7 at 99998 gets 799998.
            const int counter = DamageManager::NextAttackCounter();
            const int id = DamageManager::NewAttackId(c.doer);
            EXPECT_GE(id, 0) << c.doer;
            EXPECT_LT(id, 2147483647) << "the damage tester's id is never handed out";
            EXPECT_EQ(id / DamageManager::ATTACK_ID_PLAYER_OFFSET, c.slot) << c.doer;
            EXPECT_EQ(id % DamageManager::ATTACK_ID_PLAYER_OFFSET, counter) << c.doer;
            seen.push_back(id);
        }
    }
    // The 18 draws use 99998, 99999 and then 0 to 15, which leaves 16 as the next.
    EXPECT_EQ(DamageManager::NextAttackCounter(), 16) << "wrapped from 99999 to 0";
    std::sort(seen.begin(), seen.end());
    // Sorting puts equal ids side by side, where adjacent_find would see them. Doers 21474 and 0
    // share a slot, as do -1 and 21473, so there only the counter keeps their ids apart.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "no id twice";
}

}  // namespace
