/*
 * Registers the chest component and reads its one optional setting from scene data.
 */
#include "needs/Chest.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(Chest);

void Chest::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_chestSprite", m_chestSprite);
}

}  // namespace game
