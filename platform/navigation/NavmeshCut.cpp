/*
 * Keeps one box obstacle registered with the active navigation mesh while the component is
 * enabled. Enabling, starting and moving all lead to Cut, which does nothing if a cut exists or no
 * mesh is active; Uncut gives the obstacle back to the mesh that issued it.
 */
#include "platform/navigation/NavmeshCut.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(NavmeshCut);

Bounds NavmeshCut::WorldBounds() const {
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    // A mirrored object has a negative scale; the absolute value keeps the box's size positive.
    const Vector3 scaled(std::abs(size.x * scale.x), std::abs(size.y * scale.y),
                         std::abs(size.z * scale.z));
    return Bounds(t->TransformPoint(center), scaled);
}

void NavmeshCut::Deserialize(JsonReader& reader) {
    reader.Optional("center", center);
    reader.Optional("size", size);
}

// A cut enabled before the scene's mesh existed takes effect once it does.
void NavmeshCut::Start() {
    if (enabled() && !IsCutting())
        Cut();
}

void NavmeshCut::OnEnable() {
    Cut();
}

void NavmeshCut::OnDisable() {
    Uncut();
}

void NavmeshCut::Update() {
    constexpr float kRecutDistance = 0.05f;
    // Measured from where the cut was made, not from the last frame, so slow drift adds up and
    // still triggers a recut.
    if (IsCutting() && (transform()->position() - m_cutPosition).sqrMagnitude() >
                           kRecutDistance * kRecutDistance) {
        Uncut();
        Cut();
    }
}

void NavmeshCut::Cut() {
    if (IsCutting())
        return;
    NavigationMesh* mesh = NavigationMesh::Active();
    if (mesh == nullptr)
        return;
    m_mesh = mesh;
    m_cutPosition = transform()->position();
    m_obstacle = mesh->AddObstacle(WorldBounds());
}

void NavmeshCut::Uncut() {
    // The mesh may be gone before the cut; the id is then simply dropped.
    if (NavigationMesh* mesh = m_mesh.Get(); mesh != nullptr && m_obstacle >= 0)
        mesh->RemoveObstacle(m_obstacle);
    m_obstacle = -1;
    m_mesh.Reset();
}

}  // namespace platform
