/*
 * Checks the corner points, chain links and clipping of the four bounds shapes, and the two
 * intersection tests on their own. The object that carries a shape also plays the camera:
 * ExpectClips moves it, calls PlaceCameraInsideShape and reads back where it ended up.
 * BoundsCenter is read only after a GetBoundsSegments call, because linking the segments is what
 * updates it. The last tests write JSON templates, instantiate them and watch the log for errors.
 */
#include "camera_hud/AbstractCameraBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Vector2;
using platform::Vector3;
using Segments = AbstractCameraBounds::BoundsSegmentList;

namespace {

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class CameraBoundsTest : public platform::testkit::EngineTest {};

// A row of a clip table. The text in what is printed on failure, since the reported line is the
// same for every row.
struct ClipCase {
    const char* what;
    Vector3 from;
    Vector3 to;
};

// Places the shape's object at each start and checks where the clip leaves it.
void ExpectClips(AbstractCameraBounds& shape, std::initializer_list<ClipCase> cases) {
    // Each row sets the position afresh, so no row depends on where the one before it ended.
    for (const ClipCase& c : cases) {
        shape.transform()->SetPosition(c.from);
        shape.PlaceCameraInsideShape();
        const Vector3 p = shape.transform()->position();
        EXPECT_NEAR(p.x, c.to.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.y, c.to.y, 1e-4f) << c.what;
        EXPECT_NEAR(p.z, c.to.z, 1e-4f) << c.what;
    }
}

// Checks the links by list index, not by whether one segment's end meets the next one's start. An
// empty list passes, and a single segment must be its own Next and Previous.
void ExpectChainIsClosed(const Segments& segments) {
    const size_t n = segments.size();
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(segments[i]->Next, segments[(i + 1) % n].get()) << i;
        // Adding n before taking 1 away keeps the unsigned index from wrapping below zero: for i =
        // 0 and n = 4 it gives 3.
        EXPECT_EQ(segments[i]->Previous, segments[(i + n - 1) % n].get()) << i;
        EXPECT_EQ(segments[i]->Direction, segments[i]->pointB - segments[i]->pointA) << i;
    }
}

// The component belongs to the new game object, so the tests do not delete the pointer.
template <class T>
T* MakeShape(const char* name) {
    return platform::GameObject::Create(name)->AddComponent<T>();
}

// Half of 4 by 2 is taken to each side of (10, 20), so x runs from 8 to 12 and z from 19 to 21.
TEST_F(CameraBoundsTest, RectangleRunsClockwiseFromTopLeftAboutItsReference) {
    auto* rect = MakeShape<RectCameraBounds>("Rect");
    rect->referencePosition = Vector3(10.0f, 0.0f, 20.0f);
    rect->width = 4.0f;
    rect->height = 2.0f;
    const auto segments = rect->GetBoundsSegments();
    ASSERT_EQ(segments->size(), 4u);
    const Vector3 corners[] = {{8, 0, 21}, {12, 0, 21}, {12, 0, 19}, {8, 0, 19}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*segments)[i]->pointA, corners[i]) << i;
        EXPECT_EQ((*segments)[i]->pointB, corners[(i + 1) % 4]) << i;
    }
    ExpectChainIsClosed(*segments);
    // The midpoints are (10, 21), (12, 20), (10, 19) and (8, 20), whose mean is the reference
    // point again.
    EXPECT_EQ(rect->BoundsCenter(), Vector3(10.0f, 0.0f, 20.0f));
    // This compares the shared pointers, not the points, so it shows that the earlier list is left
    // alone by a later call.
    EXPECT_NE(rect->GetBoundsSegments(), segments) << "a new list on each call";
}

TEST_F(CameraBoundsTest, RectangleClipsAnOutsideCameraOntoItsBorderKeepingItsHeight) {
    auto* rect = MakeShape<RectCameraBounds>("Rect");
    rect->width = 20.0f;
    rect->height = 20.0f;
    // The camera is pulled towards the centre, not to the closest border point. From (30, 10) the
    // way to (0, 0) meets x = 10 at z = 10/3, although (10, 10) lies closer.
    ExpectClips(*rect, {
                           {"outside", {30, 7, 0}, {10, 7, 0}},
                           {"inside", {5, 7, 0}, {5, 7, 0}},
                           {"on the border", {10, 7, 4}, {10, 7, 4}},
                           {"beyond a corner", {20, 7, 20}, {10, 7, 10}},
                           {"beyond an edge's end", {30, 7, 10}, {10, 7, 10.0f / 3.0f}},
                           {"below", {0, 7, -25}, {0, 7, -10}},
                       });
}

