// Prices what the player pays for against an inventory pool and settles it in
// items, in items plus hard coins, or in hard coins for time; all or nothing.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "items/transactions/Transaction.h"
#include "items/transactions/TransactionDefinition.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class InventoryPool;

class TransactionManager : public platform::Component {
public:
    // The first manager created; a later one does not replace it. Null
    // before one exists and after the registered one is destroyed.
    static TransactionManager* Instance();

    // Prices the definition from the pool's stock at this moment.
    TransactionPtr GenerateTransaction(const TransactionDefinition& transactionDefinition,
                                       const InventoryPool& inventoryPool) const;
    // Whole hard coins for that many seconds, rounded down; 0 when the ratio
    // is 0 or less.
    int ConvertTimeToHardCoins(float time) const;

    // Settles the transaction once, in that mode, and validates it (queued
    // for the server or stamped locally). Paid() tells whether everything
    // the mode asks for was taken; when it is false nothing was kept.
    // Returns the same transaction.
    TransactionPtr ProcessTransaction(InventoryPool& inventoryPool,
                                      const TransactionPtr& transaction,
                                      ProcessTransactionModes mode, bool validateOnServer);
    // Pays every cost (all of them, even after a failure); true when every
    // cost was taken in full. What was taken stays taken.
    bool RemoveCosts(InventoryPool& inventoryPool, const Transaction& transaction, bool checkErrors,
                     std::span<const ItemAndQuantity> itemCosts);
    // Pays that many hard coins; what was taken stays taken.
    bool RemoveHardCoins(InventoryPool& inventoryPool, const Transaction& transaction,
                         int hardCoins);
    // Queues the transaction for the server unless it already waits there.
    void ValidateTransactionInServer(const TransactionPtr& transaction,
                                     ProcessTransactionModes mode);

    // A fresh GUID text.
    static std::string NewTransactionId();

    bool AllowHardCoinConversion() const { return m_allowHardCoinConversion; }
    // Set by the active game configuration when it is applied.
    void ToggleAllowHardCoinConversion(bool toggle) { m_allowHardCoinConversion = toggle; }
    float SecondsToHardCoinRatio() const { return m_secondsToHardCoinRatio; }
    void SetSecondsToHardCoinRatio(float ratio) { m_secondsToHardCoinRatio = ratio; }
    const InventoryItemSO* HardCoinItem() const { return m_hardCoinItem; }
    void SetHardCoinItem(const InventoryItemSO* item) { m_hardCoinItem = item; }
    // Handed to server validation; nothing sends or drains them yet.
    const std::vector<TransactionPtr>& TransactionsToValidate() const {
        return m_transactionsToValidate;
    }

    // "m_secondsToHardCoinRatio" (float), "m_hardCoinItem" (definition key),
    // "m_allowHardCoinConversion" (bool); all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void SettleAllOrNothing(InventoryPool& inventoryPool, Transaction& transaction,
                            ProcessTransactionModes mode);

    float m_secondsToHardCoinRatio = 60.0f;
    const InventoryItemSO* m_hardCoinItem = nullptr;
    bool m_allowHardCoinConversion = false;
    std::vector<TransactionPtr> m_transactionsToValidate;

    static inline platform::Ref<TransactionManager> s_instance;
};

}  // namespace game
