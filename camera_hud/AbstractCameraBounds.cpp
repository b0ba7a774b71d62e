/*
 * Builds the outline that confines a camera as a closed ring of segments on the x/z plane and
 * pulls a transform outside it back onto its edge. Each shape turns its own settings into segments
 * and hands them to LinkSegments, which joins the neighbours and stores the centre.
 * PlaceCameraInsideShape therefore asks for the segments first and reads the centre afterwards.
 * The dynamic rectangle rewrites one shared list, while the other shapes return a new one on each
 * call.
 */
#include "camera_hud/AbstractCameraBounds.h"

#include <cmath>
#include <limits>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

REGISTER_COMPONENT(RectCameraBounds);
REGISTER_COMPONENT(DynamicRectCameraBounds);
REGISTER_COMPONENT(CircleCameraBounds);
REGISTER_COMPONENT(FreeFormCameraBounds);

AbstractCameraBounds::BoundsSegment::BoundsSegment(const Vector3& a, const Vector3& b) {
    ChangePoints(a, b);
}

// Direction keeps the full length from a to b. The intersection test relies on that: a factor of 0
// to 1 along it covers exactly the segment.
void AbstractCameraBounds::BoundsSegment::ChangePoints(const Vector3& a, const Vector3& b) {
    pointA = a;
    pointB = b;
    Direction = b - a;
}

// Crosses this segment with an endless line through linePoint2. For a segment from (0, 0, 0) to
// (4, 0, 0) and a line through (1, 0, -1) along z, c1 is (0, -4, 0) and c2 is (0, -1, 0), so s = 4
// / 16 = 0.25 and the crossing is (1, 0, 0).
bool AbstractCameraBounds::BoundsSegment::LineLineIntersection(Vector3& intersection,
                                                               const Vector3& linePoint2,
                                                               const Vector3& lineVec2) const {
    // The result is zero whenever the method returns false after this point.
    intersection = Vector3::zero();
    // The line's point is taken to lie at height 0; its own y is not used.
    const Vector3 v(linePoint2.x - pointA.x, 0.0f - pointA.y, linePoint2.z - pointA.z);
    const Vector3 c1 = Vector3::Cross(Direction, lineVec2);
    const Vector3 c2 = Vector3::Cross(v, lineVec2);
    if (std::fabs(Vector3::Dot(v, c1)) >= 1e-5f)
        return false;  // not coplanar
    // Parallel lines (or a zero-length segment) give 0/0: NaN fails the range.
    const float s = Vector3::Dot(c2, c1) / c1.sqrMagnitude();
    if (!(s >= 0.0f && s <= 1.0f))
        return false;
    intersection = pointA + Direction * s;
    return true;
}

// Crosses two finite segments, with touching ends counting as a crossing. For (0, 0)-(4, 0) and
// (1, -1)-(1, 1), f = 8, d = 2 and e = 4: the crossing lies d / f = 0.25 along the first and e / f
// = 0.5 along the second, at (1, 0). The intersection is written only on success.
bool AbstractCameraBounds::SegmentIntersection(const Vector2& p1, const Vector2& p2,
                                               const Vector2& p3, const Vector2& p4,
                                               Vector2& intersection) {
    // Bounding-box rejection on each axis first.
    const float ax = p2.x - p1.x;
    const float bx = p3.x - p4.x;
    const float loX = std::fmin(p1.x, p2.x);
    const float hiX = std::fmax(p1.x, p2.x);
    // The sign of bx tells which end of the second segment has the larger x, so its range needs no
    // sorting.
    if (bx > 0.0f) {
        if (hiX < p4.x || p3.x < loX)
            return false;
    } else if (hiX < p3.x || p4.x < loX) {
        return false;
    }
    const float ay = p2.y - p1.y;
    const float by = p3.y - p4.y;
    const float loY = std::fmin(p1.y, p2.y);
    const float hiY = std::fmax(p1.y, p2.y);
    if (by > 0.0f) {
        if (hiY < p4.y || p3.y < loY)
            return false;
    } else if (hiY < p3.y || p4.y < loY) {
        return false;
    }
    const float cx = p1.x - p3.x;
    const float cy = p1.y - p3.y;
    const float f = ay * bx - ax * by;
    const float d = by * cx - bx * cy;
    const float e = ax * cy - ay * cx;
    // Checks that d / f and e / f lie in 0 to 1 without dividing; a negative f turns the
    // comparisons round.
    if (f > 0.0f) {
        if (d < 0.0f || d > f || e < 0.0f || e > f)
            return false;
    } else if (d > 0.0f || d < f || e > 0.0f || e < f) {
        return false;
    }
    // Parallel segments that are apart have already failed above. Only those on one line, with d
    // and e both 0, get here, and they count as not crossing.
    if (f == 0.0f)
        return false;
    intersection = Vector2(p1.x + ax * d / f, p1.y + ay * d / f);
    return true;
}

