#include "camera_hud/MiniMapEdge.h"

#include "camera_hud/MiniMap.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MiniMapEdge);

void MiniMapEdge::Update() {
    MiniMap* miniMap = MiniMap::Instance();
    if (m_isSet || miniMap == nullptr)
        return;
    miniMap->SetMapEdge(m_sprite, m_position, m_scale);
    SetEnabled(false);
    m_isSet = true;
}

void MiniMapEdge::OnDestroy() {
    if (MiniMap* miniMap = MiniMap::Instance(); m_isSet && miniMap != nullptr)
        miniMap->SetMapEdge("", platform::Vector2::zero(), 1.0f);
}

void MiniMapEdge::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_sprite", m_sprite);
    reader.Optional("m_position", m_position);
    reader.Optional("m_scale", m_scale);
}

}  // namespace game
