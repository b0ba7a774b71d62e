// The gamepad pictures of one player action (shoot, reload, open the
// inventory...): the button to press drawn for a PlayStation and for an Xbox
// gamepad. The options window and the tutorial's controls popup show the
// picture that matches the connected gamepad.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/assets/ScriptableObject.h"

namespace game {

enum class PlayerActionsEnum : int {
    Move = 0,
    Melee = 1,
    Aim = 2,
    Shoot = 3,
    Interact = 4,
    Reload = 5,
    Roll = 6,
    SwitchWeapon = 7,
    Crouch = 8,
    OpenInventory = 9,
    OpenQuestLog = 10,
    OpenCrafting = 11,
    ActivateCommanderView = 12,
    OpenSurvivor = 13,
    OpenOptions = 14,
};

inline constexpr std::pair<std::string_view, PlayerActionsEnum> kPlayerActionsEnumNames[] = {
    {"Move", PlayerActionsEnum::Move},
    {"Melee", PlayerActionsEnum::Melee},
    {"Aim", PlayerActionsEnum::Aim},
    {"Shoot", PlayerActionsEnum::Shoot},
    {"Interact", PlayerActionsEnum::Interact},
    {"Reload", PlayerActionsEnum::Reload},
    {"Roll", PlayerActionsEnum::Roll},
    {"SwitchWeapon", PlayerActionsEnum::SwitchWeapon},
    {"Crouch", PlayerActionsEnum::Crouch},
    {"OpenInventory", PlayerActionsEnum::OpenInventory},
    {"OpenQuestLog", PlayerActionsEnum::OpenQuestLog},
    {"OpenCrafting", PlayerActionsEnum::OpenCrafting},
    {"ActivateCommanderView", PlayerActionsEnum::ActivateCommanderView},
    {"OpenSurvivor", PlayerActionsEnum::OpenSurvivor},
    {"OpenOptions", PlayerActionsEnum::OpenOptions},
};

class PlatformUIIconSO : public platform::ScriptableObject {
public:
    PlayerActionsEnum PlayerAction() const { return m_playerAction; }
    // Sprite keys.
    const std::string& PlaystationImage() const { return m_playstationImage; }
    const std::string& XboxImage() const { return m_xboxImage; }

    // The PlayStation picture for a gamepad whose name starts with "Sony";
    // the Xbox picture for any other gamepad and when none is given.
    const std::string& GetPlatformImage(std::optional<std::string_view> gamepad) const;

    // Fields "m_playerAction" (a name), "m_playstationImage", "m_xboxImage"
    // (sprite keys), all optional.
    void Deserialize(platform::JsonReader& reader) override;

    // For content built in code.
    void Set(PlayerActionsEnum action, std::string playstationImage, std::string xboxImage) {
        m_playerAction = action;
        m_playstationImage = std::move(playstationImage);
        m_xboxImage = std::move(xboxImage);
    }

private:
    PlayerActionsEnum m_playerAction = PlayerActionsEnum::Move;
    std::string m_playstationImage;
    std::string m_xboxImage;
};

}  // namespace game
