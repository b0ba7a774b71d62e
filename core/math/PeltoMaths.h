// Angle, projection and integer helpers that gameplay code uses for facing
// tests, cones and wrapped indices. Stateless; the class is also a component
// type (with no behaviour) so content may name it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

class PeltoMaths : public platform::Component {
public:
    // The conversions the game's angle helpers were tuned with.
    static constexpr float RAD_TO_DEG = 57.29578f;
    static constexpr float DEG_TO_RAD = 0.017453292f;

    // Horizontal field of view in radians for a vertical one in degrees.
    static float GetFovXRad(float _aspectRatio, float _fovY);
    // Unsigned angle between the vectors, in degrees, signed by the turn seen
    // from above (negative when v1.z*v2.x - v1.x*v2.z < 0); 0 when either
    // vector has (almost) no length.
    static float GetSignedAngle(platform::Vector3 _v1, platform::Vector3 _v2);
    // As above after removing from both vectors their part along _up (which
    // is not normalised).
    static float GetSignedAngle(platform::Vector3 _up, platform::Vector3 _v1,
                                platform::Vector3 _v2);
    static platform::Vector3 VectorProjectionOverPlane(platform::Vector3 _v, platform::Vector3 _n);
    static platform::Vector3 RotatePointAroundAxis(platform::Vector3 _center,
                                                   platform::Vector3 _axis, float _degrees,
                                                   platform::Vector3 _point);
    // Signed angle in degrees from v1 to v2 about the axis n.
    static float AngleSigned(platform::Vector3 v1, platform::Vector3 v2, platform::Vector3 n);
    // Whether positionToCheck lies within a cone of full opening `angle`
    // degrees around forward; the edge itself is outside.
    static bool IsWithinTheCone(platform::Vector3 origin, platform::Vector3 forward, float angle,
                                platform::Vector3 positionToCheck);
    // Remainder with the sign of a, made non-negative by adding b; b = 0
    // gives a and b = -1 gives 0 (no division happens for either).
    static int Mod(int a, int b);
    static int64_t Max(int64_t l1, int64_t l2) { return l1 > l2 ? l1 : l2; }
    static int64_t Min(int64_t l1, int64_t l2) { return l1 < l2 ? l1 : l2; }
    // The n largest (or smallest) values, in the order of the slots that kept
    // them, not sorted. n = 0 (or less) logs and gives nothing; an array
    // shorter than n logs and gives the whole array.
    static std::vector<float> GetNMaxValues(std::span<const float> _values, int _valuesToReturn);
    static std::vector<float> GetNMinValues(std::span<const float> _values, int _valuesToReturn);
};

}  // namespace game
