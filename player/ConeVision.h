// A translucent fan drawn on the ground while aiming: from an apex it sweeps
// between two directions. The aim controller owns two: one sweeping from the
// aim to the aimed target, one showing the weapon's spread around the aim.
#pragma once

#include <memory>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace platform

namespace game {

class ConeVision : public platform::Component {
public:
    ConeVision();
    ~ConeVision() override;

    // Builds the buffers for `smoothing` segments: the apex and the rim fade
    // out at the two edges (with `spreadConeVision` only at the closing
    // edge). With `initialize` a new mesh is given to the object's filter and
    // the renderer's own material and its "_Tint" are taken; without, the
    // filter's current mesh is rebuilt.
    void GenerateMesh(int smoothing, bool initialize = false, bool spreadConeVision = false);
    // Reshapes the fan at `origin` from `targetDirection` to `aimDirection`
    // (both about the aim's up axis), `distance` long, widened by `offset`
    // degrees on both sides. With `deactivateWhenBigAngles`, an angle of
    // `angleToDeactivate` or more leaves the previous shape.
    void UpdateCone(const platform::Vector3& origin, const platform::Vector3& aimDirection,
                    const platform::Vector3& targetDirection, float distance, float offset = 0.0f,
                    bool recalculateNormals = false, bool deactivateWhenBigAngles = false,
                    int angleToDeactivate = 0, bool spreadConeVision = false);
    // The material's "_Tint"; ResetColor puts back the tint the mesh was
    // built with.
    void SetColor(const platform::Color& color);
    void ResetColor();

    int Smoothing() const { return m_smoothing; }
    void SetSmoothing(int smoothing) { m_smoothing = smoothing; }
    const std::vector<platform::Vector3>& Vertices() const { return m_vertices; }
    const std::vector<int>& Triangles() const { return m_triangles; }
    const std::vector<platform::Color>& Colors() const { return m_colors; }
    const std::vector<platform::Vector2>& UV() const { return m_uv; }
    const platform::Color& OriginalColor() const { return m_originalColor; }

    // Builds the first mesh (GenerateMesh with initialize).
    void Awake() override;
    // "m_smoothing", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Mesh* CurrentMesh() const;

    int m_smoothing = 6;
    std::vector<platform::Vector3> m_vertices;
    std::vector<platform::Vector2> m_uv;
    std::vector<int> m_triangles = std::vector<int>(3, 0);
    std::vector<platform::Color> m_colors;
    platform::Ref<platform::MeshFilter> m_meshFilter;
    // Tints go to the renderer's own material instance, so one cone's tint
    // leaves the template's material alone.
    platform::Ref<platform::MeshRenderer> m_meshRenderer;
    platform::Color m_originalColor{0.0f, 0.0f, 0.0f, 0.0f};
    int m_tintProperty = 0;
};

}  // namespace game
