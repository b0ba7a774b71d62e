// Where the payment flows reach the screens that ask the player (hard-coin
// conversion, confirmation) or sell hard coins (the shop's HardCoins tab).
#pragma once

#include <functional>
#include <string>

#include "items/transactions/Transaction.h"

namespace game {

class InventoryPool;

class TransactionWindowOpeners {
public:
    // The player's answer for the transaction the window was opened with.
    // A window calls it at most once per opening: true when accepted, false
    // when closed by the player.
    using Answer = std::function<void(const TransactionPtr& transaction, bool accepted)>;
    // Open the window in overlay mode on the transaction and the pool and
    // keep `answer` as its callback. False when no window opened; `answer`
    // must then never be called.
    using ConversionOpener =
        std::function<bool(const TransactionPtr&, InventoryPool&, Answer answer)>;
    using ConfirmationOpener = std::function<bool(const TransactionPtr&, InventoryPool&,
                                                  const std::string& titleKey, Answer answer)>;
    // Opens the shop on its HardCoins tab with that context text.
    using ShopOpener = std::function<bool(const std::string& context)>;
    // Switches the shop window, open at that moment, to its HardCoins tab.
    using ShopTabSelector = std::function<bool()>;

    TransactionWindowOpeners() = delete;

    // Registered by the window side once its window directory exists; a
    // later call replaces the opener, an empty function removes it.
    static void SetHardCoinConversionOpener(ConversionOpener opener);
    static void SetConfirmationOpener(ConfirmationOpener opener);
    static void SetShopOpener(ShopOpener opener);
    static void SetShopHardCoinsTabSelector(ShopTabSelector selector);
    // Forgets every opener; Engine::Reset runs it for each new run.
    static void Reset();

    // What the payment flows call. Without an opener, or when it opens no
    // window, they log and return false: the conversion and confirmation are
    // then declined and `answer` is never called.
    static bool OpenHardCoinConversion(const TransactionPtr& transaction,
                                       InventoryPool& inventoryPool, Answer answer);
    static bool OpenConfirmation(const TransactionPtr& transaction, InventoryPool& inventoryPool,
                                 const std::string& titleKey, Answer answer);
    static bool OpenShopOnHardCoins(const std::string& context);
    static bool SelectShopHardCoinsTab();

private:
    static inline ConversionOpener s_conversionOpener;
    static inline ConfirmationOpener s_confirmationOpener;
    static inline ShopOpener s_shopOpener;
    static inline ShopTabSelector s_shopTabSelector;
};

}  // namespace game
