#include "camera_hud/MiniMapIcon.h"

#include "platform/codec/JsonReader.h"

namespace game {

bool MiniMapIcon::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_iconType", m_iconType, kEntityIconTypeNames);
    reader.Optional("m_sprite", m_sprite);
    reader.Optional("m_tint", m_tint);
    reader.Optional("m_scale", m_scale);
    reader.Optional("m_pivot", m_pivot);
    reader.Optional("m_rotation", m_rotation);
    reader.Optional("m_hasFacing", m_hasFacing);
    reader.Optional("m_applyZoom", m_applyZoom);
    reader.Optional("m_isStatic", m_isStatic);
    reader.Optional("m_applyScale", m_applyScale);
    reader.Optional("m_layer", m_layer);
    return reader.Ok();
}

}  // namespace game
