/*
 * Picks one action's picture by the connected gamepad's name, and fills the action and both
 * pictures from JSON.
 */
#include "ui/options/PlatformUIIconSO.h"

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(PlatformUIIconSO);

const std::string& PlatformUIIconSO::GetPlatformImage(
    std::optional<std::string_view> gamepad) const {
    // The prefix match is case-sensitive: "sony pad" gets the Xbox picture.
    if (gamepad.has_value() && gamepad->starts_with("Sony"))
        return m_playstationImage;
    return m_xboxImage;
}

void PlatformUIIconSO::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_playerAction", m_playerAction, kPlayerActionsEnumNames);
    reader.Optional("m_playstationImage", m_playstationImage);
    reader.Optional("m_xboxImage", m_xboxImage);
}

}  // namespace game
