// The kinds of window and how windows open and close: the values by which the
// directory finds a window and the manager stacks it. Also the shop's tabs,
// whose names the shop opener passes on as text.
#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace game {

// Every window needs a unique kind; gaps in the numbering are kinds that were
// retired and must not be reused, since templates name kinds by value too.
enum class WindowTypes : int {
    None = 0,
    SurvivalInventory = 1,
    TwoInventories = 2,
    Crafting = 3,
    HardCoinConversionWindow = 4,
    Shop = 5,
    DualOption = 6,
    CitySurvivorsManagement = 7,
    CitySurvivorConfig = 8,
    EditText = 9,
    OptionsWindow = 10,
    CitySurvivorPresentation = 11,
    EditChestNameAndColor = 12,
    CampaignInfo = 13,
    InfoWindow = 14,
    SkillTree = 15,
    ConfigPlayer = 16,
    TransactionConfirmationWindow = 17,
    WaitingServerWindow = 18,
    RepairWindow = 19,
    ShopContentInfo = 20,
    RewardsWindow = 21,
    PartySystemWindow = 24,
    FtueSelectControls = 25,
    FtueDisplayControls = 26,
    FtueFinalWindow = 27,
    DeathWindow = 28,
    DyingPopup = 29,
    RecoverTravelEnergy = 30,
    QuestSystemWindow = 31,
    RateUsWindow = 32,
    ShopHardCoins = 33,
};

// Overlay stacks the window on a new level above what is open; Single
// replaces the top window, which waits in the stack.
enum class WindowOpenModes : int { None = 0, Overlay = 1, Single = 2 };

// NonUserControlled: closed by code. AddedToQueue: closed because a Single
// window went over it; it stays in the stack and still counts as opened.
enum class WindowCloseModes : int {
    None = 0,
    CloseButton = 1,
    BackgroundTouch = 2,
    NonUserControlled = 3,
    AddedToQueue = 4,
};

// The backdrop shown behind a window.
enum class BackgroundTypes : int { None = 0, Default = 1, Overlay = 2, Rewards = 3, ShopPopUp = 4 };

enum class WaitingWindowTypes : int { Server = 0 };

// The shop's tabs (the type is spelled this way).
enum class ShopTapType : int {
    None = 0,
    Featured = 1,
    Survivor = 2,
    Equipment = 3,
    Materials = 4,
    HardCoins = 5,
    Inbox = 6,
};

inline constexpr std::pair<std::string_view, WindowTypes> kWindowTypesNames[] = {
    {"None", WindowTypes::None},
    {"SurvivalInventory", WindowTypes::SurvivalInventory},
    {"TwoInventories", WindowTypes::TwoInventories},
    {"Crafting", WindowTypes::Crafting},
    {"HardCoinConversionWindow", WindowTypes::HardCoinConversionWindow},
    {"Shop", WindowTypes::Shop},
    {"DualOption", WindowTypes::DualOption},
    {"CitySurvivorsManagement", WindowTypes::CitySurvivorsManagement},
    {"CitySurvivorConfig", WindowTypes::CitySurvivorConfig},
    {"EditText", WindowTypes::EditText},
    {"OptionsWindow", WindowTypes::OptionsWindow},
    {"CitySurvivorPresentation", WindowTypes::CitySurvivorPresentation},
    {"EditChestNameAndColor", WindowTypes::EditChestNameAndColor},
    {"CampaignInfo", WindowTypes::CampaignInfo},
    {"InfoWindow", WindowTypes::InfoWindow},
    {"SkillTree", WindowTypes::SkillTree},
    {"ConfigPlayer", WindowTypes::ConfigPlayer},
    {"TransactionConfirmationWindow", WindowTypes::TransactionConfirmationWindow},
    {"WaitingServerWindow", WindowTypes::WaitingServerWindow},
    {"RepairWindow", WindowTypes::RepairWindow},
    {"ShopContentInfo", WindowTypes::ShopContentInfo},
    {"RewardsWindow", WindowTypes::RewardsWindow},
    {"PartySystemWindow", WindowTypes::PartySystemWindow},
    {"FtueSelectControls", WindowTypes::FtueSelectControls},
    {"FtueDisplayControls", WindowTypes::FtueDisplayControls},
    {"FtueFinalWindow", WindowTypes::FtueFinalWindow},
    {"DeathWindow", WindowTypes::DeathWindow},
    {"DyingPopup", WindowTypes::DyingPopup},
    {"RecoverTravelEnergy", WindowTypes::RecoverTravelEnergy},
    {"QuestSystemWindow", WindowTypes::QuestSystemWindow},
    {"RateUsWindow", WindowTypes::RateUsWindow},
    {"ShopHardCoins", WindowTypes::ShopHardCoins},
};

inline constexpr std::pair<std::string_view, WindowOpenModes> kWindowOpenModesNames[] = {
    {"None", WindowOpenModes::None},
    {"Overlay", WindowOpenModes::Overlay},
    {"Single", WindowOpenModes::Single},
};

inline constexpr std::pair<std::string_view, WindowCloseModes> kWindowCloseModesNames[] = {
    {"None", WindowCloseModes::None},
    {"CloseButton", WindowCloseModes::CloseButton},
    {"BackgroundTouch", WindowCloseModes::BackgroundTouch},
    {"NonUserControlled", WindowCloseModes::NonUserControlled},
    {"AddedToQueue", WindowCloseModes::AddedToQueue},
};

inline constexpr std::pair<std::string_view, BackgroundTypes> kBackgroundTypesNames[] = {
    {"None", BackgroundTypes::None},           {"Default", BackgroundTypes::Default},
    {"Overlay", BackgroundTypes::Overlay},     {"Rewards", BackgroundTypes::Rewards},
    {"ShopPopUp", BackgroundTypes::ShopPopUp},
};

inline constexpr std::pair<std::string_view, ShopTapType> kShopTapTypeNames[] = {
    {"None", ShopTapType::None},           {"Featured", ShopTapType::Featured},
    {"Survivor", ShopTapType::Survivor},   {"Equipment", ShopTapType::Equipment},
    {"Materials", ShopTapType::Materials}, {"HardCoins", ShopTapType::HardCoins},
    {"Inbox", ShopTapType::Inbox},
};

// The value's name; "" for a value without one.
template <class E>
constexpr std::string_view EnumNameIn(std::span<const std::pair<std::string_view, E>> names,
                                      E value) {
    for (const auto& [name, v] : names) {
        if (v == value)
            return name;
    }
    return {};
}

constexpr std::string_view ToString(WindowTypes value) {
    return EnumNameIn<WindowTypes>(kWindowTypesNames, value);
}
constexpr std::string_view ToString(WindowOpenModes value) {
    return EnumNameIn<WindowOpenModes>(kWindowOpenModesNames, value);
}
constexpr std::string_view ToString(WindowCloseModes value) {
    return EnumNameIn<WindowCloseModes>(kWindowCloseModesNames, value);
}
constexpr std::string_view ToString(BackgroundTypes value) {
    return EnumNameIn<BackgroundTypes>(kBackgroundTypesNames, value);
}
constexpr std::string_view ToString(ShopTapType value) {
    return EnumNameIn<ShopTapType>(kShopTapTypeNames, value);
}

}  // namespace game
