#include "platform/render/MeshFilter.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(MeshFilter);
REGISTER_COMPONENT(MeshRenderer);

MeshFilter::~MeshFilter() = default;
MeshRenderer::~MeshRenderer() = default;

}  // namespace platform
