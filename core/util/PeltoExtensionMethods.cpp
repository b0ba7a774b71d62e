#include "core/util/PeltoExtensionMethods.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/DateTime.h"

namespace game {

using platform::Transform;
using platform::Vector3;

namespace {

// Milliseconds beyond this cannot be a time span (the longest span's ticks
// would overflow 64 bits).
constexpr double kMaxSpanMilliseconds =
    static_cast<double>(INT64_MAX / platform::TimeSpan::TicksPerMillisecond);

float ClampAxis(float angle, float limit) {
    return angle < 180.0f ? platform::Mathf::Clamp(angle, limit - 360.0f, limit)
                          : platform::Mathf::Clamp(angle, 360.0f - limit, 360.0f);
}

void SetLayerWhere(Transform* transform, int oldLayer, int layer, bool includeRoot) {
    if (includeRoot && (oldLayer == -1 || transform->gameObject()->layer() == oldLayer))
        transform->gameObject()->SetLayer(layer);
    for (Transform* child : transform->children())
        SetLayerWhere(child, oldLayer, layer, true);
}

}  // namespace

void PeltoExtensionMethods::LogMissing(bool inChildren, const std::string& component,
                                       std::string_view objectName, const std::string& script) {
    platform::Debug::LogError(platform::Format(
        inChildren ? "[ERROR] You need the component {0} in one of the children of the GameObject "
                     "{1} in the script: {2}"
                   : "[ERROR] You need the component {0} in the GameObject {1} in the script: {2}",
        component, objectName, script));
}

void PeltoExtensionMethods::SetPositionX(Transform* _source, float x) {
    Vector3 p = _source->position();
    p.x = x;
    _source->SetPosition(p);
}
void PeltoExtensionMethods::SetPositionY(Transform* _source, float y) {
    Vector3 p = _source->position();
    p.y = y;
    _source->SetPosition(p);
}
void PeltoExtensionMethods::SetPositionZ(Transform* _source, float z) {
    Vector3 p = _source->position();
    p.z = z;
    _source->SetPosition(p);
}
void PeltoExtensionMethods::SetLocalPositionX(Transform* _source, float x) {
    Vector3 p = _source->localPosition();
    p.x = x;
    _source->SetLocalPosition(p);
}
void PeltoExtensionMethods::SetLocalPositionY(Transform* _source, float y) {
    Vector3 p = _source->localPosition();
    p.y = y;
    _source->SetLocalPosition(p);
}
void PeltoExtensionMethods::SetLocalPositionZ(Transform* _source, float z) {
    Vector3 p = _source->localPosition();
    p.z = z;
    _source->SetLocalPosition(p);
}

void PeltoExtensionMethods::SetVelocityX(platform::Rigidbody* _source, float x) {
    Vector3 v = _source->velocity();
    v.x = x;
    _source->SetVelocity(v);
}
void PeltoExtensionMethods::SetVelocityY(platform::Rigidbody* _source, float y) {
    Vector3 v = _source->velocity();
    v.y = y;
    _source->SetVelocity(v);
}
void PeltoExtensionMethods::SetVelocityZ(platform::Rigidbody* _source, float z) {
    Vector3 v = _source->velocity();
    v.z = z;
    _source->SetVelocity(v);
}

std::string PeltoExtensionMethods::FormatFloatToTime(float _time, TIME_FORMAT _timeFormat) {
    const double milliseconds = static_cast<double>(_time) * 1000.0;
    if (_time == FLT_MAX || !std::isfinite(_time) ||
        std::fabs(milliseconds) + 0.5 > kMaxSpanMilliseconds) {
        platform::Debug::LogError("[ERROR] Format overflow");
        return "[ERROR] Format Owerflow";
    }
    const platform::TimeSpan span = platform::TimeSpan::FromMilliseconds(milliseconds);
    switch (_timeFormat) {
        case TIME_FORMAT::ToSeconds:
            return platform::Format("{0:D2}:{1:D2}", span.Minutes(), span.Seconds());
        case TIME_FORMAT::ToMilliseconds:
            return platform::Format("{0:D2}:{1:D2}:{2:D2}", span.Minutes(), span.Seconds(),
                                    span.Milliseconds())
                .substr(0, 8);
    }
    return "";
}

platform::Quaternion PeltoExtensionMethods::ClampAxisRotation(platform::Quaternion _source,
                                                              Vector3 _clampVector) {
    const Vector3 euler = _source.eulerAngles();
    return platform::Quaternion::Euler(ClampAxis(euler.x, _clampVector.x),
                                       ClampAxis(euler.y, _clampVector.y),
                                       ClampAxis(euler.z, _clampVector.z));
}

void PeltoExtensionMethods::SetLayersInRootAndChildren(Transform* transform, int layer) {
    if (transform != nullptr)
        SetLayerWhere(transform, -1, layer, true);
}

void PeltoExtensionMethods::SetLayersInRootAndChildren(Transform* transform, int oldLayer,
                                                       int layer) {
    if (transform == nullptr)
        return;
    // Here oldLayer is always a filter, even -1.
    if (transform->gameObject()->layer() == oldLayer)
        transform->gameObject()->SetLayer(layer);
    for (Transform* child : transform->children())
        SetLayersInRootAndChildren(child, oldLayer, layer);
}

void PeltoExtensionMethods::SetLayerInChildren(Transform* transform, int layer, int oldLayer) {
    if (transform != nullptr)
        SetLayerWhere(transform, oldLayer, layer, false);
}

}  // namespace game
