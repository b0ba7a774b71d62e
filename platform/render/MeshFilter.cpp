/*
 * Computes the world bounds of a plain mesh renderer from the mesh in the filter beside it, and
 * registers the mesh components.
 */
#include "platform/render/MeshFilter.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(MeshFilter);
REGISTER_COMPONENT(MeshRenderer);
REGISTER_COMPONENT(SkinnedMeshRenderer);

MeshFilter::~MeshFilter() = default;
MeshRenderer::~MeshRenderer() = default;

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || filter->mesh() == nullptr)
        return Renderer::bounds();
    // These are the bounds the mesh last stored; changed vertices show here only after its
    // RecalculateBounds.
    const Bounds local = filter->mesh()->bounds();
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    const Transform* t = transform();
    // Corner 0 is the starting point, so the loop runs from 1. Bits 1, 2 and 4 pick the high x, y
    // and z: corner 5 is (hi.x, lo.y, hi.z). All eight are needed under rotation: a square from
    // (-1,-1) to (1,1) turned 45 degrees about z would have no width if only lo and hi were moved.
    Bounds world(t->TransformPoint(lo), Vector3());
    for (int corner = 1; corner < 8; ++corner) {
        world.Encapsulate(t->TransformPoint(Vector3((corner & 1) != 0 ? hi.x : lo.x,
                                                    (corner & 2) != 0 ? hi.y : lo.y,
                                                    (corner & 4) != 0 ? hi.z : lo.z)));
    }
    return world;
}

}  // namespace platform
