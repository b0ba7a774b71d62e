// Triangle meshes with per-vertex data, bone weights, bind poses and
// sub-meshes (one triangle list per material), and the merge of several
// meshes into one, as a survivor's body parts are merged into one skinned
// mesh drawn in one call.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace platform {

// Up to four bone influences of one vertex; indices into the renderer's bones.
struct BoneWeight {
    float weight0 = 0.0f;
    float weight1 = 0.0f;
    float weight2 = 0.0f;
    float weight3 = 0.0f;
    int boneIndex0 = 0;
    int boneIndex1 = 0;
    int boneIndex2 = 0;
    int boneIndex3 = 0;

    bool operator==(const BoneWeight&) const = default;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string_view name) : m_name(name) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }

    // Per-vertex arrays. Optional sets (normals, tangents, uv, uv2, colours,
    // bone weights) are either empty or one entry per vertex; a set of any
    // other length is refused (false, mesh unchanged). Setting fewer vertices
    // than a triangle index needs is refused too; a new vertex count empties
    // the optional sets, which no longer match.
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    bool SetVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    const std::vector<Vector3>& normals() const { return m_normals; }
    bool SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector4>& tangents() const { return m_tangents; }
    bool SetTangents(std::vector<Vector4> tangents);
    const std::vector<Vector2>& uv() const { return m_uv; }
    bool SetUV(std::vector<Vector2> uv);
    const std::vector<Vector2>& uv2() const { return m_uv2; }
    bool SetUV2(std::vector<Vector2> uv2);
    const std::vector<Color>& colors() const { return m_colors; }
    bool SetColors(std::vector<Color> colors);
    const std::vector<BoneWeight>& boneWeights() const { return m_boneWeights; }
    bool SetBoneWeights(std::vector<BoneWeight> boneWeights);

    // One per bone of the renderer: the bone's world-to-local matrix at bind
    // time times the mesh root's local-to-world matrix.
    const std::vector<Matrix4x4>& bindposes() const { return m_bindposes; }
    void SetBindposes(std::vector<Matrix4x4> bindposes) { m_bindposes = std::move(bindposes); }

    // Sub-meshes: a new mesh has none until triangles are set. Setting
    // subMeshCount keeps the first lists and adds empty ones.
    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    void SetSubMeshCount(int count);
    // Empty for a sub-mesh that does not exist.
    std::span<const int> GetTriangles(int subMesh) const;
    // Refused (false) for a list that is not whole triangles, for an index
    // outside the vertices and for a negative sub-mesh; a sub-mesh past the
    // end grows the count.
    bool SetTriangles(std::vector<int> triangles, int subMesh);

    // Blend shapes by name, in the order their weights index them.
    int blendShapeCount() const { return static_cast<int>(m_blendShapeNames.size()); }
    // Empty for an index that does not exist.
    std::string GetBlendShapeName(int index) const {
        return index >= 0 && index < blendShapeCount() ? m_blendShapeNames[index] : std::string();
    }
    void AddBlendShape(std::string_view name) { m_blendShapeNames.emplace_back(name); }

    const Bounds& bounds() const { return m_bounds; }
    // The box around every vertex; an empty mesh gets an empty box at the origin.
    void RecalculateBounds();
    // One normal per vertex: the normalised sum of the face normals of the
    // triangles of every sub-mesh that use it (clockwise winding faces the
    // viewer); a vertex in no triangle gets the zero vector.
    void RecalculateNormals();

    // Sends the data to the graphics card. Marked no longer readable, the
    // engine frees its copy; headless the data stays for inspection, and only
    // the flag tells game code that it may not read it.
    void UploadMeshData(bool markNoLongerReadable) {
        if (markNoLongerReadable)
            m_readable = false;
    }
    bool isReadable() const { return m_readable; }

private:
    template <class T>
    bool SetOptional(std::vector<T>& target, std::vector<T>&& values) const;

    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector4> m_tangents;
    std::vector<Vector2> m_uv;
    std::vector<Vector2> m_uv2;
    std::vector<Color> m_colors;
    std::vector<BoneWeight> m_boneWeights;
    std::vector<Matrix4x4> m_bindposes;
    std::vector<std::vector<int>> m_subMeshes;
    std::vector<std::string> m_blendShapeNames;
    Bounds m_bounds;
    bool m_readable = true;
};

// One part of a merge: the triangles of every sub-mesh of `mesh` go to
// sub-mesh `subMesh` of the result.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    // Bone index i of the part becomes boneRemap[i] (all four influences);
    // empty keeps the part's indices. An index outside the map is kept.
    std::vector<int> boneRemap;
    // Both texture coordinate sets become uvOffset + uvScale * uv, moving the
    // part into its rectangle of a shared atlas.
    Vector2 uvOffset{0.0f, 0.0f};
    float uvScale = 1.0f;
    // With useTransform the part's vertices are moved by transform (its
    // local-to-world matrix, so that parts of a scene merge in world space),
    // its normals and tangents turned by it and normalised again.
    bool useTransform = false;
    Matrix4x4 transform = Matrix4x4::identity();
};

// Appends the parts in order: triangle indices are shifted by the vertices
// before them, per-vertex sets are copied, and a set that a part lacks but
// another has is filled with zeros for that part's vertices. Missing parts
// and parts with a negative sub-mesh are skipped. Bind poses are left to the caller, who knows the
// shared skeleton.
Mesh CombineMeshes(std::span<const CombineInstance> parts, std::string_view name);

}  // namespace platform
