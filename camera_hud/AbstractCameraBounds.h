// The shapes that keep the city and world-map cameras over the playable area:
// a closed, clockwise chain of segments in the horizontal XZ plane (seen from
// above, x to the right, z up), and the geometry the cameras test against it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

class AbstractCameraBounds : public platform::Component {
public:
    // One edge of the chain. Next and Previous point into the same list, which
    // owns them: they stay valid as long as that list lives.
    class BoundsSegment {
    public:
        BoundsSegment(const platform::Vector3& a, const platform::Vector3& b);

        void ChangePoints(const platform::Vector3& a, const platform::Vector3& b);

        // Whether the line through linePoint2 along lineVec2 crosses this
        // segment. The line's point is taken at height 0 whatever its y, so
        // shapes used with this test lie at height 0. intersection is zero
        // unless true.
        bool LineLineIntersection(platform::Vector3& intersection,
                                  const platform::Vector3& linePoint2,
                                  const platform::Vector3& lineVec2) const;

        platform::Vector3 pointA;
        platform::Vector3 pointB;
        platform::Vector3 Direction;  // always pointB - pointA
        BoundsSegment* Next = nullptr;
        BoundsSegment* Previous = nullptr;
    };
    using BoundsSegmentList = std::vector<std::unique_ptr<BoundsSegment>>;

    // The shape's segments, linked into a closed chain; BoundsCenter is
    // updated. Shapes may hand out a new list on each call or the same one
    // updated in place.
    virtual std::shared_ptr<BoundsSegmentList> GetBoundsSegments() = 0;

    // The mean of the segment midpoints as of the last linking.
    const platform::Vector3& BoundsCenter() const { return m_boundsCenter; }

    // Whether the 2D segments p1-p2 and p3-p4 cross, with the crossing point.
    // Parallel segments never cross.
    static bool SegmentIntersection(const platform::Vector2& p1, const platform::Vector2& p2,
                                    const platform::Vector2& p3, const platform::Vector2& p4,
                                    platform::Vector2& intersection);

    // Moves the object carrying the shape onto its boundary when it lies
    // outside (the nearest crossing on its way to BoundsCenter), keeping its
    // height; an object inside stays where it is.
    void PlaceCameraInsideShape();

protected:
    // Links segment i to i-1 and i+1 around the chain and recomputes
    // BoundsCenter. An empty list has no centre: the previous one is kept.
    void LinkSegments(BoundsSegmentList& segments);
    // Fills four segments (made when missing) with the rectangle about
    // reference: top-left, top-right, bottom-right, bottom-left.
    static void WriteRectangle(BoundsSegmentList& segments, const platform::Vector3& reference,
                               float width, float height);

private:
    platform::Vector3 m_boundsCenter;
};

// A fixed rectangle about referencePosition, width along x, height along z.
class RectCameraBounds : public AbstractCameraBounds {
public:
    std::shared_ptr<BoundsSegmentList> GetBoundsSegments() override;
    void Deserialize(platform::JsonReader& reader) override;

    platform::Vector3 referencePosition;
    float width = 0.0f;
    float height = 0.0f;
};

// A rectangle that grows from its smallest to its largest size with a
// progress value in [0, 1]; its four segments are updated in place, so a
// cached list follows the progress without allocating.
class DynamicRectCameraBounds : public AbstractCameraBounds {
public:
    DynamicRectCameraBounds();

    std::shared_ptr<BoundsSegmentList> GetBoundsSegments() override;
    void Deserialize(platform::JsonReader& reader) override;
    void SetProgress(float progress);

    platform::Vector3 minReferencePosition;
    platform::Vector3 maxReferencePosition;
    float minWidth = 0.0f;
    float minHeight = 0.0f;
    float maxWidth = 0.0f;
    float maxHeight = 0.0f;
    float currentProgress = 0.0f;

private:
    std::shared_ptr<BoundsSegmentList> segments;
};

// A regular polygon of `sides` sides approximating a circle, running from
// larger to smaller angles. Fewer than three sides give no segments (logged).
class CircleCameraBounds : public AbstractCameraBounds {
public:
    std::shared_ptr<BoundsSegmentList> GetBoundsSegments() override;
    void Deserialize(platform::JsonReader& reader) override;

    platform::Vector3 center;
    float radius = 0.0f;
    int sides = 0;
};

// A polygon through placed corner objects, in the clockwise order given.
class FreeFormCameraBounds : public AbstractCameraBounds {
public:
    // Corners that are gone are left out of the chain.
    std::shared_ptr<BoundsSegmentList> GetBoundsSegments() override;
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

    void SetBoundTransforms(const std::vector<platform::Transform*>& corners);

private:
    std::vector<platform::Ref<platform::Transform>> boundTransforms;
    // Serialized paths below this object, resolved on Awake.
    std::vector<std::string> m_boundTransformPaths;
};

}  // namespace game
