#include "presentation/TerrainSkinSetter.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(TerrainSkinSetter);

void TerrainSkinSetter::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_isActive", m_isActive);
}

}  // namespace game
