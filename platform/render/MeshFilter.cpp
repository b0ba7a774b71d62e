#include "platform/render/MeshFilter.h"

#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(MeshFilter);
REGISTER_COMPONENT(MeshRenderer);
REGISTER_COMPONENT(SkinnedMeshRenderer);

MeshFilter::~MeshFilter() = default;
MeshRenderer::~MeshRenderer() = default;

}  // namespace platform
