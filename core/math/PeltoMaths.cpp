#include "core/math/PeltoMaths.h"

#include <cmath>

#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

using platform::Vector3;

REGISTER_COMPONENT(PeltoMaths);

namespace {

// The unsigned part of GetSignedAngle, in degrees.
float UnsignedAngle(Vector3 v1, Vector3 v2) {
    const float magnitudes = v1.magnitude() * v2.magnitude();
    if (magnitudes < 1e-15f)
        return 0.0f;
    float cosine = Vector3::Dot(v1, v2) / magnitudes;
    cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
    return std::acos(cosine) * PeltoMaths::RAD_TO_DEG;
}

// Keeps n slots of indices and lets a later value replace the slot holding
// the weakest kept value (the first such slot on ties) when `better` says so.
template <class Better>
std::vector<float> KeepN(std::span<const float> values, int n, Better better) {
    if (n <= 0) {
        platform::Debug::LogError("[ERROR] Trying to return a 0 value");
        return {};
    }
    if (values.size() < static_cast<size_t>(n)) {
        platform::Debug::LogError(
            "[ERROR] Trying to return a more values than the lenght of the array. Returnign whole "
            "array");
        return {values.begin(), values.end()};
    }
    std::vector<size_t> slots(static_cast<size_t>(n));
    for (size_t s = 0; s < slots.size(); ++s)
        slots[s] = s;
    for (size_t i = slots.size(); i < values.size(); ++i) {
        size_t weakest = 0;
        for (size_t s = 1; s < slots.size(); ++s) {
            if (better(values[slots[weakest]], values[slots[s]]))
                weakest = s;
        }
        if (better(values[i], values[slots[weakest]]))
            slots[weakest] = i;
    }
    std::vector<float> out;
    out.reserve(slots.size());
    for (size_t index : slots)
        out.push_back(values[index]);
    return out;
}

}  // namespace

float PeltoMaths::GetFovXRad(float _aspectRatio, float _fovY) {
    return 2.0f * std::atan(std::tan(_fovY * DEG_TO_RAD / 2.0f) * _aspectRatio);
}

float PeltoMaths::GetSignedAngle(Vector3 _v1, Vector3 _v2) {
    const float angle = UnsignedAngle(_v1, _v2);
    return _v1.z * _v2.x - _v1.x * _v2.z < 0.0f ? -angle : angle;
}

float PeltoMaths::GetSignedAngle(Vector3 _up, Vector3 _v1, Vector3 _v2) {
    return GetSignedAngle(_v1 - _up * Vector3::Dot(_v1, _up), _v2 - _up * Vector3::Dot(_v2, _up));
}

Vector3 PeltoMaths::VectorProjectionOverPlane(Vector3 _v, Vector3 _n) {
    return _v - _n * Vector3::Dot(_v, _n);
}

Vector3 PeltoMaths::RotatePointAroundAxis(Vector3 _center, Vector3 _axis, float _degrees,
                                          Vector3 _point) {
    return _center + platform::Quaternion::AngleAxis(_degrees, _axis) * (_point - _center);
}

float PeltoMaths::AngleSigned(Vector3 v1, Vector3 v2, Vector3 n) {
    return std::atan2(Vector3::Dot(n, Vector3::Cross(v1, v2)), Vector3::Dot(v1, v2)) * RAD_TO_DEG;
}

bool PeltoMaths::IsWithinTheCone(Vector3 origin, Vector3 forward, float angle,
                                 Vector3 positionToCheck) {
    return UnsignedAngle(forward, positionToCheck - origin) < std::fabs(angle / 2.0f);
}

int PeltoMaths::Mod(int a, int b) {
    if (b == 0)
        return a;
    if (b == -1)
        return 0;  // INT_MIN % -1 would overflow
    const int r = a % b;
    // Summed wide: a negative r plus a negative b may pass the int range,
    // which wraps as the game's integers do.
    return r < 0 ? static_cast<int>(static_cast<int64_t>(r) + b) : r;
}

std::vector<float> PeltoMaths::GetNMaxValues(std::span<const float> _values, int _valuesToReturn) {
    return KeepN(_values, _valuesToReturn, [](float a, float b) { return a > b; });
}

std::vector<float> PeltoMaths::GetNMinValues(std::span<const float> _values, int _valuesToReturn) {
    return KeepN(_values, _valuesToReturn, [](float a, float b) { return a < b; });
}

}  // namespace game