// Previous and Next are plain pointers into the list, so they hold only while it keeps these
// segments. An empty list leaves the earlier centre in place.
void AbstractCameraBounds::LinkSegments(BoundsSegmentList& segments) {
    const size_t n = segments.size();
    if (n == 0)
        return;
    Vector3 sum;
    for (size_t i = 0; i < n; ++i) {
        BoundsSegment& segment = *segments[i];
        segment.Previous = segments[i == 0 ? n - 1 : i - 1].get();
        segment.Next = segments[i + 1 == n ? 0 : i + 1].get();
        // In a closed ring the mean of the segments' midpoints equals the mean of the corners; for
        // a rectangle that is its reference position.
        sum += (segment.pointA + segment.pointB) / 2.0f;
    }
    m_boundsCenter = sum / static_cast<float>(n);
}

void AbstractCameraBounds::WriteRectangle(BoundsSegmentList& segments, const Vector3& reference,
                                          float width, float height) {
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    const Vector3 corners[4] = {
        reference + Vector3(-hw, 0.0f, hh),   // top-left
        reference + Vector3(hw, 0.0f, hh),    // top-right
        reference + Vector3(hw, 0.0f, -hh),   // bottom-right
        reference + Vector3(-hw, 0.0f, -hh),  // bottom-left
    };
    // New slots are null and are filled below, while existing segments are only moved, so pointers
    // to them stay valid.
    segments.resize(4);
    for (size_t i = 0; i < 4; ++i) {
        const Vector3& a = corners[i];
        const Vector3& b = corners[(i + 1) % 4];
        if (segments[i])
            segments[i]->ChangePoints(a, b);
        else
            segments[i] = std::make_unique<BoundsSegment>(a, b);
    }
}

// Follows the line from the transform to the centre and stops at the first edge. With a 10 by 10
// rectangle round the origin, (8, 5, 0) moves to (5, 5, 0). Inside a convex shape the line meets
// no edge and the transform stays; the height is kept in either case.
void AbstractCameraBounds::PlaceCameraInsideShape() {
    const std::shared_ptr<BoundsSegmentList> segments = GetBoundsSegments();
    if (!segments || segments->empty())
        return;
    const Vector3 position = transform()->position();
    const Vector2 from(position.x, position.z);
    const Vector2 to(m_boundsCenter.x, m_boundsCenter.z);
    bool found = false;
    Vector2 nearest;
    float nearestSqr = std::numeric_limits<float>::infinity();
    for (const auto& segment : *segments) {
        Vector2 crossing;
        if (!SegmentIntersection(from, to, Vector2(segment->pointA.x, segment->pointA.z),
                                 Vector2(segment->pointB.x, segment->pointB.z), crossing))
            continue;
        const float sqr = (crossing - from).sqrMagnitude();
        // An outline with dents can be crossed several times; the crossing closest to the
        // transform wins.
        if (sqr < nearestSqr) {
            nearestSqr = sqr;
            nearest = crossing;
            found = true;
        }
    }
    if (found)
        transform()->SetPosition(Vector3(nearest.x, position.y, nearest.y));
}

std::shared_ptr<AbstractCameraBounds::BoundsSegmentList> RectCameraBounds::GetBoundsSegments() {
    auto list = std::make_shared<BoundsSegmentList>();
    WriteRectangle(*list, referencePosition, width, height);
    LinkSegments(*list);
    return list;
}

void RectCameraBounds::Deserialize(platform::JsonReader& reader) {
    reader.Optional("referencePosition", referencePosition);
    reader.Optional("width", width);
    reader.Optional("height", height);
}

DynamicRectCameraBounds::DynamicRectCameraBounds()
    : segments(std::make_shared<BoundsSegmentList>()) {
    // Four zero-length segments, which WriteRectangle then only has to move.
    for (int i = 0; i < 4; ++i)
        segments->push_back(std::make_unique<BoundsSegment>(Vector3::zero(), Vector3::zero()));
}

