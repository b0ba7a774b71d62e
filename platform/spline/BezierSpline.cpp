#include "platform/spline/BezierSpline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/codec/JsonReader.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(BezierSpline);

namespace {

Vector3 Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
               float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

bool ValidCount(size_t count) {
    return count >= 4 && (count - 1) % 3 == 0;
}

}  // namespace

Vector3 BezierSpline::GetControlPoint(int index) const {
    if (index < 0 || index >= ControlPointCount())
        return Vector3::zero();
    return m_points[static_cast<size_t>(index)];
}

void BezierSpline::SetControlPoint(int index, const Vector3& point) {
    if (index < 0 || index >= ControlPointCount())
        return;
    m_points[static_cast<size_t>(index)] = point;
    if (m_loop && CurveCount() > 0) {
        if (index == 0)
            m_points.back() = point;
        else if (index == ControlPointCount() - 1)
            m_points.front() = point;
    }
    m_cacheStale = true;
}

bool BezierSpline::SetPoints(std::vector<Vector3> points) {
    if (!ValidCount(points.size()))
        return false;
    m_points = std::move(points);
    JoinLoop();
    m_cacheStale = true;
    return true;
}

void BezierSpline::SetLoop(bool loop) {
    m_loop = loop;
    JoinLoop();
    m_cacheStale = true;
}

void BezierSpline::JoinLoop() {
    if (m_loop && CurveCount() > 0)
        m_points.back() = m_points.front();
}

Vector3 BezierSpline::GetLocalPoint(float t) const {
    const int curves = CurveCount();
    if (curves == 0)
        return m_points.empty() ? Vector3::zero() : m_points.front();
    t = std::clamp(t, 0.0f, 1.0f);
    int segment;
    if (t >= 1.0f) {
        t = 1.0f;
        segment = curves - 1;
    } else {
        t *= static_cast<float>(curves);
        segment = std::min(static_cast<int>(t), curves - 1);
        t -= static_cast<float>(segment);
    }
    const size_t i = static_cast<size_t>(segment) * 3;
    return Bezier(m_points[i], m_points[i + 1], m_points[i + 2], m_points[i + 3], t);
}

Vector3 BezierSpline::GetPoint(float t) const {
    const Vector3 local = GetLocalPoint(t);
    const Transform* tr = transform();
    return tr != nullptr ? tr->TransformPoint(local) : local;
}

Vector3 BezierSpline::FindNearestPointTo(const Vector3& position, float accuracy) const {
    const float step = accuracy <= 0.0f ? 0.2f : std::clamp(1.0f / accuracy, 0.001f, 0.2f);
    Vector3 best = GetPoint(0.0f);
    float bestDistance = (best - position).sqrMagnitude();
    // t from the sample index, so long runs of small steps do not drift.
    for (int k = 1;; ++k) {
        const float t = static_cast<float>(k) * step;
        if (t >= 1.0f)
            break;
        const Vector3 p = GetPoint(t);
        const float d = (p - position).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

void BezierSpline::RefreshAll() {
    JoinLoop();
    if (!m_cacheStale)
        return;
    m_cacheStale = false;
    m_endPoints2D.clear();
    const Transform* tr = transform();
    for (size_t i = 0; i < m_points.size(); i += 3) {
        const Vector3 p = tr != nullptr ? tr->TransformPoint(m_points[i]) : m_points[i];
        m_endPoints2D.emplace_back(p.x, p.z);
    }
}

void BezierSpline::Deserialize(JsonReader& reader) {
    reader.Optional("loop", m_loop);
    const nlohmann::json* raw = reader.Raw("points");
    if (raw == nullptr) {
        reader.Error("points", "is required");
        return;
    }
    if (!raw->is_array()) {
        reader.Error("points", "must be an array of [x, y, z] points");
        return;
    }
    std::vector<Vector3> points;
    for (size_t i = 0; i < raw->size(); ++i) {
        const nlohmann::json& p = (*raw)[i];
        const bool numbers = p.is_array() && p.size() == 3 &&
                             std::all_of(p.begin(), p.end(), [](const nlohmann::json& v) {
                                 return v.is_number() && std::isfinite(v.get<double>());
                             });
        if (!numbers) {
            reader.Error("points[" + std::to_string(i) + "]", "must be [x, y, z] numbers");
            return;
        }
        points.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    if (!SetPoints(std::move(points)))
        reader.Error("points", "must hold 3n + 1 points (end, control, control, end, ...), n >= 1");
}

}  // namespace platform
