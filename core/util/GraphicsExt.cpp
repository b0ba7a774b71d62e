/*
 * Gathers helpers for rendering and geometry: blits into volume targets, the matrices and planes
 * used for mirrored views, placing a screen rectangle in the world, and sampling points along a
 * segment. The functions keep no state between calls. For a clipped reflection, CameraSpacePlane
 * turns a world plane into the camera-space form that CalculateObliqueMatrix works with.
 */
#include "core/util/GraphicsExt.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Matrix4x4;
using platform::Vector3;
using platform::Vector4;

void GraphicsExt::Blit3D(const std::shared_ptr<platform::Texture>& source,
                         platform::RenderTexture* target, platform::Material* material, int pass) {
    if (target == nullptr || material == nullptr)
        return;
    // The slices are drawn one by one, since a blit addresses a single slice of the target.
    for (int slice = 0; slice < target->volumeDepth(); ++slice)
        platform::Graphics::Blit(source, *target, *material, pass, slice);
}

Vector4 GraphicsExt::CameraSpacePlane(const platform::Camera* cam, Vector3 pos, Vector3 normal,
                                      float sideSign, float offset) {
    const Matrix4x4 m = cam->worldToCameraMatrix();
    const Vector3 p = m.MultiplyPoint(pos + normal * offset);
    const Vector3 n = m.MultiplyVector(normal).normalized() * sideSign;
    // The w term makes Dot(n, x) + w zero on the plane: with p = (0, 0, -5) and n = (0, 0, 1), w
    // is 5. A sideSign of -1 flips the whole plane.
    return {n.x, n.y, n.z, -Vector3::Dot(p, n)};
}

Vector3 GraphicsExt::ScreenRectToWorld(const platform::Camera* camera,
                                       const platform::RectTransform* rect, float height) {
    const platform::Rect screenRect = rect->worldRect();
    // Stays the depth for an orthographic camera, where distance does not change size, and for a
    // rect without height, which would divide by zero.
    float depth = camera->nearClipPlane();
    if (!camera->orthographic() && screenRect.height > 0.0f) {
        // At depth d the camera's pixel height spans 2 d tan(fov / 2) units.
        const float unitsPerPixelAtUnitDepth =
            2.0f * std::tan(camera->fieldOfView() * 0.5f * platform::Mathf::Deg2Rad) /
            static_cast<float>(camera->pixelHeight());
        // Picks the depth at which the rect spans `height` world units. With a 90 degree field of
        // view, 1000 pixels and a rect 100 pixels high, a pixel covers 0.002 units at depth 1, so
        // height 2 gives 2 / 0.2 = 10.
        depth = height / (screenRect.height * unitsPerPixelAtUnitDepth);
    }
    return camera->ScreenToWorldPoint(
        Vector3(screenRect.x + screenRect.width * 0.5f, screenRect.y, depth));
}

void GraphicsExt::CalculateObliqueMatrix(Matrix4x4& projection, Vector4 clipPlane) {
    const auto sign = [](float f) { return f >= 0.0f ? 1.0f : -1.0f; };
    // The corner of the far clip plane on the side the clip plane faces, taken back to camera
    // space.
    const Vector4 q =
        projection.inverse() * Vector4(sign(clipPlane.x), sign(clipPlane.y), 1.0f, 1.0f);
    // Scaled so that the dot product with q is 2; the new far plane then still passes through that
    // corner.
    const Vector4 c = clipPlane * (2.0f / Vector4::Dot(clipPlane, q));
    // These indices are the third row of a column-major matrix. Near clipping uses the sum of rows
    // three and four, so subtracting row four makes that sum equal the clip plane.
    projection[2] = c.x - projection[3];
    projection[6] = c.y - projection[7];
    projection[10] = c.z - projection[11];
    projection[14] = c.w - projection[15];
}

void GraphicsExt::CalculateReflectionMatrix(Matrix4x4& reflectionMat, Vector4 plane) {
    // The normal (a, b, c) must have unit length, or the matrix scales as well as mirrors. For the
    // plane (0, 1, 0, -2), y becomes 4 - y, so 3 maps to 1 across y = 2.
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    reflectionMat.m00 = 1.0f - 2.0f * a * a;
    reflectionMat.m01 = -2.0f * a * b;
    reflectionMat.m02 = -2.0f * a * c;
    reflectionMat.m03 = -2.0f * d * a;
    reflectionMat.m10 = -2.0f * b * a;
    reflectionMat.m11 = 1.0f - 2.0f * b * b;
    reflectionMat.m12 = -2.0f * b * c;
    reflectionMat.m13 = -2.0f * d * b;
    reflectionMat.m20 = -2.0f * c * a;
    reflectionMat.m21 = -2.0f * c * b;
    reflectionMat.m22 = 1.0f - 2.0f * c * c;
    reflectionMat.m23 = -2.0f * d * c;
    reflectionMat.m30 = 0.0f;
    reflectionMat.m31 = 0.0f;
    reflectionMat.m32 = 0.0f;
    reflectionMat.m33 = 1.0f;
}

void GraphicsExt::Interpolate(Vector3 x, Vector3 p, std::vector<Vector3>& list, float stepSize,
                              bool includeLast) {
    list.push_back(x);
    const Vector3 direction = (p - x).normalized();
    // A step of zero or less would never approach p, so the walk is skipped. From 0 to 10 with
    // step 4 it adds 4 and 8 and stops with 2 left.
    if (stepSize > 0.0f) {
        int added = 0;
        while (Vector3::Distance(x, p) >= stepSize) {
            x += direction * stepSize;
            list.push_back(x);
            // Bounds the list when the step is tiny against the distance; the start point is not
            // counted.
            if (++added >= MAX_INTERPOLATION_POINTS)
                return;
        }
    }
    if (!includeLast)
        list.push_back(p);
}

}  // namespace game
