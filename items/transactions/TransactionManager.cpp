#include "items/transactions/TransactionManager.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "items/definitions/ItemDefinitionReader.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "realtime/RTClock.h"

namespace game {

REGISTER_COMPONENT(TransactionManager);

namespace {

constexpr const char* REMOVE_FAILED_FORMAT =
    "[ERROR] Cost {0} couldn't be removed from inventory directory. But {1} is set as true. "
    "Something went really wrong";

// Rounds down in single precision and converts as the engine does: a value
// outside the 32-bit range (infinity, NaN) gives the smallest 32-bit integer.
int FloorToInt32(float value) {
    const float floored = std::floor(value);
    if (!(floored >= -2147483648.0f && floored < 2147483648.0f))
        return INT_MIN;
    return static_cast<int>(floored);
}

// A sum of prices kept inside the int range instead of wrapping around.
int ClampToInt(int64_t value) {
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool IsItem(const ItemAndQuantity& entry, const InventoryItemSO* item) {
    if (entry.InventoryItem() == nullptr || item == nullptr)
        return entry.InventoryItem() == item;
    return entry.InventoryItem()->Id() == item->Id();
}

// The stacks a settlement may take from, remembered before it pays, so that
// a payment it cannot complete gives every unit back to the slot it came
// from (the same stack object, so stack ids and durability survive).
class StockSnapshot {
public:
    StockSnapshot(const InventoryPool& pool, const Transaction& transaction,
                  const InventoryItemSO* hardCoinItem) {
        for (Inventory* inventory : pool.Inventories()) {
            if (inventory == nullptr || inventory->InventoryType() == InventoryTypes::Safe)
                continue;
            for (int index = 0; index < inventory->SlotCount(); ++index) {
                const InventorySlot* slot = inventory->GetSlot(index);
                if (slot->IsEmpty() ||
                    !IsPaidWith(slot->InventoryItem(), transaction, hardCoinItem))
                    continue;
                m_entries.push_back(
                    {inventory, index, slot->InventoryItemData(), slot->Quantity()});
            }
        }
    }

    void Restore() const {
        for (const Entry& entry : m_entries) {
            InventorySlot* slot = entry.inventory->GetSlot(entry.index);
            if (slot == nullptr)
                continue;
            if (slot->InventoryItemData() == entry.stack) {
                if (slot->Quantity() == entry.quantity)
                    continue;
                entry.stack->ItemAndQuantity().SetQuantity(entry.quantity);
                entry.inventory->CallInventoryChangeEvent(
                    InventoryChangedReasons::ItemQuantityChanged, slot);
                continue;
            }
            entry.stack->ItemAndQuantity().SetQuantity(entry.quantity);
            if (slot->IsEmpty()) {
                slot->SetInventoryItemData(entry.stack);
                slot->SetParentInventory(entry.inventory);
                entry.inventory->CallInventoryChangeEvent(InventoryChangedReasons::ItemAdded, slot);
            } else {
                // Something else took the emptied slot meanwhile: the units
                // go back wherever the inventory has room.
                entry.inventory->AddItems(entry.stack->ItemAndQuantity().InventoryItem()->Id(),
                                          entry.quantity);
            }
        }
    }

private:
    struct Entry {
        Inventory* inventory;
        int index;
        InventoryItemDataPtr stack;
        int quantity;
    };

    static bool IsPaidWith(const InventoryItemSO* item, const Transaction& transaction,
                           const InventoryItemSO* hardCoinItem) {
        if (hardCoinItem != nullptr && item->Id() == hardCoinItem->Id())
            return true;
        for (const ItemAndQuantity& cost : transaction.Costs()) {
            if (cost.InventoryItem() != nullptr && cost.InventoryItem()->Id() == item->Id())
                return true;
        }
        return false;
    }

    std::vector<Entry> m_entries;
};

// Per cost item: the units that must leave the pool when the shortfall is
// paid in hard coins (the asked units minus those priced as missing), and the
// stock before paying.
struct InStockShare {
    const InventoryItemSO* item;
    int64_t mustTake;
    int stockBefore;
};

std::vector<InStockShare> InStockShares(const InventoryPool& pool, const Transaction& transaction) {
    std::vector<InStockShare> shares;
    for (const ItemAndQuantity& cost : transaction.Costs()) {
        InStockShare* share = nullptr;
        for (InStockShare& existing : shares) {
            if (IsItem(cost, existing.item))
                share = &existing;
        }
        if (share == nullptr) {
            shares.push_back(
                {cost.InventoryItem(), 0, pool.GetQuantityOfItem(cost.InventoryItem())});
            share = &shares.back();
            for (const ItemAndQuantity& needed : transaction.NeededItems()) {
                if (IsItem(needed, cost.InventoryItem()))
                    share->mustTake -= needed.Quantity();
            }
        }
        share->mustTake += cost.Quantity();
    }
    return shares;
}

}  // namespace

TransactionManager* TransactionManager::Instance() {
    return s_instance.Get();
}

void TransactionManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_secondsToHardCoinRatio", m_secondsToHardCoinRatio);
    ReadDefinitionField(reader, "m_hardCoinItem", m_hardCoinItem, false);
    reader.Optional("m_allowHardCoinConversion", m_allowHardCoinConversion);
}

void TransactionManager::Awake() {
    if (s_instance.Get() == nullptr)
        s_instance = platform::Ref<TransactionManager>(this);
}

void TransactionManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance = platform::Ref<TransactionManager>();
}