TEST_F(CameraBoundsTest, GrowingRectangleFollowsItsClampedProgressInTheSameSegments) {
    auto* rect = MakeShape<DynamicRectCameraBounds>("Grow");
    rect->minReferencePosition = Vector3(0.0f, 0.0f, 0.0f);
    rect->maxReferencePosition = Vector3(10.0f, 2.0f, 0.0f);
    rect->minWidth = 2.0f;
    rect->minHeight = 4.0f;
    rect->maxWidth = 6.0f;
    rect->maxHeight = 8.0f;
    // Taken before any progress is set, so the pointer check in the loop proves that the cached
    // list is reused from the very first call.
    const auto first = rect->GetBoundsSegments();
    struct Case {
        float progress;
        Vector3 topLeft;
        Vector3 bottomRight;
    };
    // Reference and size are both interpolated. At 0.5 the reference is (5, 1, 0) and the size 4
    // by 6, which puts the top left at (3, 1, 3) and the bottom right at (7, 1, -3).
    const Case cases[] = {
        {1.5f, {7, 2, 4}, {13, 2, -4}},   // largest
        {-1.0f, {-1, 0, 2}, {1, 0, -2}},  // smallest
        {0.5f, {3, 1, 3}, {7, 1, -3}},
    };
    for (const Case& c : cases) {
        rect->SetProgress(c.progress);
        // The field keeps the raw value, such as 1.5; only the geometry is held to the range from
        // 0 to 1.
        EXPECT_EQ(rect->currentProgress, c.progress);
        const auto segments = rect->GetBoundsSegments();
        EXPECT_EQ(segments, first) << "updated in place";
        ASSERT_EQ(segments->size(), 4u);
        EXPECT_EQ((*segments)[0]->pointA, c.topLeft) << c.progress;
        // Segment 2 is the bottom edge and starts at the bottom right corner, so with segment 0 it
        // pins down the whole rectangle.
        EXPECT_EQ((*segments)[2]->pointA, c.bottomRight) << c.progress;
        ExpectChainIsClosed(*segments);
    }
    // The loop ends at 0.5, so the largest size is set again: x from 7 to 13, z from -4 to 4,
    // centre (10, 0) in the plane. From (16, 8) the way to that centre passes exactly through the
    // corner (13, 4).
    rect->SetProgress(1.0f);
    ExpectClips(*rect, {
                           {"outside", {20, 0, 0}, {13, 0, 0}},
                           {"inside", {11, 0, 1}, {11, 0, 1}},
                           {"beyond a corner", {16, 0, 8}, {13, 0, 4}},
                       });
}

TEST_F(CameraBoundsTest, CircleRunsFromLargerToSmallerAnglesAndClipsOntoItsSides) {
    auto* circle = MakeShape<CircleCameraBounds>("Circle");
    circle->radius = 10.0f;
    circle->sides = 4;
    const auto segments = circle->GetBoundsSegments();
    // Only a lower limit is asked for, enough to make the four indexed reads below valid.
    ASSERT_GE(segments->size(), 4u);
    // Each segment runs clockwise, but the list goes the other way round: segment 1 ends at (0,
    // 10), where segment 0 starts. For a circle, Next therefore leads to the segment that ends at
    // this one's pointA.
    const Vector3 expected[][2] = {
        {{0, 0, 10}, {10, 0, 0}},
        {{-10, 0, 0}, {0, 0, 10}},
        {{0, 0, -10}, {-10, 0, 0}},
        {{10, 0, 0}, {0, 0, -10}},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*segments)[i]->pointA, expected[i][0]) << i;
        EXPECT_EQ((*segments)[i]->pointB, expected[i][1]) << i;
    }
    ExpectChainIsClosed(*segments);
    // Clipping lands on the straight side, not on the arc. From (10, 10) the side x + z = 10 is
    // met at (5, 5), about 7.07 from the centre although the radius is 10.
    ExpectClips(*circle, {
                             {"inside", {2, 0, 2}, {2, 0, 2}},
                             {"on a side", {5, 0, 5}, {5, 0, 5}},
                             {"outside a side", {10, 0, 10}, {5, 0, 5}},
                             {"beyond a corner", {30, 0, 0}, {10, 0, 0}},
                         });
}

