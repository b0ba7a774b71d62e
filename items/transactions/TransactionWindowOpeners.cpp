#include "items/transactions/TransactionWindowOpeners.h"

#include <utility>

#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"

namespace game {

REGISTER_RUN_STATE_RESET(TransactionWindowOpeners::Reset);

void TransactionWindowOpeners::SetHardCoinConversionOpener(ConversionOpener opener) {
    s_conversionOpener = std::move(opener);
}

void TransactionWindowOpeners::SetConfirmationOpener(ConfirmationOpener opener) {
    s_confirmationOpener = std::move(opener);
}

void TransactionWindowOpeners::SetShopOpener(ShopOpener opener) {
    s_shopOpener = std::move(opener);
}

void TransactionWindowOpeners::SetShopHardCoinsTabSelector(ShopTabSelector selector) {
    s_shopTabSelector = std::move(selector);
}

void TransactionWindowOpeners::Reset() {
    s_conversionOpener = nullptr;
    s_confirmationOpener = nullptr;
    s_shopOpener = nullptr;
    s_shopTabSelector = nullptr;
}

bool TransactionWindowOpeners::OpenHardCoinConversion(const TransactionPtr& transaction,
                                                      InventoryPool& inventoryPool, Answer answer) {
    if (s_conversionOpener && s_conversionOpener(transaction, inventoryPool, std::move(answer)))
        return true;
    platform::Debug::LogWarning(platform::Format(
        "[WARNING] The hard-coin conversion window couldn't be opened for transaction {0}. It "
        "counts as declined",
        transaction->Id()));
    return false;
}

bool TransactionWindowOpeners::OpenConfirmation(const TransactionPtr& transaction,
                                                InventoryPool& inventoryPool,
                                                const std::string& titleKey, Answer answer) {
    if (s_confirmationOpener &&
        s_confirmationOpener(transaction, inventoryPool, titleKey, std::move(answer)))
        return true;
    platform::Debug::LogWarning(platform::Format(
        "[WARNING] The transaction confirmation window couldn't be opened for transaction {0}. "
        "It counts as declined",
        transaction->Id()));
    return false;
}

bool TransactionWindowOpeners::OpenShopOnHardCoins(const std::string& context) {
    if (s_shopOpener && s_shopOpener(context))
        return true;
    platform::Debug::LogWarning(platform::Format(
        "[WARNING] The shop couldn't be opened on its HardCoins tab. Context: {0}", context));
    return false;
}

bool TransactionWindowOpeners::SelectShopHardCoinsTab() {
    if (s_shopTabSelector && s_shopTabSelector())
        return true;
    platform::Debug::LogWarning("[WARNING] The shop's HardCoins tab couldn't be selected");
    return false;
}

}  // namespace game
