/*
 * Registers the shader list as an asset type and fills it from one optional JSON field.
 */
#include "platform/render/ShaderVariantCollection.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"

namespace platform {

REGISTER_ASSET(ShaderVariantCollection);

void ShaderVariantCollection::Deserialize(JsonReader& reader) {
    reader.Optional("m_shaders", m_shaders);
}

}  // namespace platform
