// Two-, three- and four-component float vectors with the engine's operators
// and helpers. Axes are left-handed: +x right, +y up, +z forward.
#pragma once

#include "platform/math/Mathf.h"

namespace platform {

// Declared ahead because the Vector2 constructors take references to both types. Their bodies read
// members, so they are defined at the end of the header, where the types are complete.
struct Vector3;
struct Vector4;

// Vector equality is approximate: two vectors are equal when the squared
// distance between them is below this (a distance of about 1e-5).
inline constexpr float kVectorEqualitySqrDistance = 9.99999944e-11f;

// A plain value type with public components. The operations return new vectors, except for
// Normalize, the compound assignments and the writable index operator, which change the object
// itself.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // The member initialisers make this the zero vector, so a declared vector can be used as a
    // running sum straight away.
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z (and w).
    constexpr explicit Vector2(const Vector3& v);
    constexpr explicit Vector2(const Vector4& v);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // 0 is x, 1 is y; anything else throws std::out_of_range.
    float operator[](int index) const;
    // Returns a reference to the component, so v[1] = 3 writes y.
    float& operator[](int index);

    // Needs no square root, so it suits comparisons against a squared limit: (3, 4) gives 25 where
    // magnitude() gives 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero when the magnitude is 1e-5 or less.
    Vector2 normalized() const;
    // A vector too short for normalized() becomes zero here rather than keeping its old value.
    void Normalize() { *this = normalized(); }

    // For unit vectors this is the cosine of the angle between them: 0 when perpendicular,
    // negative when they point more than 90 degrees apart.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    // Passes t through Clamp01, so the result stays on the segment between a and b.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // Lets t run past the ends: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    // Returns target itself once it is within maxDistanceDelta, so repeated steps settle there
    // exactly. A negative maxDistanceDelta moves away.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // Unsigned, in degrees, [0, 180].
    static float Angle(Vector2 from, Vector2 to);
    // In degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    // inNormal has to be unit length; its sign doesn't matter, because it enters the product
    // twice.
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    // Keeps the direction and shortens the length to maxLength; a vector already within the limit
    // is returned unchanged.
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    // Multiplies component by component; operator* takes a single number instead.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each component separately, so the result can be neither input: (1, 5) and (3, 2)
    // give (1, 2).
    static Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    // o is a copy, so v -= v subtracts the old values even while x and y are being changed.
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
// Lets the number stand first, as in 2.0f * Dot(n, d) * n, where the product is evaluated from the
// left.
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
// Not transitive: points at 0, 0.8e-5 and 1.6e-5 on one axis are equal to their neighbours, but
// the outer two are not equal. That rules it out as the equality of a hash key or for exact
// grouping.
constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < kVectorEqualitySqrDistance;
}

