/*
 * Checks the box, ray, plane and rect types against values worked out by hand. Each test builds
 * its own shapes, so none depends on another's state or on order. Vector results are compared with
 * EXPECT_EQ, while distances that involve a square root get an explicit tolerance. Much of the
 * weight lies on boundaries: touching faces, shared edges, rays that start inside, and planes
 * behind the ray.
 */
#include "platform/math/Bounds.h"

#include <gtest/gtest.h>

#include "platform/math/MathTesting.h"

using namespace platform;
using platform::mathtest::Near;

TEST(BoundsTest, ConstructorTakesTheSizeAndMinMaxFollow) {
    // The second argument is the full size, so (2, 4, 6) is stored as extents (1, 2, 3) and the
    // box reaches from the origin to (2, 4, 6).
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    // On x, -1 to 3 has half-size 2 and centre 1; each axis is worked out on its own.
    b.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 5));
    EXPECT_EQ(b.center, Vector3(1, 0, 2));
    EXPECT_EQ(b.extents, Vector3(2, 1, 3));
    // The size before this is (4, 2, 6). Expand adds to the size rather than to the extents, so
    // each axis gains 2, not 4.
    b.Expand(2.0f);
    EXPECT_EQ(b.size(), Vector3(6, 4, 8));
    b.Expand(Vector3(0, 2, 0));
    EXPECT_EQ(b.size(), Vector3(6, 6, 8));
}

TEST(BoundsTest, EncapsulateGrowsToCoverPointsAndBoxes) {
    // A zero-size box is still a point at the origin, and Encapsulate keeps that point. This is
    // why x still starts at 0 and y still ends at 0 after the next call.
    Bounds b(Vector3::zero(), Vector3::zero());
    b.Encapsulate(Vector3(1, -2, 3));
    EXPECT_EQ(b.min(), Vector3(0, -2, 0));
    EXPECT_EQ(b.max(), Vector3(1, 0, 3));
    b.Encapsulate(Vector3(0.5f, -1, 1));  // already inside: no change
    EXPECT_EQ(b.min(), Vector3(0, -2, 0));
    EXPECT_EQ(b.max(), Vector3(1, 0, 3));
    // This box spans 9 to 11 on x and -1 to 1 on y and z, so only the upper x, upper y and lower z
    // faces move.
    b.Encapsulate(Bounds(Vector3(10, 0, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vector3(0, -2, -1));
    EXPECT_EQ(b.max(), Vector3(11, 1, 3));
    EXPECT_TRUE(b.Contains(Vector3(11, 1, 3)));
    EXPECT_FALSE(b.Contains(Vector3(11.01f, 1, 3)));
}

TEST(BoundsTest, IntersectsCountsTouchingBoxes) {
    const Bounds a(Vector3::zero(), Vector3(2, 2, 2));
    // a ends at x = 1, where this box begins, and the inclusive comparison accepts the shared
    // face.
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
    // A box wholly inside the other counts too, although no faces cross.
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.1f, 0.1f, 0.1f))));
    // Here the gap on x is 0.01. One separated axis is enough for a miss, even though y and z
    // overlap fully.
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(2.01f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(0, 0, -3), Vector3(2, 2, 2))));
}

TEST(BoundsTest, IntersectRayReportsTheEntryDistance) {
    const Bounds box(Vector3(0, 0, 10), Vector3(2, 2, 2));  // z from 9 to 11
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // On the diagonal, x reaches -1 and z reaches 9 after 9 units on each axis, hence 9 times the
    // square root of 2. In the last case, before normalising, x is inside from 9 to 11 but z only
    // from 18 to 22, so the intervals never meet.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, true, 9.0f},
        {{0, 0, 0}, {0, 0, 5}, true, 9.0f},  // direction length does not matter
        {{0, 0, 20}, {0, 0, -1}, true, 9.0f},
        {{0, 0, 10}, {1, 0, 0}, true, 0.0f},    // starts inside
        {{0, 0, 0}, {0, 0, -1}, false, 0.0f},   // box behind the ray
        {{0, 5, 0}, {0, 0, 1}, false, 0.0f},    // passes above
        {{1, 1, 0}, {0, 0, 1}, true, 9.0f},     // along an edge
        {{-10, 0, 10}, {1, 0, 0}, true, 9.0f},  // parallel to two slabs
        {{-10, 0, 0}, {1, 0, 1}, true, 9.0f * 1.41421356f},
        {{-10, 0, 0}, {1, 0, 0.5f}, false, 0.0f},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a miss has to write 0 itself to pass.
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.origin, c.direction, distance), c.hit)
            << ::testing::PrintToString(c.origin) << " along "
            << ::testing::PrintToString(c.direction);
        EXPECT_NEAR(distance, c.distance, 1e-4f);
        // The overload without a distance must agree on every case.
        EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction)), c.hit);
    }
}

