#include "realtime/MultiplayerOptions.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(MultiplayerOptionsSO);

void MultiplayerOptions::Read(platform::JsonReader& reader) {
    reader.Optional("m_useAuthoritativeDamage", m_useAuthoritativeDamage);
}

void MultiplayerOptionsSO::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_multiplayerOptions",
        [this](platform::JsonReader& child) { m_multiplayerOptions.Read(child); }, false);
}

}  // namespace game