// Blends position and size between the two extremes: widths of 10 and 20 at progress 0.25 give
// 12.5. A list obtained earlier is the same object and changes with this call.
std::shared_ptr<AbstractCameraBounds::BoundsSegmentList>
DynamicRectCameraBounds::GetBoundsSegments() {
    const float p = platform::Mathf::Clamp01(currentProgress);
    const Vector3 reference = Vector3::LerpUnclamped(minReferencePosition, maxReferencePosition, p);
    const float w = minWidth + (maxWidth - minWidth) * p;
    const float h = minHeight + (maxHeight - minHeight) * p;
    WriteRectangle(*segments, reference, w, h);
    LinkSegments(*segments);
    return segments;
}

// Stores the value unclamped; it is limited to 0 to 1 when the segments are next requested, and
// until then they keep their shape.
void DynamicRectCameraBounds::SetProgress(float progress) {
    if (progress != currentProgress)
        currentProgress = progress;
}

void DynamicRectCameraBounds::Deserialize(platform::JsonReader& reader) {
    reader.Optional("minReferencePosition", minReferencePosition);
    reader.Optional("maxReferencePosition", maxReferencePosition);
    reader.Optional("minWidth", minWidth);
    reader.Optional("minHeight", minHeight);
    reader.Optional("maxWidth", maxWidth);
    reader.Optional("maxHeight", maxHeight);
    reader.Optional("currentProgress", currentProgress);
}

std::shared_ptr<AbstractCameraBounds::BoundsSegmentList> CircleCameraBounds::GetBoundsSegments() {
    auto list = std::make_shared<BoundsSegmentList>();
    // Fewer sides would make no area, and zero or negative ones would never
    // end the walk round the circle.
    if (sides < 3) {
        platform::Debug::LogError("[ERROR] " + gameObject()->name() +
                                  ": a circle bound needs at least 3 sides, has " +
                                  std::to_string(sides) + ".");
        // The empty list is returned unlinked, so the centre keeps its earlier value.
        return list;
    }
    constexpr float kFullTurn = 2.0f * platform::Mathf::PI;
    const float step = kFullTurn / static_cast<float>(sides);
    // The angle accumulates as it goes: rounding may add one very short side.
    for (float a = 0.0f; a < kFullTurn; a += step) {
        // Runs from the larger angle to the smaller, which gives the ring the same winding as the
        // rectangles.
        const Vector3 from =
            center + Vector3(std::cos(a + step), 0.0f, std::sin(a + step)) * radius;
        const Vector3 to = center + Vector3(std::cos(a), 0.0f, std::sin(a)) * radius;
        list->push_back(std::make_unique<BoundsSegment>(from, to));
    }
    LinkSegments(*list);
    return list;
}

void CircleCameraBounds::Deserialize(platform::JsonReader& reader) {
    reader.Optional("center", center);
    reader.Optional("radius", radius);
    reader.Optional("sides", sides);
}

// Reads the corners' positions on every call, so the outline follows moving transforms. Missing
// corners are dropped before the ring is closed, and their neighbours are joined directly.
std::shared_ptr<AbstractCameraBounds::BoundsSegmentList> FreeFormCameraBounds::GetBoundsSegments() {
    std::vector<Vector3> corners;
    corners.reserve(boundTransforms.size());
    for (const auto& corner : boundTransforms) {
        if (corner)
            corners.push_back(corner->position());
    }
    auto list = std::make_shared<BoundsSegmentList>();
    for (size_t i = 0; i < corners.size(); ++i)
        list->push_back(
            std::make_unique<BoundsSegment>(corners[i], corners[(i + 1) % corners.size()]));
    // Only logs: a list of one or two segments is still linked and returned.
    if (list->size() <= 2)
        platform::Debug::LogError("[ERROR] You need at least 3 points to get a working bounds.");
    LinkSegments(*list);
    return list;
}

void FreeFormCameraBounds::SetBoundTransforms(const std::vector<platform::Transform*>& corners) {
    boundTransforms.assign(corners.begin(), corners.end());
}

void FreeFormCameraBounds::Deserialize(platform::JsonReader& reader) {
    // Only the paths are read here; Awake resolves them among the children.
    reader.Optional("boundTransforms", m_boundTransformPaths);
}

// Appends to the corners already set. A path that is not found is logged and skipped, and the rest
// still form a ring.
void FreeFormCameraBounds::Awake() {
    for (const std::string& path : m_boundTransformPaths) {
        if (platform::Transform* corner = transform()->Find(path))
            boundTransforms.emplace_back(corner);
        else
            platform::Debug::LogError("[ERROR] " + gameObject()->name() + ": no bound corner at '" +
                                      path + "'");
    }
}

}  // namespace game