// Used for both points and directions; nothing in the type tells them apart. Quaternion's
// operator* rotates it about the origin.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // Leaving z out puts the vector in the z = 0 plane, so Vector3(1, 2) is (1, 2, 0).
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vector2 doesn't turn into a Vector3 unnoticed and pick up z = 0 where a depth
    // was meant.
    constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
    // Drops w.
    constexpr explicit Vector3(const Vector4& v);

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    // The direction that rotations are measured from: LookRotation(d) is the rotation that carries
    // this vector onto d.
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    // 0 is x, 1 is y, 2 is z; anything else throws std::out_of_range.
    float operator[](int index) const;
    float& operator[](int index);

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero when the magnitude is 1e-5 or less.
    Vector3 normalized() const;
    // Assigns the result back, so a length of 1e-5 or less turns into zero. Code that needs a
    // direction afterwards has to allow for that.
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Left-handed: Cross(right, up) == forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // For right (1, 0, 0) and up (0, 1, 0) the last component is 1 * 1 - 0 * 0 = 1, which is
        // forward. Swapping the arguments negates the result, and parallel vectors give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    // Follows a straight line, so between two directions the length dips on the way: halfway from
    // right to up it is about 0.707. RotateTowards turns along the arc instead.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    // From (0, 0, 0) towards (10, 0, 0), a step of 3 gives (3, 0, 0), 12 gives the target, and -3
    // gives (-3, 0, 0).
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Unsigned, in degrees, [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle signed by which way round axis the turn from 'from' to 'to' goes
    // (clockwise seen from the tip of axis is positive, as with rotations).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Zero when onNormal is zero.
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    // The vector itself when planeNormal is zero.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    // With an infinite maxLength the vector comes back unchanged, which SmoothDamp relies on for
    // its default maxSpeed.
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Together with Max this gives the corners of the axis-aligned box around two points,
    // whichever way round they are passed.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Turns current towards target by at most maxRadiansDelta while its
    // length moves towards target's by at most maxMagnitudeDelta. A negative
    // maxRadiansDelta turns away, stopping when pointing directly away.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // As Mathf::SmoothDamp, along the straight line to target.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float deltaTime, float maxSpeed = Mathf::Infinity);

    // Returns the vector itself so that assignments can be chained, as the built-in operators do.
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
// Does not test s; normalized() compares the length with its threshold before it divides.
constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// A vector with a NaN component is unequal even to itself, because the comparison with NaN is
// false. The != operator is derived from this one, so it uses the same tolerance.
constexpr bool operator==(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() < kVectorEqualitySqrDistance;
}

// Treats w as an ordinary fourth component that takes part in length, dot product and equality. It
// defaults to 0, unlike the w of Quaternion, which defaults to 1.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr explicit Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // z and w aren't listed, so they keep the 0 from their member initialisers.
    constexpr explicit Vector4(Vector2 v) : x(v.x), y(v.y) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // 0..3 are x, y, z, w; anything else throws std::out_of_range.
    float operator[](int index) const;
    float& operator[](int index);

    // w counts towards the length: (0, 0, 0, 2) has magnitude 2. Convert to Vector3 first for the
    // length of x, y and z alone.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero when the magnitude is 1e-5 or less.
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(Vector4 a, Vector4 b);
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);
    // Blends w in the same way as the other three components and does not limit t.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    // Zero when onNormal is zero.
    static Vector4 Project(Vector4 vector, Vector4 onNormal);
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }

    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    // Changes w along with x, y and z, so a difference of two vectors with equal w has w = 0.
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(Vector4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, Vector4 v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(Vector4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// A difference in w alone is enough to make two vectors unequal.
constexpr bool operator==(Vector4 a, Vector4 b) {
    return (a - b).sqrMagnitude() < kVectorEqualitySqrDistance;
}

// ---- inline definitions ----

constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
constexpr Vector2::Vector2(const Vector4& v) : x(v.x), y(v.y) {}
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// Reuses the switch of the writable overload. Casting const away is allowed here because the
// component is only read and then returned by value.
inline float Vector2::operator[](int index) const {
    return const_cast<Vector2&>(*this)[index];
}
inline float& Vector2::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            // The call throws, so no return statement follows it.
            detail::ThrowIndexOutOfRange("Vector2");
    }
}
inline float Vector3::operator[](int index) const {
    return const_cast<Vector3&>(*this)[index];
}
// A switch names each component, because x, y and z are separate members and not an array that
// could be indexed.
inline float& Vector3::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            detail::ThrowIndexOutOfRange("Vector3");
    }
}
inline float Vector4::operator[](int index) const {
    return const_cast<Vector4&>(*this)[index];
}
// Index 3 is w, so a loop over 0 to 3 visits the components in declaration order.
inline float& Vector4::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            detail::ThrowIndexOutOfRange("Vector4");
    }
}

inline Vector2 Vector2::normalized() const {
    const float m = magnitude();
    // The test comes before the division, so a zero vector gives zero and not NaN. A NaN magnitude
    // also fails it and gives zero.
    return m > 1e-5f ? *this / m : zero();
}
inline Vector3 Vector3::normalized() const {
    const float m = magnitude();
    // A length just above the threshold, such as 2e-5, is still scaled up to 1.
    return m > 1e-5f ? *this / m : zero();
}
inline Vector4 Vector4::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

inline float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}
inline float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}
inline float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

// Starting from a makes t = 0 return a exactly, while t = 1 can differ from b by rounding. With x
// from 2 to 6, t = 0.25 gives 2 + 4 * 0.25 = 3.
constexpr Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
constexpr Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
}
inline Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
// Limits t and leaves the arithmetic to LerpUnclamped, so the two agree for t between 0 and 1.
inline Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
inline Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

}  // namespace platform
