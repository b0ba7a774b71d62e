// Geometry the render-side code shares: ground projections of points, rays
// and the camera's view, flat (x, z) helpers and triangle tests, bounds of
// point sets, the terrain grid's cell shift, seeded integer draws, colour
// means, a text dump of 2D arrays, a light's attenuation constants and bulk
// operations on the static scenery's merged meshes.
//
// TODO: ContainsPoint2D waits for the platform's mesh renderers.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Array2D.h"
#include "platform/core/Format.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/render/Light.h"

namespace platform {
class Camera;
}

namespace game {

class RenderExtensionMethods {
public:
    RenderExtensionMethods() = delete;

    // Replaces pattern by replace in every text, in place; an empty pattern
    // changes nothing.
    static std::vector<std::string>& Replace(std::vector<std::string>& x, std::string_view pattern,
                                             std::string_view replace);

    // Where the line from startPos through point meets the plane y =
    // groundHeight (infinite or NaN when the line runs parallel to it).
    static platform::Vector3 ProjectToGround(platform::Vector3 point, platform::Vector3 startPos,
                                             float groundHeight = 0.0f);
    // Where the ray's line meets that plane; the ray need not point down.
    static platform::Vector3 ProjectToGround(const platform::Ray& ray, float groundHeight = 0.0f);

    // The screen corners (0, 0), (width, 0), (width, height), (0, height),
    // seen from the camera onto the plane y = groundHeight, in that order.
    static void ProjectFrustumToGround(const platform::Camera* cam,
                                       std::span<platform::Vector3, 4> result, float groundHeight);
    // The same, scaled by `scale` about the projected screen centre.
    static void ProjectFrustumToGround(const platform::Camera* cam,
                                       std::span<platform::Vector3, 4> result, float scale,
                                       float groundHeight);
    // The same corners, each pushed `extrude` further away from the
    // projected screen centre.
    static void ProjectFrustumToGroundExtrude(const platform::Camera* cam,
                                              std::span<platform::Vector3, 4> result,
                                              float groundHeight, float extrude = 0.0f);
    // World length of one pixel at the screen centre, at the target's
    // distance from the camera.
    static float ScreenToWorldFactor(const platform::Camera* cam, platform::Vector3 target);

    // The box around the points with its X and Z extents grown by extrusion
    // on each side. No points give the box around the origin, grown the same.
    static platform::Bounds GetBounds(std::span<const platform::Vector3> x,
                                      float extrusion = 0.15f);

    static platform::Vector2 Flatten(platform::Vector3 x) { return {x.x, x.z}; }
    static platform::Vector3 ToVector3(platform::Vector2 x) { return {x.x, 0.0f, x.y}; }
    // (x, 0, z) normalised; zero when that is (almost) zero.
    static platform::Vector3 FlattenNormal(platform::Vector3 x) {
        return platform::Vector3(x.x, 0.0f, x.z).normalized();
    }
    static float TriangleSign(platform::Vector2 p1, platform::Vector2 p2, platform::Vector2 p3) {
        return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
    }
    // Either winding; points on an edge or corner are inside.
    static bool IsInTriangle(platform::Vector2 x, platform::Vector2 p1, platform::Vector2 p2,
                             platform::Vector2 p3);

    // Shifts the cells' contents by whole cells: each cell whose source cell
    // (its index plus the step) lies in the grid takes the source's contents
    // except its own visibility, and is marked m_ignoreRecalc. Other cells
    // keep theirs. Cell: a plain value with the flags m_isVisible and
    // m_ignoreRecalc (the terrain grid's TerrainGridCell).
    template <class Cell>
    static void Step(Array2D<Cell>& x, int stepX, int stepZ) {
        const int lengthX = x.GetLength(0);
        const int lengthZ = x.GetLength(1);
        for (int n = 0; n < lengthX; ++n) {
            const int a = stepX < 0 ? lengthX - 1 - n : n;
            for (int m = 0; m < lengthZ; ++m) {
                const int c = stepZ < 0 ? lengthZ - 1 - m : m;
                const int64_t sourceX = static_cast<int64_t>(a) + stepX;
                const int64_t sourceZ = static_cast<int64_t>(c) + stepZ;
                if (sourceX < 0 || sourceX >= lengthX || sourceZ < 0 || sourceZ >= lengthZ)
                    continue;
                Cell& cell = x(a, c);
                const bool visible = cell.m_isVisible;
                cell = x(static_cast<int>(sourceX), static_cast<int>(sourceZ));
                cell.m_isVisible = visible;
                cell.m_ignoreRecalc = true;
            }
        }
    }

