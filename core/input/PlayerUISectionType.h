// The sections of the gameplay HUD that windows, tutorials and the HUD itself
// allow or bar one by one (the input controller and the menu drop-downs
// follow them).
#pragma once

#include <string_view>
#include <utility>

namespace game {

enum class PlayerUISectionType : int {
    None = 0,
    Movement = 1,
    Weapons = 2,
    UserInfo = 3,
    MiniMap = 4,
    Actions = 5,
    ContextualActions = 6,
    RestOfButtons = 7,
    MultiPlayer = 8,
    Crafting = 9,
    Construction = 10,
    Survivors = 11,
    Quests = 12,
    Inventory = 13,
    Options = 14,
    Shop = 15,
};

inline constexpr std::pair<std::string_view, PlayerUISectionType> kPlayerUISectionTypeNames[] = {
    {"None", PlayerUISectionType::None},
    {"Movement", PlayerUISectionType::Movement},
    {"Weapons", PlayerUISectionType::Weapons},
    {"UserInfo", PlayerUISectionType::UserInfo},
    {"MiniMap", PlayerUISectionType::MiniMap},
    {"Actions", PlayerUISectionType::Actions},
    {"ContextualActions", PlayerUISectionType::ContextualActions},
    {"RestOfButtons", PlayerUISectionType::RestOfButtons},
    {"MultiPlayer", PlayerUISectionType::MultiPlayer},
    {"Crafting", PlayerUISectionType::Crafting},
    {"Construction", PlayerUISectionType::Construction},
    {"Survivors", PlayerUISectionType::Survivors},
    {"Quests", PlayerUISectionType::Quests},
    {"Inventory", PlayerUISectionType::Inventory},
    {"Options", PlayerUISectionType::Options},
    {"Shop", PlayerUISectionType::Shop},
};

}  // namespace game
