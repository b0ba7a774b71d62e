// Rotations as unit quaternions, with the engine's Euler convention: degrees,
// applied about Z, then X, then Y, on left-handed axes (+z forward, +y up).
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The identity: a default rotation that rotates nothing.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation by z degrees about forward, then x about right, then y about up.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // The angles Euler() would take to build this rotation, each in [0, 360).
    // At x = +-90 (gimbal lock) the whole turn about up is carried in y.
    Vector3 eulerAngles() const;

    // Rotation by angle degrees about axis (need not be unit length); the
    // identity when axis is zero.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // angle in degrees [0, 360] and a unit axis; the identity reads as 0
    // degrees about right.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // The rotation that turns forward (+z) to the given direction and keeps
    // its up as close to upwards as possible. The identity for a zero
    // forward; when upwards is parallel to forward, the shortest turn from +z.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // The shortest rotation turning direction from to direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // The conjugate, which inverts a unit quaternion.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, [0, 180]; q and -q are the same rotation.
    static float Angle(Quaternion a, Quaternion b);

    // Spherical interpolation the short way round; t is clamped to [0,1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation the short way round; t clamped.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past it; a
    // negative step turns away.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Unit length; the identity for a zero quaternion.
    static Quaternion Normalize(Quaternion q);
    void Normalize() { *this = Normalize(*this); }
};

// Composition: (a * b) applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// The engine's rule: equal when the dot product is within 1e-6 of 1, so q and
// -q (the same rotation) compare unequal, as they do in the engine.
constexpr bool operator==(Quaternion a, Quaternion b) {
    return Quaternion::Dot(a, b) > 1.0f - 0.000001f;
}

}  // namespace platform