TEST_F(CameraBoundsTest, FreePolygonFollowsItsCornersAndClipsToTheNearestCrossing) {
    // A pentagon with one slanted edge; (10, 10) is the centre of its midpoints.
    auto* shape = MakeShape<FreeFormCameraBounds>("Pentagon");
    std::vector<platform::Transform*> corners;
    const Vector3 points[] = {{0, 0, 20}, {10, 0, 20}, {20, 0, 10}, {20, 0, 0}, {0, 0, 0}};
    for (const Vector3& p : points) {
        auto* corner = platform::GameObject::Create("Corner")->transform();
        corner->SetPosition(p);
        corners.push_back(corner);
    }
    shape->SetBoundTransforms(corners);
    const auto segments = shape->GetBoundsSegments();
    ASSERT_EQ(segments->size(), 5u);
    EXPECT_EQ(segments->back()->pointB, points[0]) << "closes to the first corner";
    ExpectChainIsClosed(*segments);
    // The midpoints (5, 20), (15, 15), (20, 5), (10, 0) and (0, 10) sum to (50, 50), and a fifth
    // of that is (10, 10).
    EXPECT_EQ(shape->BoundsCenter(), Vector3(10.0f, 0.0f, 10.0f));
    // From (20, -10), on the extension of the right edge, the way to (10, 10) crosses the bottom
    // edge halfway at (15, 0). Starts that already lie on an edge or corner must not move.
    ExpectClips(*shape, {
                            {"inside", {5, 1, 5}, {5, 1, 5}},
                            {"on an edge", {15, 1, 15}, {15, 1, 15}},
                            {"at a corner", {20, 1, 0}, {20, 1, 0}},
                            {"outside", {-10, 1, 10}, {0, 1, 10}},
                            {"beyond the slanted edge", {20, 1, 20}, {15, 1, 15}},
                            {"beyond a corner", {30, 1, -10}, {20, 1, 0}},
                            {"in line with an edge", {20, 1, -10}, {15, 1, 0}},
                        });
}

TEST_F(CameraBoundsTest, SegmentIntersectionCrossesOnlyWhereBothSegmentsMeet) {
    struct Case {
        Vector2 p1, p2, p3, p4;
        bool crosses;
        Vector2 at;
    };
    // The collinear pair shares a whole stretch and the point lies on the other segment, yet both
    // count as no crossing, because neither pair has a single crossing point to solve for.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {}},
        {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true, {1, 0}},
        {{0, 0}, {2, 0}, {3, -1}, {3, 1}, false, {}},  // beyond its end
        {{0, 0}, {4, 0}, {1, 0}, {3, 0}, false, {}},   // collinear overlap
        {{1, 1}, {1, 1}, {0, 0}, {2, 2}, false, {}},   // a point
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a hit that leaves the output unwritten fails.
        Vector2 at(-99.0f, -99.0f);
        EXPECT_EQ(AbstractCameraBounds::SegmentIntersection(c.p1, c.p2, c.p3, c.p4, at), c.crosses)
            << c.p1.x << "," << c.p1.y << " " << c.p3.x << "," << c.p3.y;
        // After a miss the output is not checked, so callers should not rely on what it holds.
        if (c.crosses) {
            EXPECT_EQ(at, c.at);
        }
    }
}

