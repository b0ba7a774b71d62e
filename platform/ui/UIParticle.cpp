#include "platform/ui/UIParticle.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(UIParticle);

void UIParticle::Deserialize(JsonReader& reader) {
    reader.Optional("scale", m_scale);
}

}  // namespace platform
