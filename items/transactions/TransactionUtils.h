// The payment flows of the game's screens: price against the main player's
// pool, ask the player or send them to the shop, settle, report the outcome.
#pragma once

#include <functional>
#include <string>

#include "items/transactions/Transaction.h"
#include "items/transactions/TransactionDefinition.h"

namespace game {

class TransactionUtils {
public:
    // The shop context of a player sent to buy hard coins by a payment.
    static constexpr const char* SHOP_CONTEXT = "Transaction General Crafting";

    // Called with true only when everything was paid; false when the payment
    // was refused or declined, and then nothing was taken.
    using TransactionCompleted = std::function<void(bool success)>;

    TransactionUtils() = delete;

    // Prices against the main player's pool; null without one (logged).
    static TransactionPtr GenerateTransaction(const TransactionDefinition& transactionDefinition);

    // The usual settlement of crafting, skills, recipes and travel points.
    // `conversionToHardCoins`: the player already agreed to pay the shortfall
    // in hard coins. Opens the shop and does not call back when hard coins
    // are short; does not call back when the player declines the conversion.
    static void ProcessTransactionAndOpenShop(const TransactionPtr& transaction,
                                              bool conversionToHardCoins, bool validateOnServer,
                                              TransactionCompleted transactionCompleted);
    // The shop's settlement, while the shop window is open: hard coins short
    // switch it to its HardCoins tab; a payment in hard coins needs no
    // conversion window. `title` is not used.
    static void ProcessTransactionAndShowError(const TransactionPtr& transaction,
                                               bool conversionToHardCoins, bool validateOnServer,
                                               const std::string& title,
                                               TransactionCompleted transactionCompleted);
    // Asks for confirmation first (title: a localization key); on acceptance
    // continues as ProcessTransactionAndOpenShop, otherwise calls back false.
    static void ProcessTransactionWithConfirmationWindow(const TransactionPtr& transaction,
                                                         bool conversionToHardCoins,
                                                         bool validateOnServer,
                                                         const std::string& title,
                                                         TransactionCompleted transactionCompleted);

private:
    enum class Flow { OpenShop, ShowError };
    static void Process(Flow flow, const TransactionPtr& transaction, bool conversionToHardCoins,
                        bool validateOnServer, TransactionCompleted transactionCompleted);
};

}  // namespace game
