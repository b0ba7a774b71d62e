// A switchable cut of the scene's navigation mesh: while the component is
// enabled, its box (centre and size in the object's space, placed axis-aligned
// around the object's position) is closed to path agents. Doors and barricades
// switch it with their blocking colliders. The cut follows its object: one
// moved further than a few centimetres (a chest placed by its spawn point
// after it was made) is cut again where it now stands.
#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class NavigationMesh;

class NavmeshCut : public Component {
public:
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};

    // Whether the box is cut out of a mesh now.
    bool IsCutting() const { return m_obstacle >= 0; }
    // The world box that is cut while enabled.
    Bounds WorldBounds() const;

    // Fields: "center", "size".
    void Deserialize(JsonReader& reader) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Cut();
    void Uncut();

    Ref<NavigationMesh> m_mesh;
    int m_obstacle = -1;
    Vector3 m_cutPosition;  // the object's position when cut
};

}  // namespace platform
