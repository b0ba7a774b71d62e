/*
 * Builds rotations from Euler angles, axis and angle, or direction vectors, reads them back and
 * blends between them. Angles are degrees at the interface, while the quaternion itself holds
 * sines and cosines of half the angle. Degenerate input is passed down a chain: LookRotation falls
 * back to FromToRotation, which uses AngleAxis for opposite directions. Slerp and RotateTowards
 * share one unclamped interpolation and differ in how they choose its parameter. Since q and -q
 * are the same rotation, the blending and angle code picks the sign that gives the shorter turn.
 */
#include "platform/math/Quaternion.h"

namespace platform {

namespace {

Quaternion Scaled(Quaternion q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quaternion Sum(Quaternion a, Quaternion b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// The rotation whose matrix has the given orthonormal columns.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest component to stay well conditioned.
    if (trace > 0.0f) {
        // For a rotation matrix trace + 1 is 4w^2, so s is 4w and 0.25 * s recovers w. The
        // off-diagonal differences are 4xw, 4yw and 4zw, and dividing by s leaves x, y and z. The
        // identity has trace 3, which gives s = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x instead. A half turn about x has diagonal 1, -1, -1 and w = 0, so the first
        // branch would divide by zero; this one gets s = 4 and x = 1.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Quaternion::Dot(a, b);
    // A negative dot product means the blend would take the long way round. Negating b keeps its
    // rotation and turns a cosine of -0.9 into 0.9.
    if (cosine < 0.0f) {
        b = Scaled(b, -1.0f);
        cosine = -cosine;
    }
    // Nearly parallel: the arc is a line and sin(theta) would vanish.
    if (cosine > 0.9995f)
        return Quaternion::Normalize(Sum(a, Scaled(Sum(b, Scaled(a, -1.0f)), t)));
    // The cosine is now between 0 and 0.9995, so acos is within its domain and sinTheta is at
    // least about 0.03. Rounding slightly above 1 was already caught by the branch above.
    const float theta = std::acos(cosine);
    const float sinTheta = std::sin(theta);
    // The weights move along the arc at constant speed. With theta at 60 degrees and t = 0.5 both
    // are 0.5 / 0.866, about 0.577.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Quaternion::Normalize(Sum(Scaled(a, wa), Scaled(b, wb)));
}

// Degrees in [0, 360), with -0 and values that round up to 360 read as 0.
float WrapDegrees(double radians) {
    double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    // fmod keeps the sign of its input, so -90 stays negative here and becomes 270.
    if (degrees < 0.0)
        degrees += 360.0;
    // The range is tested again after narrowing: 359.999999999 is below 360 as a double but
    // becomes 360 as a float.
    const float f = static_cast<float>(degrees);
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    // The rightmost factor acts first, so the order is z, then x, then y. eulerAngles relies on
    // the same order.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // In double: near gimbal lock the y and z terms are tiny differences.
    double qx = x, qy = y, qz = z, qw = w;
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm == 0.0)
        return Vector3::zero();
    qx /= norm;
    qy /= norm;
    qz /= norm;
    qw /= norm;
    // Entries of the rotation matrix Ry * Rx * Rz.
    const double m12 = 2.0 * (qy * qz - qw * qx);        // -sin(x)
    const double m02 = 2.0 * (qx * qz + qw * qy);        // sin(y) cos(x)
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);  // cos(y) cos(x)
    const double m10 = 2.0 * (qx * qy + qw * qz);        // sin(z) cos(x)
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);  // cos(z) cos(x)
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    // cosX is never negative, so x comes out between -90 and 90 before wrapping. Euler(100, 0, 0)
    // therefore reads back as (80, 180, 180), which is the same rotation.
    const double ex = std::atan2(-m12, cosX);
    double ey = 0.0;
    double ez = 0.0;
    if (cosX > 1e-9) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x at 90 degrees up or down, y and z turn about the same axis and only their
        // combination is defined. z stays 0 and y takes the whole turn, read from entries that do
        // not vanish here.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        ey = std::atan2(-m20, m00);
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const float length = axis.magnitude();
    if (length < 1e-12f)
        return identity();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length lets callers pass an axis that is not normalised: (0, 2, 0) gives the
    // same result as (0, 1, 0).
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // With almost no rotation the axis is undefined and dividing by s would amplify noise, so a
    // fixed axis is reported with angle 0.
    if (s < 1e-7f) {
        angle = 0.0f;
        axis = Vector3::right();
        return;
    }
    // s is not negative, so the angle lies between 0 and 360; a negative w gives more than 180.
    angle = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const float forwardLength = forward.magnitude();
    if (forwardLength < 1e-6f)
        return identity();
    const Vector3 f = forward / forwardLength;
    const float upLength = upwards.magnitude();
    // With both inputs at unit length, the length of r is the sine of the angle between them,
    // which makes the threshold below independent of input scale. A missing or parallel up
    // direction gives a near-zero r and takes the fallback.
    Vector3 r = upLength > 0.0f ? Vector3::Cross(upwards / upLength, f) : Vector3::zero();
    const float rightLength = r.magnitude();
    if (rightLength < 1e-6f)
        return FromToRotation(Vector3::forward(), f);
    r = r / rightLength;
    // Up is recomputed, so upwards need not be perpendicular to forward. For forward (0, 0, 1) and
    // upwards (0, 1, 1) it becomes (0, 1, 0).
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const float fromLength = from.magnitude();
    const float toLength = to.magnitude();
    if (fromLength < 1e-12f || toLength < 1e-12f)
        return identity();
    const Vector3 a = from / fromLength;
    const Vector3 b = to / toLength;
    const float cosine = Vector3::Dot(a, b);
    // Near opposite directions both the cross product and 1 + cosine approach zero, leaving
    // nothing reliable to normalise.
    if (cosine < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // When from lies along x the first cross product vanishes, and the up axis is then certain
        // to be perpendicular to it.
        if (axis.sqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    // The half-way quaternion: (a x b, 1 + a.b), normalised.
    const Vector3 c = Vector3::Cross(a, b);
    // For perpendicular vectors this is a unit axis with w = 1, which normalises to the sine and
    // cosine of 45 degrees, a quarter turn.
    return Normalize({c.x, c.y, c.z, 1.0f + cosine});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // atan2 of the relative rotation stays accurate for tiny angles, where
    // acos of the dot product loses most of its digits.
    const Quaternion d = Inverse(a) * b;
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The absolute value treats q and -q alike and keeps the result between 0 and 180.
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f)
        b = Scaled(b, -1.0f);
    // Blends along the straight chord and normalises. It follows the same path as Slerp, but the
    // turning speed varies with t.
    return Normalize(Sum(a, Scaled(Sum(b, Scaled(a, -1.0f)), t)));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Equal rotations would otherwise divide by zero in the step below.
    if (angle == 0.0f)
        return to;
    // The step is a fraction of the remaining angle: 30 of 90 degrees gives t = 1/3. The cap at 1
    // stops at the target when the step is larger than what is left.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    // A length of 1e-18 squares to 1e-36, close to the smallest normal float, so shorter inputs
    // have no dependable direction and become the identity.
    if (length < 1e-18f)
        return identity();
    return Scaled(q, 1.0f / length);
}

}  // namespace platform
