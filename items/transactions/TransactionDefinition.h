// What a caller wants to pay for, before it is priced: the item costs, the
// time that hard coins may buy off, why, what it buys and whether a shortfall
// may be paid in hard coins.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "items/transactions/TransactionTypes.h"

namespace game {

struct TransactionDefinition {
    TransactionDefinition() = default;
    TransactionDefinition(std::string transactionResultId, TransactionReasons reason,
                          TransactionResultType resultType, std::string context,
                          bool payWithHardCoinsAllowed, float time,
                          std::vector<ItemAndQuantity> costs)
        : m_transactionResultId(std::move(transactionResultId)),
          m_context(std::move(context)),
          m_payWithHardCoinsAllowed(payWithHardCoinsAllowed),
          m_time(time),
          m_costs(std::move(costs)),
          m_reason(reason),
          m_resultType(resultType) {}

    // What is bought, as the caller names it (the ItemIds name for items).
    std::string m_transactionResultId;
    // Free text for logs and analytics ("Crafting", "Purchase"...).
    std::string m_context;
    bool m_payWithHardCoinsAllowed = false;
    // Seconds that PayToSkipTime buys off; 0 for instant purchases.
    float m_time = 0.0f;
    std::vector<ItemAndQuantity> m_costs;
    TransactionReasons m_reason = TransactionReasons::None;
    TransactionResultType m_resultType = TransactionResultType::None;
};

}  // namespace game
