#include "items/transactions/Transaction.h"

#include <utility>

#include "items/definitions/ItemIds.h"
#include "platform/time/Clock.h"

namespace game {

namespace {

bool SameItem(const ItemAndQuantity& a, const ItemAndQuantity& b) {
    if (a.InventoryItem() == nullptr || b.InventoryItem() == nullptr)
        return a.InventoryItem() == b.InventoryItem();
    return a.InventoryItem()->Id() == b.InventoryItem()->Id();
}

}  // namespace

Transaction::Transaction(std::string id, std::vector<ItemAndQuantity> costs, float time,
                         std::string resultId, TransactionResultType resultType,
                         TransactionReasons reason, std::string context)
    : m_id(std::move(id)),
      m_costs(std::move(costs)),
      m_resultId(std::move(resultId)),
      m_resultType(resultType),
      m_time(time),
      m_reason(reason),
      m_context(std::move(context)) {
    for (const ItemAndQuantity& cost : m_costs) {
        if (cost.InventoryItem() != nullptr)
            s_hashBuilder += ItemIdsName(cost.InventoryItem()->Id());
        s_hashBuilder += std::to_string(cost.Quantity());
    }
    s_hashBuilder += m_resultId;
    m_hash = s_hashBuilder;
    s_hashBuilder.clear();
    m_generationUtcDate = platform::Clock::UtcNow().ToString();
}

void Transaction::AddNeededItem(const ItemAndQuantity& neededItemAndQuantity) {
    for (ItemAndQuantity& entry : m_neededItems) {
        if (SameItem(entry, neededItemAndQuantity)) {
            entry.SetQuantity(entry.Quantity() + neededItemAndQuantity.Quantity());
            return;
        }
    }
    m_neededItems.push_back(neededItemAndQuantity);
}

}  // namespace game
