// A collider made of triangles given by code, in the object's local space.
// Non-convex meshes are hit from their front faces only (a triangle's front
// is the side its vertices run clockwise from, as the engine winds them) and
// serve static and kinematic objects; a convex mesh is the hull of its
// vertices and may also move with a simulated rigidbody.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider final : public Collider {
public:
    // triangles holds three vertex indices per triangle. Refused (false, an
    // error logged, the mesh unchanged) when its length is not a multiple of
    // three or an index is outside the vertices.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles);
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<int32_t>& triangles() const { return m_triangles; }
    // Counts the changes of the mesh, so the physics world rebuilds it once.
    uint32_t meshRevision() const { return m_revision; }

    bool convex() const { return m_convex; }
    void SetConvex(bool convex) {
        m_convex = convex;
        NoteShapeChange();
    }

    // Reads "isTrigger" and "convex"; the mesh itself comes from code.
    void Deserialize(JsonReader& reader) override;
    ColliderGeometry GeometryAt(Vector3 position, Quaternion rotation,
                                Vector3 lossyScale) const override;

private:
    std::vector<Vector3> m_vertices;
    std::vector<int32_t> m_triangles;
    uint32_t m_revision = 0;
    bool m_convex = false;
};

}  // namespace platform