TEST_F(CameraBoundsTest, LineLineIntersectionTakesTheLineAtHeightZero) {
    struct Case {
        Vector3 a, b, linePoint, lineVec;
        bool crosses;
        Vector3 at;
    };
    // The direction has no length limit: in the first row the line starts at z = -5 with a vector
    // of length 1 and still meets the segment at z = 0. The segment does have ends, so x = 15
    // misses one that stops at 10.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {5, 0, -5}, {0, 0, 1}, true, {5, 0, 0}},
        {{0, 1, 0}, {10, 1, 0}, {5, 0, -5}, {0, 0, 1}, false, {}},        // segment above 0
        {{0, 0, 0}, {10, 0, 0}, {5, 3, -5}, {0, 0, 1}, true, {5, 0, 0}},  // line's y ignored
        {{0, 0, 0}, {10, 0, 0}, {15, 0, -5}, {0, 0, 1}, false, {}},       // past the end
        {{0, 0, 0}, {10, 0, 0}, {0, 0, 5}, {1, 0, 0}, false, {}},         // parallel
        {{4, 0, 4}, {4, 0, 4}, {4, 0, 0}, {0, 0, 1}, false, {}},          // zero length
    };
    for (const Case& c : cases) {
        const AbstractCameraBounds::BoundsSegment segment(c.a, c.b);
        Vector3 at(-99.0f, -99.0f, -99.0f);
        EXPECT_EQ(segment.LineLineIntersection(at, c.linePoint, c.lineVec), c.crosses)
            << c.linePoint.x << "," << c.a.y;
        // Unlike SegmentIntersection, a miss must overwrite the output with zero; the starting -99
        // values show that it does.
        EXPECT_EQ(at, c.crosses ? c.at : Vector3::zero());
    }
}

TEST_F(CameraBoundsTest, DegenerateShapesGiveAnErrorOrStayPutWithoutNaN) {
    platform::LogCapture log;
    // A free polygon with fewer than three corners: logged, still linked.
    for (int count = 0; count <= 2; ++count) {
        // Emptied on each round, so every corner count has to log the error itself.
        log.Clear();
        auto* shape = MakeShape<FreeFormCameraBounds>("Few");
        std::vector<platform::Transform*> corners;
        // One corner gives a segment from the corner to itself; two give a segment there and
        // another back along the same line.
        for (int i = 0; i < count; ++i) {
            auto* corner = platform::GameObject::Create("Corner")->transform();
            corner->SetPosition(Vector3(static_cast<float>(i) * 4.0f, 0.0f, 2.0f));
            corners.push_back(corner);
        }
        shape->SetBoundTransforms(corners);
        const auto segments = shape->GetBoundsSegments();
        EXPECT_EQ(segments->size(), static_cast<size_t>(count));
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "You need at least 3 points to get a working bounds."))
            << count;
        ExpectChainIsClosed(*segments);
        shape->transform()->SetPosition(Vector3(30.0f, 0.0f, 0.0f));
        shape->PlaceCameraInsideShape();
        // Only NaN is ruled out here; where the camera ends up for such a shape is left open.
        EXPECT_FALSE(std::isnan(shape->transform()->position().x)) << count;
    }

    // A circle needs three sides: fewer (or a negative count) gives nothing.
    for (int sides : {0, 2, -3}) {
        log.Clear();
        auto* circle = MakeShape<CircleCameraBounds>("Circle");
        circle->radius = 5.0f;
        circle->sides = sides;
        EXPECT_TRUE(circle->GetBoundsSegments()->empty()) << sides;
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "at least 3 sides")) << sides;
        // With no segments there is nothing to cross, so the camera stays even though it is far
        // from the centre.
        ExpectClips(*circle, {{"no shape", {30, 0, 0}, {30, 0, 0}}});
    }

    // Zero-size rectangle and circle collapse to their centre: nothing to
    // cross, so the camera stays, and no NaN appears.
    auto* rect = MakeShape<RectCameraBounds>("Point");
    auto* dot = MakeShape<CircleCameraBounds>("Dot");
    // Enough sides to pass the three-side check, so the zero radius alone is what is tested.
    dot->sides = 8;
    for (AbstractCameraBounds* shape :
         {static_cast<AbstractCameraBounds*>(rect), static_cast<AbstractCameraBounds*>(dot)}) {
        EXPECT_FALSE(shape->GetBoundsSegments()->empty());
        EXPECT_EQ(shape->BoundsCenter(), Vector3::zero());
        // In the second row the camera is already at the centre, so its way there has no length
        // either. EXPECT_NEAR fails on NaN, so both rows also guard against it.
        ExpectClips(*shape, {{"outside", {30, 0, 0}, {30, 0, 0}}, {"at it", {0, 0, 0}, {0, 0, 0}}});
    }
}

