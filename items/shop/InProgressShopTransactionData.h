// The record of the shop purchase being processed: which offer, from which
// tab and button, when, under which product id and how far it got. One lives
// in each player record and is saved with it, so a purchase is on disk before
// anything is paid.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "items/shop/ShopTypes.h"
#include "platform/time/DateTime.h"
#include "save/ISerialize.h"

namespace game {

class ShopContent;

enum class TransactionValidationState : int32_t {
    None = 0,
    ToProcess = 1,
    InProgress = 2,
    Failed = 3,
    Complete = 4,
};

inline constexpr std::pair<std::string_view, TransactionValidationState>
    kTransactionValidationStateNames[] = {
        {"None", TransactionValidationState::None},
        {"ToProcess", TransactionValidationState::ToProcess},
        {"InProgress", TransactionValidationState::InProgress},
        {"Failed", TransactionValidationState::Failed},
        {"Complete", TransactionValidationState::Complete},
};
constexpr std::span<const std::pair<std::string_view, TransactionValidationState>> EnumNames(
    TransactionValidationState) {
    return kTransactionValidationStateNames;
}

class InProgressShopTransactionData : public ISerialize {
public:
    // Empty texts, type None, state None, the earliest date.
    InProgressShopTransactionData() = default;
    // State None.
    InProgressShopTransactionData(std::string shopContentUniqueId,
                                  game::ShopContentType shopContentType,
                                  std::string openTabInShopWindow, std::string buttonClickedName,
                                  const platform::DateTime& transactionDate, std::string productId);

    const std::string& ShopContentUniqueId() const { return m_shopContentUniqueId; }
    game::ShopContentType ShopContentType() const { return m_shopContentType; }
    void SetShopContentType(game::ShopContentType type) { m_shopContentType = type; }
    const std::string& OpenTabInShopWindow() const { return m_openTabInShopWindow; }
    void SetOpenTabInShopWindow(std::string tab) { m_openTabInShopWindow = std::move(tab); }
    const std::string& ButtonClickedName() const { return m_buttonClickedName; }
    void SetButtonClickedName(std::string name) { m_buttonClickedName = std::move(name); }
    const platform::DateTime& TransactionDate() const { return m_transactionDate; }
    void SetTransactionDate(const platform::DateTime& date) { m_transactionDate = date; }
    const std::string& ProductId() const { return m_productId; }
    TransactionValidationState State() const { return m_state; }
    void SetState(TransactionValidationState state) { m_state = state; }
    // Not saved.
    const std::shared_ptr<game::ShopContent>& ShopContent() const { return m_shopContent; }
    void SetShopContent(std::shared_ptr<game::ShopContent> content) {
        m_shopContent = std::move(content);
    }

    // Copies everything but the content reference.
    void Override(const InProgressShopTransactionData& other);
    // Back to the empty record; the content reference stays.
    void ClearTransaction();
    bool HasContent() const { return m_shopContent != nullptr; }

    // "Shop Content Unique Id : <id>Shop Content Id : <type>\nOpen Tab Name :
    // <tab> \nButton Clicked Name : <button> \nProduct Id: <product>
    // \nDate : <date>\nState : <state>\n".
    std::string ToString() const;

    // Unique id, type, state, tab, button, product id, then the date as UTC
    // ticks.
    void Serialize(platform::BinaryWriter& writer) const override;
    // Reads them in the same order; the versions are not consulted.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    std::string m_shopContentUniqueId;
    game::ShopContentType m_shopContentType = game::ShopContentType::None;
    std::string m_openTabInShopWindow;
    std::string m_buttonClickedName;
    platform::DateTime m_transactionDate;
    std::string m_productId;
    TransactionValidationState m_state = TransactionValidationState::None;
    std::shared_ptr<game::ShopContent> m_shopContent;
};

}  // namespace game
