/*
 * Keeps a mesh's arrays consistent with one another, derives its bounds and normals, and merges
 * several meshes into one. The setters check their input before they store it, so a refused call
 * changes nothing. Vertices come first: the optional sets are measured against them and triangle
 * indices are checked against their count. The merge gathers plain arrays part by part and passes
 * them through the same setters at the end. Bounds and normals are not refreshed by the setters;
 * they change only when recalculated or, for normals, set.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace platform {

// An empty list passes the length check and so clears the set. The method is const because it only
// reads the vertex count; the caller passes the member to be written.
template <class T>
bool Mesh::SetOptional(std::vector<T>& target, std::vector<T>&& values) const {
    if (!values.empty() && values.size() != m_vertices.size())
        return false;
    target = std::move(values);
    return true;
}

// Only the upper limit is tested, because SetTriangles lets no negative index in. With a highest
// index of 3, four vertices are accepted and three refused. A new list of the same length keeps
// normals, coordinates, colours and weights, so moved vertices may need RecalculateNormals as well
// as RecalculateBounds.
bool Mesh::SetVertices(std::vector<Vector3> vertices) {
    for (const auto& triangles : m_subMeshes) {
        for (int index : triangles) {
            if (index >= static_cast<int>(vertices.size()))
                return false;
        }
    }
    if (vertices.size() != m_vertices.size()) {
        m_normals.clear();
        m_tangents.clear();
        m_uv.clear();
        m_uv2.clear();
        m_colors.clear();
        m_boneWeights.clear();
    }
    m_vertices = std::move(vertices);
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    return SetOptional(m_normals, std::move(normals));
}
bool Mesh::SetTangents(std::vector<Vector4> tangents) {
    return SetOptional(m_tangents, std::move(tangents));
}
bool Mesh::SetUV(std::vector<Vector2> uv) {
    return SetOptional(m_uv, std::move(uv));
}
bool Mesh::SetUV2(std::vector<Vector2> uv2) {
    return SetOptional(m_uv2, std::move(uv2));
}
bool Mesh::SetColors(std::vector<Color> colors) {
    return SetOptional(m_colors, std::move(colors));
}
bool Mesh::SetBoneWeights(std::vector<BoneWeight> boneWeights) {
    return SetOptional(m_boneWeights, std::move(boneWeights));
}

// A negative count is taken as zero, which drops every triangle list.
void Mesh::SetSubMeshCount(int count) {
    m_subMeshes.resize(static_cast<size_t>(std::max(count, 0)));
}

// The span looks into the stored list without copying it, so it must not be used after that list
// is replaced or dropped.
std::span<const int> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        return {};
    return m_subMeshes[static_cast<size_t>(subMesh)];
}

// An empty list is valid and empties the sub-mesh.
bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || triangles.size() % 3 != 0)
        return false;
    const int count = vertexCount();
    if (std::any_of(triangles.begin(), triangles.end(),
                    [count](int index) { return index < 0 || index >= count; }))
        return false;
    // Growing waits until the checks have passed, so a refused list leaves the count alone.
    // Setting sub-mesh 2 of a mesh that has none gives three, with 0 and 1 empty.
    if (subMesh >= subMeshCount())
        SetSubMeshCount(subMesh + 1);
    m_subMeshes[static_cast<size_t>(subMesh)] = std::move(triangles);
    return true;
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds();
        return;
    }
    // Starts as a point on the first vertex; starting from a default box would pull the origin
    // into the bounds of a mesh that lies away from it.
    m_bounds = Bounds(m_vertices.front(), Vector3());
    for (const Vector3& vertex : m_vertices)
        m_bounds.Encapsulate(vertex);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_vertices.size(), Vector3());
    for (const std::vector<int>& triangles : m_subMeshes) {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const size_t a = static_cast<size_t>(triangles[i]);
            const size_t b = static_cast<size_t>(triangles[i + 1]);
            const size_t c = static_cast<size_t>(triangles[i + 2]);
            // The cross product is left at its own length, twice the triangle's area, so larger
            // faces weigh more in the sum. The order of the corners decides the side: (0,0,0),
            // (0,0,1), (1,0,0) gives (0,1,0).
            const Vector3 face =
                Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    for (Vector3& normal : normals)
        normal = normal.normalized();
    m_normals = std::move(normals);
}

namespace {

// With the map {3, 4}, index 1 becomes 4 while 6 stays 6.
int Remap(int index, const std::vector<int>& map) {
    return index >= 0 && index < static_cast<int>(map.size()) ? map[static_cast<size_t>(index)]
                                                              : index;
}

// Appends part's set, or zeros when the part lacks it; a result set that is
// still empty while nobody has it stays empty.
template <class T>
void AppendSet(std::vector<T>& out, const std::vector<T>& part, size_t before, size_t count,
               bool anyHasIt) {
    if (!anyHasIt)
        return;
    // Keeps the set in step with the vertices: it holds `before` entries ahead of the part and
    // `before + count` after it, whether the part's values or zeros were added.
    out.resize(before, T{});
    if (part.empty())
        out.resize(before + count, T{});
    else
        out.insert(out.end(), part.begin(), part.end());
}

// The part's vertices (from `before`, `count` of them) moved by the matrix;
// normals by its inverse transpose, tangent directions by the matrix, both
// normalised. Sets filled with zeros for the part stay zero.
void MoveBy(const Matrix4x4& m, size_t before, size_t count, std::vector<Vector3>& vertices,
            std::vector<Vector3>& normals, std::vector<Vector4>& tangents) {
    for (size_t i = before; i < before + count; ++i)
        vertices[i] = m.MultiplyPoint3x4(vertices[i]);
    if (!normals.empty()) {
        // The inverse transpose keeps normals perpendicular to their surface when the scale
        // differs between axes, which the plain matrix would not.
        const Matrix4x4 normalMatrix = m.inverse().transpose();
        for (size_t i = before; i < before + count; ++i)
            normals[i] = normalMatrix.MultiplyVector(normals[i]).normalized();
    }
    // The size test skips the loop when no part has tangents. The w component, the sign used for
    // the bitangent, is carried over unturned.
    for (size_t i = before; i < before + count && i < tangents.size(); ++i) {
        const Vector3 t =
            m.MultiplyVector(Vector3(tangents[i].x, tangents[i].y, tangents[i].z)).normalized();
        tangents[i] = Vector4(t.x, t.y, t.z, tangents[i].w);
    }
}

}  // namespace

Mesh CombineMeshes(std::span<const CombineInstance> parts, std::string_view name) {
    // Which sets the result needs must be known before the first part is appended: if only the
    // third part has a second uv set, the first two already have to add zeros for it.
    bool anyNormals = false, anyTangents = false, anyUv = false, anyUv2 = false, anyColors = false,
         anyWeights = false;
    for (const CombineInstance& part : parts) {
        if (part.mesh == nullptr)
            continue;
        anyNormals |= !part.mesh->normals().empty();
        anyTangents |= !part.mesh->tangents().empty();
        anyUv |= !part.mesh->uv().empty();
        anyUv2 |= !part.mesh->uv2().empty();
        anyColors |= !part.mesh->colors().empty();
        anyWeights |= !part.mesh->boneWeights().empty();
    }

    std::vector<Vector3> vertices, normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv, uv2;
    std::vector<Color> colors;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<int>> subMeshes;
    for (const CombineInstance& part : parts) {
        if (part.mesh == nullptr || part.subMesh < 0)
            continue;
        const Mesh& mesh = *part.mesh;
        // The vertex count so far is the part's base: its triangle indices are shifted by it and
        // its entries in the other sets start there.
        const size_t before = vertices.size();
        const size_t count = mesh.vertices().size();
        vertices.insert(vertices.end(), mesh.vertices().begin(), mesh.vertices().end());
        AppendSet(normals, mesh.normals(), before, count, anyNormals);
        AppendSet(tangents, mesh.tangents(), before, count, anyTangents);
        // Has to follow the appends above, as it changes the copies in the result and not the
        // part's own mesh.
        if (part.useTransform)
            MoveBy(part.transform, before, count, vertices, normals, tangents);
        AppendSet(colors, mesh.colors(), before, count, anyColors);

        // Takes the set by value, so the source mesh keeps its coordinates, and an empty set stays
        // empty. With offset (0.5, 0) and scale 0.5, (1, 1) becomes (1, 0.5).
        auto moved = [&part](std::vector<Vector2> set) {
            for (Vector2& coordinate : set)
                coordinate = part.uvOffset + coordinate * part.uvScale;
            return set;
        };
        AppendSet(uv, moved(mesh.uv()), before, count, anyUv);
        AppendSet(uv2, moved(mesh.uv2()), before, count, anyUv2);

        // Remapped in a copy, since the same mesh may appear in several parts with different bone
        // maps.
        std::vector<BoneWeight> partWeights = mesh.boneWeights();
        for (BoneWeight& weight : partWeights) {
            weight.boneIndex0 = Remap(weight.boneIndex0, part.boneRemap);
            weight.boneIndex1 = Remap(weight.boneIndex1, part.boneRemap);
            weight.boneIndex2 = Remap(weight.boneIndex2, part.boneRemap);
            weight.boneIndex3 = Remap(weight.boneIndex3, part.boneRemap);
        }
        AppendSet(weights, partWeights, before, count, anyWeights);

        // Sub-mesh numbers may come in any order or leave gaps; a skipped number becomes an empty
        // list. The reference below is taken after the resize, which could otherwise invalidate
        // it.
        if (part.subMesh >= static_cast<int>(subMeshes.size()))
            subMeshes.resize(static_cast<size_t>(part.subMesh) + 1);
        std::vector<int>& target = subMeshes[static_cast<size_t>(part.subMesh)];
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            for (int index : mesh.GetTriangles(s))
                target.push_back(index + static_cast<int>(before));
        }
    }

    Mesh result(name);
    // Vertices must go in first, because the setters below would refuse their sets against an
    // empty mesh.
    result.SetVertices(std::move(vertices));
    result.SetNormals(std::move(normals));
    result.SetTangents(std::move(tangents));
    result.SetUV(std::move(uv));
    result.SetUV2(std::move(uv2));
    result.SetColors(std::move(colors));
    result.SetBoneWeights(std::move(weights));
    result.SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s)
        result.SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
    result.RecalculateBounds();
    return result;
}

}  // namespace platform