std::string TransactionManager::NewTransactionId() {
    return platform::Guid::NewGuid().ToString();
}

int TransactionManager::ConvertTimeToHardCoins(float time) const {
    if (m_secondsToHardCoinRatio <= 0.0f)
        return 0;
    return FloorToInt32(time / m_secondsToHardCoinRatio);
}

TransactionPtr TransactionManager::GenerateTransaction(
    const TransactionDefinition& transactionDefinition, const InventoryPool& inventoryPool) const {
    auto transaction = std::make_shared<Transaction>(
        NewTransactionId(), transactionDefinition.m_costs, transactionDefinition.m_time,
        transactionDefinition.m_transactionResultId, transactionDefinition.m_resultType,
        transactionDefinition.m_reason, transactionDefinition.m_context);

    int64_t neededItemsHardCoins = 0;
    int shortCosts = 0;
    for (const ItemAndQuantity& cost : transactionDefinition.m_costs) {
        int newStock = 0;
        if (inventoryPool.CheckStock(cost, newStock))
            continue;
        const int missing = std::abs(newStock);
        transaction->AddNeededItem(ItemAndQuantity(cost.InventoryItem(), missing));
        const float unitPrice =
            cost.InventoryItem() != nullptr ? cost.InventoryItem()->HardCoinsCost() : 0.0f;
        neededItemsHardCoins += FloorToInt32(unitPrice * static_cast<float>(missing));
        ++shortCosts;
    }
    transaction->SetNeededItemsHardCoins(ClampToInt(neededItemsHardCoins));
    transaction->SetSkipTimeHardCoins(ConvertTimeToHardCoins(transactionDefinition.m_time));

    if (shortCosts > 0) {
        if (m_hardCoinItem == nullptr) {
            platform::Debug::LogError(
                "[ERROR] You need to assign the m_hardCoinItem to the manager " +
                gameObject()->name());
        }
        int64_t hardCoinsToPay = transaction->NeededItemsHardCoins();
        for (const ItemAndQuantity& cost : transactionDefinition.m_costs) {
            if (cost.InventoryItem() != nullptr && cost.InventoryItem()->Id() == ItemIds::HardCoin)
                hardCoinsToPay += cost.Quantity();
        }
        if (hardCoinsToPay < 1) {
            transaction->SetUserCanPayHardCoins(true);
            return transaction;
        }
        transaction->SetPayWithHardCoinsAllowed(transactionDefinition.m_payWithHardCoinsAllowed &&
                                                m_allowHardCoinConversion);
        transaction->SetUserCanPayHardCoins(inventoryPool.GetQuantityOfItem(m_hardCoinItem) >=
                                            hardCoinsToPay);
        return transaction;
    }

    transaction->SetUserCanPayCost(true);
    if (transaction->SkipTimeHardCoins() < 1) {
        transaction->SetUserCanPayHardCoins(true);
        return transaction;
    }
    transaction->SetPayWithHardCoinsAllowed(transactionDefinition.m_payWithHardCoinsAllowed);
    transaction->SetUserCanPayHardCoins(inventoryPool.GetQuantityOfItem(m_hardCoinItem) >=
                                        transaction->SkipTimeHardCoins());
    return transaction;
}

TransactionPtr TransactionManager::ProcessTransaction(InventoryPool& inventoryPool,
                                                      const TransactionPtr& transaction,
                                                      ProcessTransactionModes mode,
                                                      bool validateOnServer) {
    if (transaction == nullptr) {
        platform::Debug::LogError("[ERROR] Can't process a null transaction");
        return transaction;
    }
    if (transaction->Processed()) {
        platform::Debug::LogWarning(
            "[WARNING] Transaction is already processed. This call will be ignored.");
        return transaction;
    }
    if (mode == ProcessTransactionModes::None) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Invalid transaction mode: {0}", TransactionEnumName(mode)));
        return transaction;
    }

    transaction->SetProcessed(true);
    SettleAllOrNothing(inventoryPool, *transaction, mode);

    if (validateOnServer) {
        ValidateTransactionInServer(transaction, mode);
    } else {
        const RTClock* clock = RTClock::Instance();
        transaction->SetValidationDate(clock != nullptr ? clock->GetNowStringDate()
                                                        : platform::Clock::UtcNow().ToString());
        transaction->SetValidationResponse(mode == ProcessTransactionModes::PayToSkipTime
                                               ? TransactionValidationResponses::SkipTimeLocal
                                               : TransactionValidationResponses::Local);
    }
    return transaction;
}

