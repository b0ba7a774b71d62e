#include "core/util/RenderExtensionMethods.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"

namespace game {

using platform::Camera;
using platform::Vector2;
using platform::Vector3;

namespace {

// The screen corners and centre seen from the camera on the ground plane.
struct GroundView {
    Vector3 corners[4];
    Vector3 centre;
};

GroundView ProjectView(const Camera* cam, float groundHeight) {
    const float w = static_cast<float>(cam->pixelWidth());
    const float h = static_cast<float>(cam->pixelHeight());
    const Vector3 eye = cam->transform()->position();
    const auto onGround = [&](float sx, float sy) {
        return RenderExtensionMethods::ProjectToGround(cam->ScreenToWorldPoint({sx, sy, 1.0f}), eye,
                                                       groundHeight);
    };
    return {{onGround(0, 0), onGround(w, 0), onGround(w, h), onGround(0, h)},
            onGround(w / 2.0f, h / 2.0f)};
}

}  // namespace

std::vector<std::string>& RenderExtensionMethods::Replace(std::vector<std::string>& x,
                                                          std::string_view pattern,
                                                          std::string_view replace) {
    if (pattern.empty())
        return x;
    for (std::string& text : x) {
        for (size_t at = text.find(pattern); at != std::string::npos;
             at = text.find(pattern, at + replace.size())) {
            text.replace(at, pattern.size(), replace);
        }
    }
    return x;
}

Vector3 RenderExtensionMethods::ProjectToGround(Vector3 point, Vector3 startPos,
                                                float groundHeight) {
    const Vector3 direction = point - startPos;
    return startPos - direction * ((startPos.y - groundHeight) / direction.y);
}

Vector3 RenderExtensionMethods::ProjectToGround(const platform::Ray& ray, float groundHeight) {
    return ProjectToGround(ray.origin() + ray.direction(), ray.origin(), groundHeight);
}

void RenderExtensionMethods::ProjectFrustumToGround(const Camera* cam, std::span<Vector3, 4> result,
                                                    float groundHeight) {
    const GroundView view = ProjectView(cam, groundHeight);
    for (size_t i = 0; i < 4; ++i)
        result[i] = view.corners[i];
}

void RenderExtensionMethods::ProjectFrustumToGround(const Camera* cam, std::span<Vector3, 4> result,
                                                    float scale, float groundHeight) {
    const GroundView view = ProjectView(cam, groundHeight);
    for (size_t i = 0; i < 4; ++i)
        result[i] = view.centre + (view.corners[i] - view.centre) * scale;
}

void RenderExtensionMethods::ProjectFrustumToGroundExtrude(const Camera* cam,
                                                           std::span<Vector3, 4> result,
                                                           float groundHeight, float extrude) {
    const GroundView view = ProjectView(cam, groundHeight);
    for (size_t i = 0; i < 4; ++i)
        result[i] = view.corners[i] + (view.corners[i] - view.centre).normalized() * extrude;
}

float RenderExtensionMethods::ScreenToWorldFactor(const Camera* cam, Vector3 target) {
    const float depth = Vector3::Distance(cam->transform()->position(), target);
    const float cx = static_cast<float>(cam->pixelWidth() / 2);
    const float cy = static_cast<float>(cam->pixelHeight() / 2);
    return Vector3::Distance(cam->ScreenToWorldPoint({cx, cy, depth}),
                             cam->ScreenToWorldPoint({cx + 1.0f, cy, depth}));
}

platform::Bounds RenderExtensionMethods::GetBounds(std::span<const Vector3> x, float extrusion) {
    platform::Bounds bounds;
    if (!x.empty()) {
        bounds = platform::Bounds(x[0], Vector3::zero());
        for (const Vector3& p : x.subspan(1))
            bounds.Encapsulate(p);
    }
    bounds.extents.x += extrusion;
    bounds.extents.z += extrusion;
    return bounds;
}

bool RenderExtensionMethods::IsInTriangle(Vector2 x, Vector2 p1, Vector2 p2, Vector2 p3) {
    const float d1 = TriangleSign(x, p1, p2);
    const float d2 = TriangleSign(x, p2, p3);
    const float d3 = TriangleSign(x, p3, p1);
    const bool hasNegative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    const bool hasPositive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    return !(hasNegative && hasPositive);
}

platform::Vector4 RenderExtensionMethods::GetAttenuation(platform::LightType type, float range,
                                                         float spotAngle,
                                                         std::optional<float> innerSpotAngle) {
    platform::Vector4 attenuation(0.0f, 1.0f, 0.0f, 1.0f);
    if (type == platform::LightType::Directional)
        return attenuation;
    // The light fades to zero over the last fifth of its range.
    const float rangeSqr = range * range;
    attenuation.x = 1.0f / std::max(rangeSqr, 0.0001f);
    attenuation.y = -rangeSqr / (0.64f * rangeSqr - rangeSqr);
    if (type == platform::LightType::Spot) {
        const float outerHalf = spotAngle * platform::Mathf::Deg2Rad * 0.5f;
        const float cosOuter = std::cos(outerHalf);
        const float innerHalf = innerSpotAngle.has_value()
                                    ? *innerSpotAngle * platform::Mathf::Deg2Rad * 0.5f
                                    : std::atan(std::tan(outerHalf) * (46.0f / 64.0f));
        const float cosInner = std::cos(innerHalf);
        const float invRange = 1.0f / std::max(cosInner - cosOuter, 0.001f);
        attenuation.z = invRange;
        attenuation.w = -cosOuter * invRange;
    }
    return attenuation;
}

platform::Color RenderExtensionMethods::Mean(std::span<const platform::Color> x) {
    if (x.empty())
        return platform::Color::white();
    platform::Color sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (const platform::Color& c : x)
        sum = sum + c;
    return sum / static_cast<float>(x.size());
}

}  // namespace game
