/*
 * Fills, copies, clears, prints and saves the record of one purchase. The saved form is purely
 * positional, without names or lengths of fields to skip by, so Serialize and Deserialize must
 * change together. The reference to the offer itself is left alone by all of these steps.
 */
#include "items/shop/InProgressShopTransactionData.h"

#include "items/shop/ShopManager.h"

namespace game {

REGISTER_SERIALIZABLE(InProgressShopTransactionData);

InProgressShopTransactionData::InProgressShopTransactionData(
    std::string shopContentUniqueId, game::ShopContentType shopContentType,
    std::string openTabInShopWindow, std::string buttonClickedName,
    const platform::DateTime& transactionDate, std::string productId)
    : m_shopContentUniqueId(std::move(shopContentUniqueId)),
      m_shopContentType(shopContentType),
      m_openTabInShopWindow(std::move(openTabInShopWindow)),
      m_buttonClickedName(std::move(buttonClickedName)),
      m_transactionDate(transactionDate),
      m_productId(std::move(productId)) {}

// The target keeps its own content reference, so HasContent answers as before even when the copied
// ids name another offer.
void InProgressShopTransactionData::Override(const InProgressShopTransactionData& other) {
    m_shopContentUniqueId = other.m_shopContentUniqueId;
    m_shopContentType = other.m_shopContentType;
    m_openTabInShopWindow = other.m_openTabInShopWindow;
    m_buttonClickedName = other.m_buttonClickedName;
    m_productId = other.m_productId;
    m_transactionDate = other.m_transactionDate;
    m_state = other.m_state;
}

// HasContent can still be true afterwards; dropping the content takes a separate SetShopContent
// with null.
void InProgressShopTransactionData::ClearTransaction() {
    m_shopContentUniqueId.clear();
    m_openTabInShopWindow.clear();
    m_buttonClickedName.clear();
    m_productId.clear();
    m_shopContentType = game::ShopContentType::None;
    m_state = TransactionValidationState::None;
    m_transactionDate = platform::DateTime::MinValue();
}

std::string InProgressShopTransactionData::ToString() const {
    return "Shop Content Unique Id : " + m_shopContentUniqueId +
           "Shop Content Id : " + ShopEnumName(m_shopContentType) +
           "\nOpen Tab Name : " + m_openTabInShopWindow +
           " \nButton Clicked Name : " + m_buttonClickedName + " \nProduct Id: " + m_productId +
           " \nDate : " + m_transactionDate.ToString() + "\nState : " + ShopEnumName(m_state) +
           "\n";
}

void InProgressShopTransactionData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(std::string_view(m_shopContentUniqueId));
    // Both enums are stored as 32-bit numbers, which makes their values part of the save format:
    // renumbering an enumerator would change what existing saves mean.
    writer.Write(static_cast<int32_t>(m_shopContentType));
    writer.Write(static_cast<int32_t>(m_state));
    writer.Write(std::string_view(m_openTabInShopWindow));
    writer.Write(std::string_view(m_buttonClickedName));
    writer.Write(std::string_view(m_productId));
    writer.Write(static_cast<int64_t>(m_transactionDate.Ticks()));
    // The debug line comes after the last write and adds nothing to the stream, so saving gives
    // the same bytes with or without a shop manager.
    if (ShopManager* manager = ShopManager::Instance())
        manager->ShopDebug("Serialize :" + ToString());
}

// The type and state are read before the tab and button, following the write order and not the
// order in which the members are declared.
void InProgressShopTransactionData::Deserialize(platform::BinaryReader& reader,
                                                int /*saveGameVersion*/,
                                                int /*applicationSaveGameVersion*/) {
    m_shopContentUniqueId = reader.ReadString();
    m_shopContentType = static_cast<game::ShopContentType>(reader.ReadInt32());
    m_state = static_cast<TransactionValidationState>(reader.ReadInt32());
    m_openTabInShopWindow = reader.ReadString();
    m_buttonClickedName = reader.ReadString();
    m_productId = reader.ReadString();
    // The stream holds ticks without a kind, so the date is marked as UTC here.
    m_transactionDate = platform::DateTime(reader.ReadInt64(), platform::DateTimeKind::Utc);
}

}  // namespace game