    // min when min + 1 >= max; else min + trunc(next double * (max - min - 1)),
    // which never reaches max - 1. Works with any standard random engine.
    template <class Engine>
    static int Range(Engine& x, int min, int max) {
        if (static_cast<int64_t>(min) + 1 >= max)
            return min;
        const double span = static_cast<double>(static_cast<int64_t>(max) - min - 1);
        return static_cast<int>(min + static_cast<int64_t>(NextDouble(x) * span));
    }
    // The source's next double as a float in [0, 1).
    template <class Engine>
    static float Value(Engine& x) {
        const float f = static_cast<float>(NextDouble(x));
        return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
    }

    // The render pipeline's attenuation constants of a light: (1 / range²,
    // the range fade term, spot scale, spot offset); (0, 1, 0, 1) for a
    // directional light, whose light does not fade, and the spot terms (0, 1)
    // for a light that is no spot.
    static platform::Vector4 GetAttenuation(const platform::Light& light) {
        return GetAttenuation(light.type(), light.range(), light.spotAngle(),
                              light.innerSpotAngle());
    }
    // The same from the light's values. Full cone angles in degrees; without
    // an inner angle the pipeline's own default cone (46/64 of the outer
    // tangent) is taken.
    static platform::Vector4 GetAttenuation(platform::LightType type, float range, float spotAngle,
                                            std::optional<float> innerSpotAngle);

    // Bulk operations on a list of merged meshes (BatchedMesh), as raw
    // pointers or Refs; missing entries are skipped. Parts (Batchable) name
    // their merged mesh by its index in the list (BatchIndex()).
    template <class List>
    static void ClearBatches(List& x) {
        for (auto& entry : x) {
            if (auto* batched = Present(entry))
                batched->ClearBatches();
        }
    }
    // Rebuilds every merged mesh now.
    template <class List>
    static void Bake(List& x) {
        for (auto& entry : x) {
            if (auto* batched = Present(entry))
                batched->Bake(0.0f);
        }
    }
    // Whether the merged mesh the part's index points at holds the part.
    template <class List, class Part>
    static bool ContainsBatch(const List& x, const Part* batch) {
        auto* batched = At(x, batch);
        return batched != nullptr && batched->Contains(batch);
    }
    // Takes the part out of the merged mesh its index points at.
    template <class List, class Part>
    static void RemoveBatch(List& x, Part* batch) {
        if (auto* batched = At(x, batch))
            batched->RemoveBatch(batch);
    }

    // The average colour, alpha included; white for no colours.
    static platform::Color Mean(std::span<const platform::Color> x);

    // One line per second index, the elements along the first index joined
    // by ", "; lines joined by "\n".
    template <class T>
    static std::string LogArr(const Array2D<T>& x) {
        std::string out;
        for (int j = 0; j < x.GetLength(1); ++j) {
            if (j > 0)
                out += '\n';
            for (int i = 0; i < x.GetLength(0); ++i) {
                if (i > 0)
                    out += ", ";
                out += platform::Format("{0}", x(i, j));
            }
        }
        return out;
    }

private:
    template <class T>
    static T* Present(T* x) {
        return x;
    }
    template <class T>
    static T* Present(const platform::Ref<T>& x) {
        return x.Get();
    }
    // The present merged mesh at the part's index; null for none.
    template <class List, class Part>
    static auto* At(const List& x, const Part* batch) {
        decltype(Present(*std::begin(x))) none = nullptr;
        if (batch == nullptr)
            return none;
        const int index = batch->BatchIndex();
        if (index < 0 || index >= static_cast<int>(std::size(x)))
            return none;
        return Present(x[static_cast<size_t>(index)]);
    }

    // A uniform double in [0, 1) from any engine, the same on every machine.
    template <class Engine>
    static double NextDouble(Engine& x) {
        const double range = static_cast<double>(Engine::max() - Engine::min()) + 1.0;
        const double d = static_cast<double>(x() - Engine::min()) / range;
        return d < 1.0 ? d : std::nextafter(1.0, 0.0);
    }
};

}  // namespace game