TEST_F(CameraBoundsTest, FreePolygonCornersThatAreGoneAreLeftOut) {
    auto* shape = MakeShape<FreeFormCameraBounds>("Square");
    std::vector<platform::Transform*> corners;
    const Vector3 points[] = {{-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 0, -8}, {-5, 0, -5}};
    for (const Vector3& p : points) {
        corners.push_back(platform::GameObject::Create("Corner")->transform());
        corners.back()->SetPosition(p);
    }
    shape->SetBoundTransforms(corners);
    // Destroyed after the shape has taken its corners, so the shape must notice the loss itself.
    // The raw pointer left in corners is not read again.
    platform::Object::DestroyImmediate(corners[3]->gameObject());
    const auto segments = shape->GetBoundsSegments();
    ASSERT_EQ(segments->size(), 4u);
    // With (0, -8) gone, the segment from (5, -5) runs straight on to (-5, -5).
    EXPECT_EQ((*segments)[2]->pointB, Vector3(-5.0f, 0.0f, -5.0f));
    ExpectChainIsClosed(*segments);
}

TEST_F(CameraBoundsTest, ShapesAreReadFromTemplatesByTheirRegisteredNames) {
    WriteFile("templates/Bounds.json", R"({ "name": "Bounds", "components": [
        { "type": "RectCameraBounds", "referencePosition": [1, 0, 2], "width": 4, "height": 6 },
        { "type": "DynamicRectCameraBounds", "minWidth": 2, "maxWidth": 4, "minHeight": 2,
          "maxHeight": 4, "maxReferencePosition": [2, 0, 0], "currentProgress": 0.5 },
        { "type": "CircleCameraBounds", "center": [0, 0, 0], "radius": 3, "sides": 6 },
        { "type": "FreeFormCameraBounds", "boundTransforms": ["A", "B", "C"] } ],
      "children": [
        { "name": "A", "position": [0, 0, 4] },
        { "name": "B", "position": [4, 0, 0] },
        { "name": "C", "position": [0, 0, -4] } ] })");
    platform::LogCapture log;
    platform::GameObject* bounds = platform::Instantiate("Bounds");
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);

    auto* rect = bounds->GetComponent<RectCameraBounds>();
    ASSERT_NE(rect, nullptr);
    // Half of 4 by 6 about (1, 2) puts the top left at x = 1 - 2 and z = 2 + 3.
    EXPECT_EQ((*rect->GetBoundsSegments())[0]->pointA, Vector3(-1.0f, 0.0f, 5.0f));
    auto* grow = bounds->GetComponent<DynamicRectCameraBounds>();
    ASSERT_NE(grow, nullptr);
    // The template gives no smallest reference, so it stays at zero; halfway to (2, 0, 0) is x =
    // 1, and the size is 3 by 3.
    EXPECT_EQ((*grow->GetBoundsSegments())[0]->pointA, Vector3(-0.5f, 0.0f, 1.5f));
    auto* circle = bounds->GetComponent<CircleCameraBounds>();
    ASSERT_NE(circle, nullptr);
    EXPECT_GE(circle->GetBoundsSegments()->size(), 6u);
    auto* free = bounds->GetComponent<FreeFormCameraBounds>();
    ASSERT_NE(free, nullptr);
    const auto segments = free->GetBoundsSegments();
    ASSERT_EQ(segments->size(), 3u);
    // The first segment ends at B, which shows that the paths were resolved to the children in the
    // order listed.
    EXPECT_EQ((*segments)[0]->pointB, Vector3(4.0f, 0.0f, 0.0f));
}

TEST_F(CameraBoundsTest, TemplateErrorsAreReportedNotCrashed) {
    WriteFile("templates/Misspelt.json", R"({ "name": "Misspelt", "components": [
        { "type": "RectCameraBounds", "widht": 4 } ] })");
    WriteFile("templates/Lost.json", R"({ "name": "Lost", "components": [
        { "type": "FreeFormCameraBounds", "boundTransforms": ["Missing"] } ] })");
    platform::LogCapture log;
    // An unknown field makes the whole template fail, whereas a corner path that leads nowhere,
    // tested below, is only logged and the object is still created.
    EXPECT_EQ(platform::Instantiate("Misspelt"), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "widht")) << "the misspelt field is named";

    log.Clear();
    platform::GameObject* lost = platform::Instantiate("Lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "no bound corner at 'Missing'"));
    EXPECT_TRUE(lost->GetComponent<FreeFormCameraBounds>()->GetBoundsSegments()->empty());
}

}  // namespace
