// Simple geometry for queries: the axis-aligned box Bounds, the 2D Rect, the
// Ray and the Plane.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

// A half-line from origin along a unit direction.
class Ray {
public:
    // From the world origin along forward.
    constexpr Ray() = default;
    // direction is normalised (a zero direction stays zero).
    Ray(Vector3 origin, Vector3 direction)
        : m_origin(origin), m_direction(direction.normalized()) {}

    Vector3 origin() const { return m_origin; }
    Vector3 direction() const { return m_direction; }
    Vector3 GetPoint(float distance) const { return m_origin + m_direction * distance; }

private:
    Vector3 m_origin;
    Vector3 m_direction = Vector3::forward();
};

// An axis-aligned box.
struct Bounds {
    Vector3 center;
    // Half the size on each axis.
    Vector3 extents;

    constexpr Bounds() = default;
    // Note: takes the full size, as the engine's constructor does.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max);

    // Inclusive of the faces.
    bool Contains(Vector3 point) const;
    // Grows to include the point or the other box.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& bounds);
    // Grows the size (not the extents) by amount on every axis.
    void Expand(float amount);
    void Expand(Vector3 amount);
    // Touching boxes intersect.
    bool Intersects(const Bounds& bounds) const;
    // The point itself when inside.
    Vector3 ClosestPoint(Vector3 point) const;
    // 0 inside.
    float SqrDistance(Vector3 point) const;
    // Whether the ray enters the box; distance is how far along the ray it
    // first does (0 when the ray starts inside, 0 on a miss).
    bool IntersectRay(const Ray& ray) const;
    bool IntersectRay(const Ray& ray, float& distance) const;
    // As a ray from origin along direction (normalised, so distance is in
    // world units).
    bool IntersectRay(Vector3 origin, Vector3 direction, float& distance) const {
        return IntersectRay(Ray(origin, direction), distance);
    }
};

// A plane: the points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    constexpr Plane() = default;
    // The plane through inPoint facing inNormal (normalised).
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    // Through three points, facing the side from which a, b, c run clockwise.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    // Signed: positive on the side the normal faces.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the side the normal faces.
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vector3 ClosestPointOnPlane(Vector3 point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    // True when the ray meets the plane ahead of its origin; enter is the
    // distance along the ray (negative when the plane is behind, 0 when the
    // ray is parallel).
    bool Raycast(const Ray& ray, float& enter) const;
};

// A 2D rectangle from its minimum corner (x, y) and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position_, Vector2 size_)
        : x(position_.x), y(position_.y), width(size_.x), height(size_.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // The minimum edges are inside, the maximum edges outside, so rects that
    // tile the plane claim every point once.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // Rects that only share an edge do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }
};

}  // namespace platform
