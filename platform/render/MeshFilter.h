// The mesh a plain (not skinned) renderer draws, and that renderer. Game code
// builds procedural meshes (the aiming fans) and hands them to the filter;
// headless, only the state set and read is kept.
#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshFilter : public Component {
public:
    ~MeshFilter() override;

    // The filter's mesh; empty for none. Meshes are shared: two filters given
    // one pointer draw the same mesh.
    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

class MeshRenderer : public Renderer {
public:
    ~MeshRenderer() override;

    // The mesh filter's mesh bounds taken through the object's transform
    // (the box around the eight corners); without a mesh, what SetBounds gave.
    Bounds bounds() const override;
};

}  // namespace platform
