/*
 * Builds and reshapes a triangle fan in the object's mesh: vertex 0 is the apex and the rest lie
 * along the rim. GenerateMesh sizes the buffers and sets the UVs and edge fades; UpdateCone then
 * writes positions and indices into the same vectors and uploads them. Their sizes follow
 * m_smoothing, so a changed segment count has to pass through GenerateMesh before UpdateCone may
 * index them. Tinting is separate and touches the renderer's material, not the vertex colours.
 */
#include "player/ConeVision.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ConeVision);

using platform::Color;
using platform::Mathf;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {
const Color kFaded{1.0f, 1.0f, 1.0f, 0.0f};
const Color kHalfFaded{1.0f, 1.0f, 1.0f, 0.25f};
const Color kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

ConeVision::ConeVision() : m_tintProperty(platform::Shader::PropertyToID("_Tint")) {}
ConeVision::~ConeVision() = default;

void ConeVision::Awake() {
    GenerateMesh(m_smoothing, true);
}

void ConeVision::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_smoothing", m_smoothing);
    // UpdateCone divides by m_smoothing, so zero must not get through; a bad value is reported and
    // becomes one segment, a single triangle.
    if (m_smoothing < 1) {
        reader.Error("m_smoothing", "a cone needs at least one segment");
        m_smoothing = 1;
    }
}

platform::Mesh* ConeVision::CurrentMesh() const {
    const platform::MeshFilter* filter = m_meshFilter.Get();
    return filter != nullptr ? filter->mesh().get() : nullptr;
}

void ConeVision::GenerateMesh(int smoothing, bool initialize, bool spreadConeVision) {
    smoothing = std::max(smoothing, 1);
    const int n = smoothing + 2;
    if (initialize) {
        m_meshFilter = GetComponent<platform::MeshFilter>();
        if (platform::MeshFilter* filter = m_meshFilter.Get())
            filter->SetMesh(std::make_shared<platform::Mesh>());
        m_meshRenderer = GetComponent<platform::MeshRenderer>();
        if (platform::MeshRenderer* renderer = m_meshRenderer.Get()) {
            // ResetColor restores whatever is found here, so this has to be read before SetColor
            // applies a tint.
            m_originalColor = renderer->material().GetColor(m_tintProperty);
        }
    }
    m_vertices.assign(static_cast<size_t>(n), Vector3::zero());
    m_triangles.assign(static_cast<size_t>(3 * smoothing), 0);
    m_uv.assign(static_cast<size_t>(n), Vector2::zero());
    m_colors.assign(static_cast<size_t>(n), kOpaque);

    m_uv[0] = Vector2(0.5f, 0.0f);
    m_colors[0] = kFaded;
    for (int k = 1; k < n; ++k) {
        m_uv[static_cast<size_t>(k)] =
            Vector2(Mathf::Clamp01(static_cast<float>(k - 1) / static_cast<float>(n - 2)), 1.0f);
        // For n = 8 the rim alphas run 0, 0.25, 1, 1, 1, 0.25, 0. The spread override comes last
        // because it must win over the fades just chosen for k = 1 and 2.
        Color color = kOpaque;
        if (k == 1 || k == n - 1)
            color = kFaded;
        else if (k == 2 || k == n - 2)
            color = kHalfFaded;
        if (spreadConeVision && (k == 1 || k == 2))
            color = kOpaque;
        m_colors[static_cast<size_t>(k)] = color;
    }
    if (platform::Mesh* mesh = CurrentMesh()) {
        // Old indices may point past the new vertices, which the mesh refuses.
        mesh->SetTriangles({}, 0);
        mesh->SetVertices(m_vertices);
        // The indices are still all zero, so the triangles are degenerate and show nothing until
        // UpdateCone writes real ones.
        mesh->SetTriangles(m_triangles, 0);
        mesh->SetColors(m_colors);
    }
}

void ConeVision::UpdateCone(const Vector3& origin, const Vector3& aimDirection,
                            const Vector3& targetDirection, float distance, float offset,
                            bool recalculateNormals, bool deactivateWhenBigAngles,
                            int angleToDeactivate, bool spreadConeVision) {
    const Vector3 axis = Quaternion::LookRotation(aimDirection) * Vector3::up();
    const float m = Vector3::SignedAngle(targetDirection, aimDirection, axis);
    // The limit is held against the bare angle, before the offset widens it.
    if (deactivateWhenBigAngles && std::fabs(m) >= static_cast<float>(angleToDeactivate))
        return;
    if (static_cast<int>(m_vertices.size()) != m_smoothing + 2) {
        GenerateMesh(m_smoothing, spreadConeVision, false);
        platform::Debug::LogWarning(
            "[WARNING] Set new array of vertex in runtime. Allocation warning.");
    }

    float sweep = m;
    Vector3 start = targetDirection;
    if (offset != 0.0f && !std::isnan(offset)) {
        // Turning the target direction by m gives the aim, so a larger turn of the same sign lands
        // beyond the aim, and the opposite turn of the aim lands beyond the target. With m = 40
        // and an offset of 5, a is 45, start lies 5 degrees past the aim and the sweep runs back
        // 50 degrees.
        const float widened = std::fabs(m) + std::fabs(offset);
        const float a = m >= 0.0f ? widened : -widened;
        start = Quaternion::AngleAxis(a, axis) * targetDirection;
        sweep = Vector3::SignedAngle(start, Quaternion::AngleAxis(-a, axis) * aimDirection, axis);
    }

    const platform::Transform* local = transform();
    m_vertices[0] = local->InverseTransformPoint(origin);
    for (int j = 0; j <= m_smoothing; ++j) {
        const float share = Mathf::Clamp01(static_cast<float>(j) / static_cast<float>(m_smoothing));
        // Rotation keeps the length of targetDirection, so the fan is `distance` long only if that
        // direction is a unit vector.
        const Vector3 rim = Quaternion::AngleAxis(sweep * share, axis) * start;
        m_vertices[static_cast<size_t>(j + 1)] =
            local->InverseTransformPoint(origin + rim * distance);
        if (j < m_smoothing) {
            const size_t t = static_cast<size_t>(3 * j);
            m_triangles[t] = 0;
            // Without an offset the rim runs the other way round when m changes sign; swapping the
            // two rim indices keeps the triangles facing the same side.
            m_triangles[t + 1] = m >= 0.0f ? j + 2 : j + 1;
            m_triangles[t + 2] = m >= 0.0f ? j + 1 : j + 2;
        }
    }
    if (platform::Mesh* mesh = CurrentMesh()) {
        mesh->SetVertices(m_vertices);
        mesh->SetTriangles(m_triangles, 0);
        mesh->SetUV(m_uv);
        if (recalculateNormals)
            mesh->RecalculateNormals();
    }
}

void ConeVision::SetColor(const Color& color) {
    if (platform::MeshRenderer* renderer = m_meshRenderer.Get())
        renderer->material().SetColor(m_tintProperty, color);
}

void ConeVision::ResetColor() {
    SetColor(m_originalColor);
}

}  // namespace game
