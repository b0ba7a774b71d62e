// One priced payment: a snapshot, taken from the stock at pricing time, of
// what is missing and what the shortfall and the time cost in hard coins,
// plus how its settlement and validation went. Settled at most once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "items/transactions/TransactionTypes.h"

namespace game {

class Transaction {
public:
    // Empty needed items; the hash and the generation date are taken now.
    Transaction(std::string id, std::vector<ItemAndQuantity> costs, float time,
                std::string resultId, TransactionResultType resultType, TransactionReasons reason,
                std::string context);

    // Adds to the entry of the same item, or appends a new entry.
    void AddNeededItem(const ItemAndQuantity& neededItemAndQuantity);
    // A time to buy off that has not been paid yet.
    bool CanSkipTime() const { return m_time > 0.0f && !m_skippTimePaid; }

    const std::vector<ItemAndQuantity>& Costs() const { return m_costs; }
    const std::string& Id() const { return m_id; }
    const std::string& ResultId() const { return m_resultId; }
    TransactionResultType ResultType() const { return m_resultType; }
    void SetResultType(TransactionResultType type) { m_resultType = type; }
    float Time() const { return m_time; }
    TransactionReasons Reason() const { return m_reason; }
    const std::string& Context() const { return m_context; }
    // Every cost's ItemIds name and quantity, then the result id: "Wood1Log2Rope1Tarp".
    const std::string& Hash() const { return m_hash; }
    // The device's UTC time of creation, invariant default text.
    const std::string& GenerationUtcDate() const { return m_generationUtcDate; }
    // One entry per item id.
    const std::vector<ItemAndQuantity>& NeededItems() const { return m_neededItems; }

    int NeededItemsHardCoins() const { return m_neededItemsHardCoins; }
    void SetNeededItemsHardCoins(int value) { m_neededItemsHardCoins = value; }
    int SkipTimeHardCoins() const { return m_skipTimeHardCoins; }
    void SetSkipTimeHardCoins(int value) { m_skipTimeHardCoins = value; }
    // Every cost is in stock.
    bool UserCanPayCost() const { return m_userCanPayCost; }
    void SetUserCanPayCost(bool value) { m_userCanPayCost = value; }
    // With a shortfall: the stock covers paying it in hard coins; without
    // one: the stock covers the skip price.
    bool UserCanPayHardCoins() const { return m_userCanPayHardCoins; }
    void SetUserCanPayHardCoins(bool value) { m_userCanPayHardCoins = value; }
    bool PayWithHardCoinsAllowed() const { return m_payWithHardCoinsAllowed; }
    void SetPayWithHardCoinsAllowed(bool value) { m_payWithHardCoinsAllowed = value; }

    bool Processed() const { return m_processed; }
    void SetProcessed(bool value) { m_processed = value; }
    // Everything the settlement asked for was taken; otherwise nothing was kept.
    bool Paid() const { return m_paid; }
    void SetPaid(bool value) { m_paid = value; }
    bool HardCoinsUsedInPayment() const { return m_hardCoinsUsedInPayment; }
    void SetHardCoinsUsedInPayment(bool value) { m_hardCoinsUsedInPayment = value; }
    bool SkippTimePaid() const { return m_skippTimePaid; }
    void SetSkippTimePaid(bool value) { m_skippTimePaid = value; }

    TransactionValidationResponses ValidationResponse() const { return m_validationResponse; }
    void SetValidationResponse(TransactionValidationResponses value) {
        m_validationResponse = value;
    }
    const std::string& ValidationDate() const { return m_validationDate; }
    void SetValidationDate(std::string value) { m_validationDate = std::move(value); }
    int ValidationRetries() const { return m_validationRetries; }
    void SetValidationRetries(int value) { m_validationRetries = value; }

private:
    std::string m_id;
    // A copy of the definition's costs: a priced snapshot must not change
    // when the caller edits its definition afterwards.
    std::vector<ItemAndQuantity> m_costs;
    std::string m_resultId;
    TransactionResultType m_resultType = TransactionResultType::None;
    float m_time = 0.0f;
    TransactionReasons m_reason = TransactionReasons::None;
    std::string m_context;
    std::string m_hash;
    std::string m_generationUtcDate;
    std::vector<ItemAndQuantity> m_neededItems;
    int m_neededItemsHardCoins = 0;
    int m_skipTimeHardCoins = 0;
    bool m_userCanPayCost = false;
    bool m_userCanPayHardCoins = false;
    bool m_payWithHardCoinsAllowed = false;
    bool m_processed = false;
    bool m_paid = false;
    bool m_hardCoinsUsedInPayment = false;
    bool m_skippTimePaid = false;
    TransactionValidationResponses m_validationResponse = TransactionValidationResponses::None;
    std::string m_validationDate;
    int m_validationRetries = 0;

    // Shared by every hash; emptied after each.
    static inline std::string s_hashBuilder;
};

// Held by the caller, the open windows and the validation queue alike.
using TransactionPtr = std::shared_ptr<Transaction>;

}  // namespace game
