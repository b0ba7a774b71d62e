// The four collider shapes: their serialized fields and where their
// transform puts them.
#include <cmath>
#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {
namespace {

Vector3 AbsVector(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

ColliderGeometry Placed(ColliderGeometry::Kind kind, Vector3 center, Vector3 position,
                        Quaternion rotation, Vector3 lossyScale) {
    ColliderGeometry g;
    g.kind = kind;
    g.rotation = Quaternion::Normalize(rotation);
    g.center = position + g.rotation * Vector3::Scale(center, lossyScale);
    return g;
}

void ReadNonNegative(JsonReader& reader, std::string_view key, float& out) {
    float value = out;
    if (!reader.Optional(key, value))
        return;
    if (value < 0.0f) {
        reader.Error(key, "must not be negative");
        return;
    }
    out = value;
}

}  // namespace

void BoxCollider::Deserialize(JsonReader& reader) {
    Collider::Deserialize(reader);
    reader.Optional("center", m_center);
    Vector3 size = m_size;
    if (reader.Optional("size", size)) {
        if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
            reader.Error("size", "must not be negative");
        } else {
            m_size = size;
        }
    }
}

ColliderGeometry BoxCollider::GeometryAt(Vector3 position, Quaternion rotation,
                                         Vector3 lossyScale) const {
    ColliderGeometry g =
        Placed(ColliderGeometry::Kind::Box, m_center, position, rotation, lossyScale);
    g.halfExtents = Vector3::Scale(AbsVector(m_size), AbsVector(lossyScale)) * 0.5f;
    return g;
}

void SphereCollider::Deserialize(JsonReader& reader) {
    Collider::Deserialize(reader);
    reader.Optional("center", m_center);
    ReadNonNegative(reader, "radius", m_radius);
}

ColliderGeometry SphereCollider::GeometryAt(Vector3 position, Quaternion rotation,
                                            Vector3 lossyScale) const {
    ColliderGeometry g =
        Placed(ColliderGeometry::Kind::Sphere, m_center, position, rotation, lossyScale);
    const Vector3 s = AbsVector(lossyScale);
    g.radius = std::fabs(m_radius) * Mathf::Max({s.x, s.y, s.z});
    return g;
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction >= 0 && direction <= 2 && direction != m_direction) {
        m_direction = direction;
        NoteShapeChange();
    }
}

void CapsuleCollider::Deserialize(JsonReader& reader) {
    Collider::Deserialize(reader);
    reader.Optional("center", m_center);
    ReadNonNegative(reader, "radius", m_radius);
    ReadNonNegative(reader, "height", m_height);
    int32_t direction = m_direction;
    if (reader.Optional("direction", direction)) {
        if (direction < 0 || direction > 2) {
            reader.Error("direction", "must be 0 (x), 1 (y) or 2 (z)");
        } else {
            m_direction = direction;
        }
    }
}

ColliderGeometry CapsuleCollider::GeometryAt(Vector3 position, Quaternion rotation,
                                             Vector3 lossyScale) const {
    ColliderGeometry g =
        Placed(ColliderGeometry::Kind::Capsule, m_center, position, rotation, lossyScale);
    const Vector3 s = AbsVector(lossyScale);
    const float along = s[m_direction];
    const float across = Mathf::Max(s[(m_direction + 1) % 3], s[(m_direction + 2) % 3]);
    g.axis = m_direction;
    g.radius = std::fabs(m_radius) * across;
    g.halfHeight = Mathf::Max(0.0f, std::fabs(m_height) * along * 0.5f - g.radius);
    return g;
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles) {
    std::string problem;
    if (triangles.size() % 3 != 0) {
        problem = "the triangle list holds " + std::to_string(triangles.size()) +
                  " indices, not a multiple of 3";
    } else {
        for (int32_t index : triangles) {
            if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
                problem = "index " + std::to_string(index) + " is outside the " +
                          std::to_string(vertices.size()) + " vertices";
                break;
            }
        }
    }
    if (!problem.empty()) {
        const std::string owner = gameObject() != nullptr ? gameObject()->name() : name();
        Debug::LogError("[ERROR] MeshCollider of '" + owner + "' refused its mesh: " + problem);
        return false;
    }
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    ++m_revision;
    NoteShapeChange();
    return true;
}

void MeshCollider::Deserialize(JsonReader& reader) {
    Collider::Deserialize(reader);
    reader.Optional("convex", m_convex);
}

ColliderGeometry MeshCollider::GeometryAt(Vector3 position, Quaternion rotation,
                                          Vector3 lossyScale) const {
    ColliderGeometry g =
        Placed(ColliderGeometry::Kind::Mesh, Vector3::zero(), position, rotation, lossyScale);
    g.scale = lossyScale;
    g.mesh = this;
    g.convex = m_convex;
    g.meshRevision = m_revision;
    return g;
}

REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CapsuleCollider);
REGISTER_COMPONENT(MeshCollider);

}  // namespace platform
