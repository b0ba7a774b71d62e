/*
 * Answers containment, overlap, closest-point and ray queries on boxes and planes. A box is held
 * as centre and half-size, so the box queries work from the corners that min() and max() derive,
 * and Encapsulate writes new corners back through SetMinMax. SqrDistance builds on ClosestPoint.
 */
#include "platform/math/Bounds.h"

namespace platform {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    // extents must come first because center is derived from it: -1 to 3 gives 2, then 1. A min
    // above max leaves a negative extent, and Contains then matches nothing.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(Vector3 point) const {
    const Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
}

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds) {
    // Two opposite corners suffice, since each axis is widened separately.
    Encapsulate(bounds.min());
    Encapsulate(bounds.max());
}

void Bounds::Expand(float amount) {
    // Each face moves by half of amount, so a size of 4 expanded by 2 becomes 6.
    extents += Vector3(amount, amount, amount) * 0.5f;
}

void Bounds::Expand(Vector3 amount) {
    extents += amount * 0.5f;
}

bool Bounds::Intersects(const Bounds& bounds) const {
    const Vector3 lo = min(), hi = max();
    const Vector3 otherLo = bounds.min(), otherHi = bounds.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    const Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
            Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance = 0.0f;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    distance = 0.0f;
    const Vector3 lo = min(), hi = max();
    const Vector3 origin = ray.origin(), direction = ray.direction();
    float enter = 0.0f;  // only the part of the line ahead of the origin counts
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = direction[axis];
        // Skipping near-zero components keeps the divisions below from blowing up.
        if (Mathf::Abs(d) < 1e-12f) {
            // Parallel to this slab: inside it for ever, or never.
            if (o < lo[axis] || o > hi[axis])
                return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A ray heading down the axis meets the high face first: from 20 along -1, faces 9 and 11
        // give 11 and 9.
        if (t0 > t1) {
            const float t = t0;
            t0 = t1;
            t1 = t;
        }
        // The ray is inside the box only while inside all three slabs, hence latest entry and
        // earliest exit.
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
        if (enter > exit)
            return false;
    }
    // Written only once every axis has passed, so a miss leaves 0.
    distance = enter;
    return true;
}

// normal is declared before distance, so the dot product already sees the unit normal.
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction(), normal);
    const float toPlane = -Vector3::Dot(ray.origin(), normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // Solves Dot(normal, origin + direction * enter) + distance == 0.
    enter = toPlane / along;
    // A ray starting exactly on the plane gets 0 and counts as no hit.
    return enter > 0.0f;
}

}  // namespace platform