TEST(BoundsTest, ClosestPointClampsToTheBoxAndSqrDistanceMeasuresToIt) {
    const Bounds box(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_EQ(box.ClosestPoint(Vector3(0.5f, -0.5f, 0)), Vector3(0.5f, -0.5f, 0));
    EXPECT_EQ(box.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
    // The closest point is the edge point (1, 1, 0), leaving offsets of 3 and 4.
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(4, 5, 0)), 9.0f + 16.0f);
}

TEST(RayTest, DirectionIsNormalisedAndGetPointWalksAlongIt) {
    // (0, 3, 4) has length 5, so walking 5 units along the unit direction covers exactly that
    // offset.
    const Ray ray(Vector3(1, 0, 0), Vector3(0, 3, 4));
    EXPECT_EQ(ray.direction(), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(ray.GetPoint(5.0f), Vector3(1, 3, 4));
    EXPECT_EQ(Ray().direction(), Vector3::forward());
}

TEST(PlaneTest, DistanceSideAndClosestPoint) {
    // The normal's length of 2 must be removed before distance is computed; otherwise distance
    // would be -2 instead of -1.
    const Plane ground(Vector3(0, 2, 0), Vector3(0, 1, 0));  // y = 1, facing up
    EXPECT_EQ(ground.normal, Vector3::up());
    EXPECT_FLOAT_EQ(ground.distance, -1.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(5, 4, 5)), 3.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(5, -1, 5)), -2.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 1.5f, 0)));
    EXPECT_FALSE(ground.GetSide(Vector3(0, 0.5f, 0)));
    EXPECT_EQ(ground.ClosestPointOnPlane(Vector3(3, 7, -2)), Vector3(3, 1, -2));

    // b - a is +z and c - a is +x, and their cross product points up. Swapping b and c would flip
    // the normal.
    const Plane fromPoints(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(fromPoints.normal, Vector3::up());
    EXPECT_FLOAT_EQ(fromPoints.distance, 0.0f);
}

TEST(PlaneTest, RaycastFindsTheCrossingAheadOnly) {
    const Plane ground(Vector3::up(), Vector3(0, 1, 0));
    float enter = -1.0f;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, -1, 0)), enter));
    EXPECT_FLOAT_EQ(enter, 4.0f);
    // The slanted ray drops one unit for every 1.414 travelled, so the 4-unit fall takes 4 times
    // that along the ray.
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, -1, 1)), enter));
    EXPECT_NEAR(enter, 4.0f * 1.41421356f, 1e-4f);
    // Pointing away: false, with the (negative) distance behind the origin.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, 1, 0)), enter));
    EXPECT_FLOAT_EQ(enter, -4.0f);
    // Parallel: false and zero.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(1, 0, 0)), enter));
    EXPECT_FLOAT_EQ(enter, 0.0f);
}

TEST(RectTest, EdgesCentreAndHalfOpenContains) {
    const Rect r(1, 2, 4, 6);
    EXPECT_FLOAT_EQ(r.xMin(), 1);
    EXPECT_FLOAT_EQ(r.xMax(), 5);
    EXPECT_FLOAT_EQ(r.yMin(), 2);
    EXPECT_FLOAT_EQ(r.yMax(), 8);
    EXPECT_EQ(r.center(), Vector2(3, 5));
    EXPECT_EQ(r.position(), Vector2(1, 2));
    EXPECT_EQ(r.size(), Vector2(4, 6));
    EXPECT_TRUE(r.Contains(Vector2(1, 2)));
    EXPECT_TRUE(r.Contains(Vector2(4.99f, 7.99f)));
    // x = 5 is the maximum edge, which belongs to the next rect along.
    EXPECT_FALSE(r.Contains(Vector2(5, 3)));
    EXPECT_FALSE(r.Contains(Vector2(3, 8)));
    const Rect m = Rect::MinMaxRect(1, 2, 5, 8);
    EXPECT_FLOAT_EQ(m.width, 4);
    EXPECT_FLOAT_EQ(m.height, 6);
    EXPECT_EQ(Rect(Vector2(1, 2), Vector2(4, 6)).center(), r.center());
}

TEST(RectTest, OverlapsNeedsSharedAreaNotJustAnEdge) {
    const Rect r(0, 0, 2, 2);
    EXPECT_TRUE(r.Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_TRUE(r.Overlaps(Rect(0.5f, 0.5f, 0.5f, 0.5f)));
    // Both rects have an edge at x = 2 but share no area.
    EXPECT_FALSE(r.Overlaps(Rect(2, 0, 2, 2)));
    EXPECT_FALSE(r.Overlaps(Rect(0, -3, 2, 2)));
}
