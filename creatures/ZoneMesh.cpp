/*
 * Answers flat containment queries and draws random points from triangles cached in local space.
 * Both queries go through Setup, which copies the mesh once, and then put the corners through the
 * object's transform on every call, so a zone that moves is followed while a later change of mesh
 * is not. Random draws swap the zone's stored stream state into the shared generator and back out.
 */
#include "creatures/ZoneMesh.h"

#include <algorithm>
#include <cmath>

#include "core/util/RenderExtensionMethods.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ZoneMesh);

using platform::Random;
using platform::Vector2;
using platform::Vector3;

void ZoneMesh::Deserialize(platform::JsonReader& reader) {
    if (reader.Optional("m_seed", m_seed) && m_seed < 0) {
        reader.Error("m_seed", "must not be negative");
        // Zero makes SeedStream pick a seed, so a refused value ends up like an absent one.
        m_seed = 0;
    }
}

void ZoneMesh::Awake() {
    SeedStream();
}

void ZoneMesh::SeedStream() {
    // A chosen seed is kept, so a later set-up restarts the same stream.
    if (m_seed == 0)
        m_seed = Random::Range(1, 32767);
    Random::ScopedSeed seeded(m_seed);
    // Captured while the scoped seed is in force, which makes this the first state of the seed's
    // stream.
    m_random = Random::state();
}

float ZoneMesh::NextValue() {
    const Random::State saved = Random::state();
    Random::SetState(m_random);
    const float value = Random::value();
    m_random = Random::state();
    Random::SetState(saved);
    // A draw of exactly 1 becomes the largest float below 1, which keeps the range half-open.
    return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

void ZoneMesh::Setup() {
    if (m_isSetup)
        return;
    // Set before the mesh is looked up, so an object without one is not searched again and keeps
    // empty lists.
    m_isSetup = true;
    m_vertices.clear();
    m_triangles.clear();
    if (const auto* filter = GetComponent<platform::MeshFilter>();
        filter != nullptr && filter->mesh()) {
        const platform::Mesh& mesh = *filter->mesh();
        m_vertices = mesh.vertices();
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            const auto triangles = mesh.GetTriangles(sub);
            m_triangles.insert(m_triangles.end(), triangles.begin(), triangles.end());
        }
    }
    // Rewinds the stream Awake started and takes up a seed set since then, so points begin at the
    // seed's first draw.
    SeedStream();
}

// Triangle 2 reads index entries 6, 7 and 8; the caller keeps the number below a third of the
// index count.
std::vector<Vector2> ZoneMesh::WorldTriangle(size_t triangle) const {
    std::vector<Vector2> corners;
    for (size_t k = 0; k < 3; ++k) {
        const Vector3 local = m_vertices[static_cast<size_t>(m_triangles[triangle * 3 + k])];
        corners.push_back(RenderExtensionMethods::Flatten(transform()->TransformPoint(local)));
    }
    return corners;
}

bool ZoneMesh::ContainsPoint2D(const Vector3& point) {
    return ContainsPoint2D(RenderExtensionMethods::Flatten(point));
}

bool ZoneMesh::ContainsPoint2D(const Vector2& point) {
    Setup();
    if (m_vertices.empty())
        return false;
    // The mesh's world box is the quick reject a renderer's bounds give.
    Vector2 min = RenderExtensionMethods::Flatten(transform()->TransformPoint(m_vertices[0]));
    // Both corners start at a real vertex; starting at zero would stretch the box to the world
    // origin.
    Vector2 max = min;
    for (const Vector3& v : m_vertices) {
        const Vector2 p = RenderExtensionMethods::Flatten(transform()->TransformPoint(v));
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    if (point.x < min.x || point.x > max.x || point.y < min.y || point.y > max.y)
        return false;
    const size_t count = m_triangles.size() / 3;
    for (size_t t = 0; t < count; ++t) {
        const auto c = WorldTriangle(t);
        if (RenderExtensionMethods::IsInTriangle(point, c[0], c[1], c[2]))
            return true;
    }
    return false;
}

Vector3 ZoneMesh::GetRandomPoint() {
    Setup();
    const size_t count = m_triangles.size() / 3;
    if (count == 0) {
        const Vector3 p = transform()->position();
        return {p.x, 0.0f, p.z};
    }
    // Every triangle can be picked, the last ones included.
    const size_t index =
        std::min(count - 1, static_cast<size_t>(NextValue() * static_cast<float>(count)));
    const auto c = WorldTriangle(index);
    const Vector2 e1 = c[1] - c[0];
    const Vector2 e2 = c[2] - c[0];
    Vector2 q = c[0];
    for (int draw = 0; draw < MAX_DRAWS; ++draw) {
        const float a = NextValue();
        const float b = NextValue();
        // With a and b in [0, 1) this covers a parallelogram, of which the triangle is the half
        // where a + b is at most 1: 0.2 and 0.5 are kept, 0.8 and 0.7 are drawn again. Each try
        // uses two draws, so another scheme would change the points a seed yields.
        q = c[0] + e1 * a + e2 * b;
        if (RenderExtensionMethods::IsInTriangle(q, c[0], c[1], c[2]))
            break;
    }
    // The flat y is the world's z.
    return {q.x, 0.0f, q.y};
}

}  // namespace game
