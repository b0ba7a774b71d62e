#include "core/math/ProjectileMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

// Below this XZ length a displacement has no horizontal direction.
constexpr float kMinHorizontal = 1e-5f;
constexpr float kPi = std::numbers::pi_v<float>;

float HorizontalLength(Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

Vector3 ProjectileMath::GetLaunchVelocity(Vector3 origin, Vector3 target, float gravity,
                                          float time) {
    const Vector3 delta = target - origin;
    return {delta.x / time, (delta.y - 0.5f * gravity * time * time) / time, delta.z / time};
}

Vector2 ProjectileMath::GetLaunchVelocity(float speed, float angleRadians) {
    return {speed * std::cos(angleRadians), speed * std::sin(angleRadians)};
}

Vector3 ProjectileMath::GetLaunchVelocity(Vector3 targetDisplacement, float angleRadians,
                                          float speed) {
    return Get3DVec(GetLaunchVelocity(speed, angleRadians), targetDisplacement);
}

Vector2 ProjectileMath::Get2DVec(Vector3 vector) {
    return {HorizontalLength(vector), vector.y};
}

Vector3 ProjectileMath::Get3DVec(Vector2 vector, Vector3 targetDisplacement) {
    const float length = HorizontalLength(targetDisplacement);
    if (length <= kMinHorizontal)
        return {0.0f, vector.y, 0.0f};
    const float scale = vector.x / length;
    return {targetDisplacement.x * scale, vector.y, targetDisplacement.z * scale};
}

Vector3 ProjectileMath::GetZeroY(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

void ProjectileMath::BreakLaunchVectorToAngleAndSpeed(Vector2 launchVelocity,
                                                      float& elevationRadians, float& speedSq) {
    elevationRadians = std::atan2(launchVelocity.y, launchVelocity.x);
    speedSq = launchVelocity.x * launchVelocity.x + launchVelocity.y * launchVelocity.y;
}

void ProjectileMath::BreakLaunchVectorToAngleAndSpeed(Vector3 launchVelocity,
                                                      float& elevationRadians, float& speedSq) {
    BreakLaunchVectorToAngleAndSpeed(Get2DVec(launchVelocity), elevationRadians, speedSq);
}

Vector2 ProjectileMath::GetDisplacementAtTime(Vector2 launchVelocity, float gravity, float time) {
    return {launchVelocity.x * time, launchVelocity.y * time + 0.5f * gravity * time * time};
}

Vector3 ProjectileMath::GetDisplacementAtTime(Vector3 launchVelocity, float gravity, float time) {
    return {launchVelocity.x * time, launchVelocity.y * time + 0.5f * gravity * time * time,
            launchVelocity.z * time};
}

float ProjectileMath::GetPeakTime(float launchVelocityVertical, float gravity) {
    return -launchVelocityVertical / gravity;
}

float ProjectileMath::GetTimeToHorizontal(float launchSpeedHorizontal, float distanceHorizontal) {
    return distanceHorizontal / launchSpeedHorizontal;
}

bool ProjectileMath::ComputeProjectileSpeedSq(Vector2 displacement, float elevationRadians,
                                              float gravity, float& speedSq) {
    speedSq = 0.0f;
    if (std::abs(elevationRadians) >= kPi)
        return false;
    const float x = displacement.x;
    const float y = displacement.y;
    const float lineHeight = x * std::tan(elevationRadians);
    if (y >= lineHeight)
        return false;
    const float cos = std::cos(elevationRadians);
    speedSq = gravity * x * x / (2.0f * cos * cos * (y - lineHeight));
    return true;
}

bool ProjectileMath::ComputeProjectileSpeedSq(Vector3 displacement, float elevationRadians,
                                              float gravity, float& speedSq) {
    return ComputeProjectileSpeedSq(Get2DVec(displacement), elevationRadians, gravity, speedSq);
}

bool ProjectileMath::ComputeProjectileMinEffort(Vector2 displacement, float minElevationRads,
                                                float maxElevationRads, float searchStep,
                                                float gravity, float& outRadians, float& speedSq) {
    const float base = std::max(minElevationRads, std::atan2(displacement.y, displacement.x));
    outRadians = base;
    speedSq = std::numeric_limits<float>::max();
    // A step that does not advance would never reach the end angle.
    if (!(searchStep > 0.0f))
        return false;
    const float end = std::min(maxElevationRads, kPi / 2.0f);
    bool found = false;
    // Multiples of the step rather than a running sum, so long searches do
    // not drift.
    for (int i = 1;; ++i) {
        const float angle = base + static_cast<float>(i) * searchStep;
        if (!(angle < end))
            break;
        float candidate = 0.0f;
        if (ComputeProjectileSpeedSq(displacement, angle, gravity, candidate) &&
            candidate < speedSq) {
            speedSq = candidate;
            outRadians = angle;
            found = true;
        } else if (found) {
            return true;  // past the minimum
        }
    }
    return found;
}

bool ProjectileMath::ComputeProjectileMinEffort(Vector3 displacement, float minElevationRads,
                                                float maxElevationRads, float searchStep,
                                                float gravity, float& outRadians, float& speedSq) {
    return ComputeProjectileMinEffort(Get2DVec(displacement), minElevationRads, maxElevationRads,
                                      searchStep, gravity, outRadians, speedSq);
}

bool ProjectileMath::ComputeProjectileWithPeakHeight(Vector2 displacement, float peakHeight,
                                                     float gravity, Vector2& launchVelocity,
                                                     float& peakTime, float& targetTime) {
    const float vertical = std::sqrt(-2.0f * gravity * peakHeight);
    peakTime = -vertical / gravity;
    targetTime = peakTime + std::sqrt(2.0f * (displacement.y - peakHeight) / gravity);
    launchVelocity = {displacement.x / targetTime, vertical};
    return true;
}

bool ProjectileMath::ComputeProjectileWithPeakHeight(Vector3 displacement, float peakHeight,
                                                     float gravity, Vector3& launchVelocity,
                                                     float& peakTime, float& targetTime) {
    Vector2 velocity;
    ComputeProjectileWithPeakHeight(Get2DVec(displacement), peakHeight, gravity, velocity, peakTime,
                                    targetTime);
    launchVelocity = Get3DVec(velocity, displacement);
    return true;
}

bool ProjectileMath::ComputeProjectileWithFixedHorizonalSpeed(Vector2 displacement,
                                                              float horizontalSpeed, float gravity,
                                                              Vector2& launchVelocity) {
    const float time = displacement.x / horizontalSpeed;
    launchVelocity = {horizontalSpeed, displacement.y / time - 0.5f * gravity * time};
    return true;
}

bool ProjectileMath::ComputeProjectileWithFixedHorizonalSpeed(Vector3 displacement,
                                                              float horizontalSpeed, float gravity,
                                                              Vector3& launchVelocity) {
    Vector2 velocity;
    ComputeProjectileWithFixedHorizonalSpeed(Get2DVec(displacement), horizontalSpeed, gravity,
                                             velocity);
    launchVelocity = Get3DVec(velocity, displacement);
    return true;
}

bool ProjectileMath::ComputeProjectileWithFixedLinearSpeed(Vector2 displacement, float linearSpeed,
                                                           float gravity, Vector2& launchVelocity) {
    const float x = displacement.x;
    const float y = displacement.y;
    const float horizontal = linearSpeed * x / std::sqrt(x * x + y * y);
    return ComputeProjectileWithFixedHorizonalSpeed(displacement, horizontal, gravity,
                                                    launchVelocity);
}

bool ProjectileMath::ComputeProjectileWithFixedLinearSpeed(Vector3 displacement, float linearSpeed,
                                                           float gravity, Vector3& launchVelocity) {
    Vector2 velocity;
    ComputeProjectileWithFixedLinearSpeed(Get2DVec(displacement), linearSpeed, gravity, velocity);
    launchVelocity = Get3DVec(velocity, displacement);
    return true;
}

bool ProjectileMath::IsUnderParabola(Vector2 targetDisplacement, Vector2 launchVelocity,
                                     float gravity) {
    const float time = targetDisplacement.x / launchVelocity.x;
    return targetDisplacement.y < launchVelocity.y * time + 0.5f * gravity * time * time;
}

bool ProjectileMath::IsUnderParabola(Vector3 targetDisplacement, Vector3 launchVelocity,
                                     float gravity) {
    return IsUnderParabola(Get2DVec(targetDisplacement), Get2DVec(launchVelocity), gravity);
}

}  // namespace game
