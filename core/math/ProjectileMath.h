// Ballistic formulas for thrown and shot projectiles: launch velocities,
// flight times, the lowest-effort elevation and whether a target lies below
// a trajectory.
//
// A 2D vector is (horizontal distance, vertical); a 3D one is world space
// with Y up and is reduced to 2D by its XZ length and its Y. Gravity is a
// signed vertical acceleration (negative downward). Angles are in radians.
#pragma once

#include "platform/math/Vector3.h"

namespace game {

class ProjectileMath {
public:
    // Reaches target from origin after `time`.
    static platform::Vector3 GetLaunchVelocity(platform::Vector3 origin, platform::Vector3 target,
                                               float gravity, float time);
    // (speed·cos, speed·sin).
    static platform::Vector2 GetLaunchVelocity(float speed, float angleRadians);
    // Along the XZ direction of the displacement (no horizontal part when it
    // is straight up or down), at the elevation.
    static platform::Vector3 GetLaunchVelocity(platform::Vector3 targetDisplacement,
                                               float angleRadians, float speed);

    // (XZ length, y).
    static platform::Vector2 Get2DVec(platform::Vector3 vector);
    // The 2D vector laid along the XZ direction of the displacement.
    static platform::Vector3 Get3DVec(platform::Vector2 vector,
                                      platform::Vector3 targetDisplacement);
    static platform::Vector3 GetZeroY(platform::Vector3 v);

    static void BreakLaunchVectorToAngleAndSpeed(platform::Vector2 launchVelocity,
                                                 float& elevationRadians, float& speedSq);
    static void BreakLaunchVectorToAngleAndSpeed(platform::Vector3 launchVelocity,
                                                 float& elevationRadians, float& speedSq);

    static platform::Vector2 GetDisplacementAtTime(platform::Vector2 launchVelocity, float gravity,
                                                   float time);
    static platform::Vector3 GetDisplacementAtTime(platform::Vector3 launchVelocity, float gravity,
                                                   float time);
    static float GetPeakTime(float launchVelocityVertical, float gravity);
    static float GetTimeToHorizontal(float launchSpeedHorizontal, float distanceHorizontal);

    // The squared launch speed that reaches the displacement at a fixed
    // elevation; fails (speedSq 0) when the target is on or above the launch
    // line or the elevation is at or beyond ±π.
    static bool ComputeProjectileSpeedSq(platform::Vector2 displacement, float elevationRadians,
                                         float gravity, float& speedSq);
    static bool ComputeProjectileSpeedSq(platform::Vector3 displacement, float elevationRadians,
                                         float gravity, float& speedSq);

    // Steps the elevation up from the higher of minElevationRads and the
    // direction of the target, below min(maxElevationRads, π/2), and keeps
    // the one needing the lowest speed. False, with speedSq the largest
    // float, when no tested elevation reaches the target (or the step is not
    // positive).
    static bool ComputeProjectileMinEffort(platform::Vector2 displacement, float minElevationRads,
                                           float maxElevationRads, float searchStep, float gravity,
                                           float& outRadians, float& speedSq);
    static bool ComputeProjectileMinEffort(platform::Vector3 displacement, float minElevationRads,
                                           float maxElevationRads, float searchStep, float gravity,
                                           float& outRadians, float& speedSq);

    // Rises to peakHeight above the launch point, then falls onto the target.
    static bool ComputeProjectileWithPeakHeight(platform::Vector2 displacement, float peakHeight,
                                                float gravity, platform::Vector2& launchVelocity,
                                                float& peakTime, float& targetTime);
    static bool ComputeProjectileWithPeakHeight(platform::Vector3 displacement, float peakHeight,
                                                float gravity, platform::Vector3& launchVelocity,
                                                float& peakTime, float& targetTime);

    static bool ComputeProjectileWithFixedHorizonalSpeed(platform::Vector2 displacement,
                                                         float horizontalSpeed, float gravity,
                                                         platform::Vector2& launchVelocity);
    static bool ComputeProjectileWithFixedHorizonalSpeed(platform::Vector3 displacement,
                                                         float horizontalSpeed, float gravity,
                                                         platform::Vector3& launchVelocity);

    // linearSpeed is shared out along the straight line to the target; its
    // horizontal share fixes the flight time.
    static bool ComputeProjectileWithFixedLinearSpeed(platform::Vector2 displacement,
                                                      float linearSpeed, float gravity,
                                                      platform::Vector2& launchVelocity);
    static bool ComputeProjectileWithFixedLinearSpeed(platform::Vector3 displacement,
                                                      float linearSpeed, float gravity,
                                                      platform::Vector3& launchVelocity);

    // Strictly below the trajectory at the target's horizontal distance.
    static bool IsUnderParabola(platform::Vector2 targetDisplacement,
                                platform::Vector2 launchVelocity, float gravity);
    static bool IsUnderParabola(platform::Vector3 targetDisplacement,
                                platform::Vector3 launchVelocity, float gravity);
};

}  // namespace game
