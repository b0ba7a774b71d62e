#include "presentation/BlobShadowFoot.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BlobShadowFoot);

void BlobShadowFoot::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_alpha", m_alpha);
}

}  // namespace game
