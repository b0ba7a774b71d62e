// The vocabulary of payments: why the player pays, what kind of thing the
// payment buys, how a priced payment is settled and how far its validation
// got.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace game {

enum class TransactionReasons : int {
    None = 0,
    BuildingConstruction = 1,
    BuildingUpgrade = 2,
    ItemCraft = 3,
    LearnRecipe = 4,
    KeyLockRepair = 5,
    SkillPointsReset = 6,
    SkillPurchase = 7,
    Purchase = 8,
    TravelPointsPurchase = 9,
    SkipTime = 10,
    RepairAll = 11,
};

inline constexpr std::pair<std::string_view, TransactionReasons> kTransactionReasonsNames[] = {
    {"None", TransactionReasons::None},
    {"BuildingConstruction", TransactionReasons::BuildingConstruction},
    {"BuildingUpgrade", TransactionReasons::BuildingUpgrade},
    {"ItemCraft", TransactionReasons::ItemCraft},
    {"LearnRecipe", TransactionReasons::LearnRecipe},
    {"KeyLockRepair", TransactionReasons::KeyLockRepair},
    {"SkillPointsReset", TransactionReasons::SkillPointsReset},
    {"SkillPurchase", TransactionReasons::SkillPurchase},
    {"Purchase", TransactionReasons::Purchase},
    {"TravelPointsPurchase", TransactionReasons::TravelPointsPurchase},
    {"SkipTime", TransactionReasons::SkipTime},
    {"RepairAll", TransactionReasons::RepairAll},
};
constexpr std::span<const std::pair<std::string_view, TransactionReasons>> EnumNames(
    TransactionReasons) {
    return kTransactionReasonsNames;
}

enum class TransactionResultType : int {
    None = 0,
    Item = 1,
    ComposedReward = 2,
    RecipeLearned = 3,
    KeyLockRepaired = 4,
    RecoverSkillsPoints = 5,
    Skill = 6,
    TravelPoints = 7,
    RepairAll = 8,
};

inline constexpr std::pair<std::string_view, TransactionResultType> kTransactionResultTypeNames[] =
    {
        {"None", TransactionResultType::None},
        {"Item", TransactionResultType::Item},
        {"ComposedReward", TransactionResultType::ComposedReward},
        {"RecipeLearned", TransactionResultType::RecipeLearned},
        {"KeyLockRepaired", TransactionResultType::KeyLockRepaired},
        {"RecoverSkillsPoints", TransactionResultType::RecoverSkillsPoints},
        {"Skill", TransactionResultType::Skill},
        {"TravelPoints", TransactionResultType::TravelPoints},
        {"RepairAll", TransactionResultType::RepairAll},
};
constexpr std::span<const std::pair<std::string_view, TransactionResultType>> EnumNames(
    TransactionResultType) {
    return kTransactionResultTypeNames;
}

enum class ProcessTransactionModes : int {
    None = 0,
    // Every cost in items.
    CanPayAllCosts = 1,
    // What is in stock in items, the shortfall in hard coins.
    PayMissingCostsWithHardCoins = 2,
    // Hard coins for the transaction's time.
    PayToSkipTime = 3,
};

inline constexpr std::pair<std::string_view, ProcessTransactionModes>
    kProcessTransactionModesNames[] = {
        {"None", ProcessTransactionModes::None},
        {"CanPayAllCosts", ProcessTransactionModes::CanPayAllCosts},
        {"PayMissingCostsWithHardCoins", ProcessTransactionModes::PayMissingCostsWithHardCoins},
        {"PayToSkipTime", ProcessTransactionModes::PayToSkipTime},
};
constexpr std::span<const std::pair<std::string_view, ProcessTransactionModes>> EnumNames(
    ProcessTransactionModes) {
    return kProcessTransactionModesNames;
}

enum class TransactionValidationResponses : int {
    None = 0,
    UnknownError = 1,
    Timeout = 2,
    WaitingServerValidation = 3,
    Server = 4,
    Local = 5,
    WaitingSkipTimeServerValidation = 6,
    SkipTimeServer = 7,
    SkipTimeLocal = 8,
};

inline constexpr std::pair<std::string_view, TransactionValidationResponses>
    kTransactionValidationResponsesNames[] = {
        {"None", TransactionValidationResponses::None},
        {"UnknownError", TransactionValidationResponses::UnknownError},
        {"Timeout", TransactionValidationResponses::Timeout},
        {"WaitingServerValidation", TransactionValidationResponses::WaitingServerValidation},
        {"Server", TransactionValidationResponses::Server},
        {"Local", TransactionValidationResponses::Local},
        {"WaitingSkipTimeServerValidation",
         TransactionValidationResponses::WaitingSkipTimeServerValidation},
        {"SkipTimeServer", TransactionValidationResponses::SkipTimeServer},
        {"SkipTimeLocal", TransactionValidationResponses::SkipTimeLocal},
};
constexpr std::span<const std::pair<std::string_view, TransactionValidationResponses>> EnumNames(
    TransactionValidationResponses) {
    return kTransactionValidationResponsesNames;
}

// The member name of a value; its number for a value outside the enumeration.
template <class E>
requires requires(E e) {
    EnumNames(e);
}
std::string TransactionEnumName(E value) {
    for (const auto& [name, candidate] : EnumNames(value)) {
        if (candidate == value)
            return std::string(name);
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace game
