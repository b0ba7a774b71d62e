// Graphics maths the renderer-side code shares: planar-reflection matrices
// and clip planes, evenly spaced point lists and list shuffles, and the
// draw of a 2D strip into every slice of a 3D render texture.
//
// TODO: CopyTexture and MAIN_TEX wait for the platform's texture copies.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

namespace platform {
class Camera;
class Material;
class RectTransform;
class RenderTexture;
class Texture;
}  // namespace platform

namespace game {

class GraphicsExt {
public:
    GraphicsExt() = delete;

    // The plane through pos + normal * offset facing normal * sideSign, in
    // the camera's view space, as (normal, distance).
    static platform::Vector4 CameraSpacePlane(const platform::Camera* cam, platform::Vector3 pos,
                                              platform::Vector3 normal, float sideSign,
                                              float offset);
    // Moves the projection's near plane onto clipPlane (view space), keeping
    // its far plane as close to the original as that allows.
    static void CalculateObliqueMatrix(platform::Matrix4x4& projection,
                                       platform::Vector4 clipPlane);
    // Draws the source through the material's pass into every depth slice
    // of the 3D target, the source bound as the main texture. Nothing
    // without a target or a material.
    static void Blit3D(const std::shared_ptr<platform::Texture>& source,
                       platform::RenderTexture* target, platform::Material* material, int pass);

    // Mirror matrix of the plane (a, b, c, d): a*x + b*y + c*z + d = 0.
    static void CalculateReflectionMatrix(platform::Matrix4x4& reflectionMat,
                                          platform::Vector4 plane);

    // The world point at the horizontal centre and bottom edge of a UI
    // rectangle, at the depth where the rectangle's pixel height spans
    // `height` world units for the camera's vertical field of view (for an
    // orthographic camera, at the near plane). A rectangle without height
    // gives the point on the near plane.
    static platform::Vector3 ScreenRectToWorld(const platform::Camera* camera,
                                               const platform::RectTransform* rect, float height);

    // Appends x, then points every stepSize towards p while at least a step
    // remains (at most 10,000 of them: reaching that ends the list there),
    // then p itself unless includeLast is set. A step that is not positive
    // adds no points in between.
    static void Interpolate(platform::Vector3 x, platform::Vector3 p,
                            std::vector<platform::Vector3>& list, float stepSize,
                            bool includeLast = false);

    // Fisher-Yates from the end, drawing from the game's random stream, so
    // a seeded run shuffles the same way every time.
    template <class T>
    static void Shuffle(std::vector<T>& x) {
        size_t n = x.size();
        while (n > 1) {
            const size_t k = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(n)));
            --n;
            std::swap(x[k], x[n]);
        }
    }

    static constexpr int MAX_INTERPOLATION_POINTS = 10000;
};

}  // namespace game
