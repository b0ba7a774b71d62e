/*
 * Implements the longer vector operations: stepping, angles, reflection, projection, turning and
 * smoothing. Stepping, angle and length limiting are written once as templates over the vector
 * type, and the public methods of each size forward to them. Nothing is kept between calls;
 * SmoothDamp hands its velocity back through a reference that the caller must pass in again next
 * time.
 */
#include "platform/math/Vector3.h"

namespace platform {

namespace {

template <class V>
V MoveTowardsImpl(V current, V target, float maxDistanceDelta) {
    const V to = target - current;
    const float sqrDistance = to.sqrMagnitude();
    // Zero distance is tested first because the division below needs a direction. The sign test
    // matters because squaring hides it: a step of -5 squares to 25 and would otherwise jump to a
    // target 3 away.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // A negative step moves directly away from target, with no limit on how far.
    return current + to / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
float AngleImpl(V from, V to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the ratio of parallel vectors slightly past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

template <class V>
V ClampMagnitudeImpl(V vector, float maxLength) {
    const float sqrMagnitude = vector.sqrMagnitude();
    // Comparing squares leaves the square root to vectors that need shortening: (3, 4) with a
    // limit of 2 has 25 > 4 and becomes (1.2, 1.6).
    if (sqrMagnitude > maxLength * maxLength)
        return vector / std::sqrt(sqrMagnitude) * maxLength;
    return vector;
}

}  // namespace

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return AngleImpl(from, to);
}
float Vector3::Angle(Vector3 from, Vector3 to) {
    return AngleImpl(from, to);
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The factor is the z of the 3D cross product. From (1, 0) to (0, 1) it is 1, so the result is
    // +90.
    return AngleImpl(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // From forward to right the cross product is up, so the angle is +90 about up and -90 about
    // down.
    return AngleImpl(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}
// inNormal must be unit length, or the removed part is scaled by its squared length. (1, -1, 0)
// off up has a dot of -1 and becomes (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    return ClampMagnitudeImpl(vector, maxLength);
}
Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    return ClampMagnitudeImpl(vector, maxLength);
}

// Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) on (2, 0, 0)
// gives 2 * 6 / 4 = 3 along x.
Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    const float sqrMagnitude = Dot(onNormal, onNormal);
    if (sqrMagnitude < Mathf::Epsilon)
        return zero();
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}
Vector4 Vector4::Project(Vector4 vector, Vector4 onNormal) {
    const float sqrMagnitude = Dot(onNormal, onNormal);
    if (sqrMagnitude < Mathf::Epsilon)
        return zero();
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

// Removes the part of vector along planeNormal, the same quantity that Project computes, and
// leaves the part lying in the plane.
Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    const float sqrMagnitude = Dot(planeNormal, planeNormal);
    if (sqrMagnitude < Mathf::Epsilon)
        return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMagnitude);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentLength = current.magnitude();
    const float targetLength = target.magnitude();
    // Without a direction at either end there is nothing to turn.
    if (currentLength < 1e-6f || targetLength < 1e-6f) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 from = current / currentLength;
    const Vector3 to = target / targetLength;
    const float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    // Length and direction change independently: directions are handled as unit vectors and this
    // length is applied at the end.
    const float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);

    // Turning away stops at the opposite direction.
    const float step = maxRadiansDelta >= 0.0f ? Mathf::Min(maxRadiansDelta, angle)
                                               : Mathf::Max(maxRadiansDelta, angle - Mathf::PI);
    // The step covers the whole angle, so target's direction is used as it stands and no axis is
    // needed. Parallel vectors with a positive step end here too.
    if (angle - step < 1e-6f)
        return to * length;

    Vector3 axis = Cross(from, to);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Parallel or opposite: any perpendicular axis turns the same way.
        axis = Cross(from, Vector3::up());
        // from lies along up itself, so its cross product with up vanishes and right takes over.
        if (axis.sqrMagnitude() < 1e-12f)
            axis = Cross(from, Vector3::right());
    }
    axis.Normalize();
    // Rodrigues' rotation; axis is perpendicular to from.
    const Vector3 turned = from * std::cos(step) + Cross(axis, from) * std::sin(step);
    return turned.normalized() * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial: x = 1 gives 1 / 2.715 = 0.368. At deltaTime = 0 it
    // is 1, so the position doesn't move.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 goal = target;
    // Limiting the gap limits the speed of the approach. target is then moved to match the
    // shortened gap, while goal keeps the real destination for the overshoot test. An infinite
    // maxSpeed leaves the gap as it is.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // A positive dot means output lies beyond goal as seen from current. Stopping there with zero
    // velocity prevents swinging back and forth around it.
    if (Dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        currentVelocity = zero();
    }
    return output;
}

}  // namespace platform