void TransactionManager::SettleAllOrNothing(InventoryPool& inventoryPool, Transaction& transaction,
                                            ProcessTransactionModes mode) {
    const StockSnapshot snapshot(inventoryPool, transaction, m_hardCoinItem);
    bool paid = false;
    switch (mode) {
        case ProcessTransactionModes::PayToSkipTime:
            paid = RemoveHardCoins(inventoryPool, transaction, transaction.SkipTimeHardCoins());
            transaction.SetSkippTimePaid(paid);
            break;
        case ProcessTransactionModes::PayMissingCostsWithHardCoins: {
            if (!transaction.UserCanPayHardCoins()) {
                platform::Debug::LogWarning(
                    "[ERROR] Can't process a transaction with mode: PayMissingCostsWithHardCoins "
                    "when UserCanPayHardCoins is false. User doesn't have enough hard coins");
                break;
            }
            const std::vector<InStockShare> shares = InStockShares(inventoryPool, transaction);
            RemoveCosts(inventoryPool, transaction, false, transaction.Costs());
            // Stock may have shrunk since pricing: the hard coins only cover
            // the units priced as missing.
            bool itemsPaid = true;
            for (const InStockShare& share : shares) {
                const int taken = share.stockBefore - inventoryPool.GetQuantityOfItem(share.item);
                if (taken < share.mustTake)
                    itemsPaid = false;
            }
            // A shortfall priced below one hard coin cannot be bought.
            bool shortfallPaid = transaction.NeededItems().empty();
            if (itemsPaid && transaction.NeededItemsHardCoins() > 0) {
                shortfallPaid =
                    RemoveHardCoins(inventoryPool, transaction, transaction.NeededItemsHardCoins());
                transaction.SetHardCoinsUsedInPayment(shortfallPaid);
            }
            paid = itemsPaid && shortfallPaid;
            break;
        }
        case ProcessTransactionModes::CanPayAllCosts:
            if (!transaction.UserCanPayCost()) {
                platform::Debug::LogWarning(
                    "[ERROR] You are calling ProcessTransaction with mode: CanPayAllCosts but "
                    "UserCanPayCost is false. User doesn't have enough items to pay an this isn't "
                    "supported. You should try PayMissingCostsWithHardCoins");
                break;
            }
            paid = RemoveCosts(inventoryPool, transaction, true, transaction.Costs());
            break;
        default:
            break;
    }
    if (!paid) {
        snapshot.Restore();
        transaction.SetHardCoinsUsedInPayment(false);
    }
    transaction.SetPaid(paid);
}

bool TransactionManager::RemoveCosts(InventoryPool& inventoryPool, const Transaction& transaction,
                                     bool checkErrors, std::span<const ItemAndQuantity> itemCosts) {
    bool allRemoved = true;
    for (const ItemAndQuantity& cost : itemCosts) {
        if (inventoryPool.RemoveItemsFromStock(cost, {}))
            continue;
        allRemoved = false;
        if (checkErrors && transaction.UserCanPayCost()) {
            platform::Debug::LogError(
                platform::Format(REMOVE_FAILED_FORMAT, cost.ToString(), "UserCanPayCost"));
        }
    }
    return allRemoved;
}

bool TransactionManager::RemoveHardCoins(InventoryPool& inventoryPool,
                                         const Transaction& transaction, int hardCoins) {
    const ItemAndQuantity cost(m_hardCoinItem, hardCoins);
    if (m_hardCoinItem == nullptr && hardCoins > 0) {
        platform::Debug::LogError("[ERROR] You need to assign the m_hardCoinItem to the manager " +
                                  gameObject()->name());
        return false;
    }
    if (inventoryPool.RemoveItemsFromStock(cost, {}))
        return true;
    if (transaction.UserCanPayHardCoins()) {
        platform::Debug::LogError(
            platform::Format(REMOVE_FAILED_FORMAT, cost.ToString(), "UserCanPayHardCoins"));
    }
    return false;
}

void TransactionManager::ValidateTransactionInServer(const TransactionPtr& transaction,
                                                     ProcessTransactionModes mode) {
    const TransactionValidationResponses response = transaction->ValidationResponse();
    if (response == TransactionValidationResponses::WaitingServerValidation ||
        response == TransactionValidationResponses::WaitingSkipTimeServerValidation) {
        platform::Debug::LogError(
            platform::Format("[ERROR] The transaction can't be validated twice. Now is in: {0}",
                             TransactionEnumName(response)));
        return;
    }
    transaction->SetValidationRetries(transaction->ValidationRetries() + 1);
    transaction->SetValidationResponse(
        mode == ProcessTransactionModes::PayToSkipTime
            ? TransactionValidationResponses::WaitingSkipTimeServerValidation
            : TransactionValidationResponses::WaitingServerValidation);
    m_transactionsToValidate.push_back(transaction);
}

}  // namespace game
