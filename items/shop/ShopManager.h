// The shop's single manager: binds the player's Safe inventory (where
// purchases land, the shop's inbox) and Global inventory (hard coins), keeps
// the record of the purchase being processed, pays an offer through the
// resource transactions and, once it is paid, grants it and shows the
// rewards.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "items/shop/InProgressShopTransactionData.h"
#include "items/shop/ShopContent.h"
#include "items/shop/ShopContentDirectory.h"
#include "items/shop/ShopState.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "player/SurvivorPlayer.h"

namespace game {

class Inventory;
class ShopLayoutSO;
class ShopRewardInfo;
class ShopSlot;
class ShopSlotContent;
struct ShopUITemplate;
class ShopUITemplatesDirectory;

class ShopManager : public platform::Component {
public:
    // The context the rewards window is opened with after a purchase.
    static constexpr const char* REWARDS_CONTEXT = "SHOP_PROCESS_TRANSACTION_STATE";

    // The first manager created; a later one is not registered.
    static ShopManager* Instance() { return s_instance.Get(); }

    const ShopLayoutSO* CurrentShopLayoutSO() const { return m_currentShopLayoutSO; }
    void SetCurrentShopLayoutSO(const ShopLayoutSO* layout) { m_currentShopLayoutSO = layout; }
    game::ShopContentDirectory* ShopContentDirectory() const {
        return m_shopContentDirectory.Get();
    }
    void SetShopContentDirectory(game::ShopContentDirectory* directory) {
        m_shopContentDirectory = directory;
    }
    bool TransactionInProgress() const { return m_transactionInProgress; }
    Inventory* SafeInventory() const { return m_safeInventory; }
    Inventory* GlobalInventory() const { return m_globalInventory; }
    SurvivorPlayer* Player() const { return m_player.Get(); }
    bool Initialized() const { return m_initialized; }
    ShopState* CurrentState() const { return m_currentState; }
    ShopIdleState& IdleState() { return m_idleState; }
    ShopProcessTransactionState& ProcessTransactionState() { return m_processTransactionState; }
    // The player's record after Initialize; the manager's own empty one
    // before, or once that player is gone.
    InProgressShopTransactionData& CurrentTransactionData();
    void SetShowLogs(bool showLogs) { m_showLogs = showLogs; }

    // Binds the player's Safe and Global inventories and record, parses the
    // offers' dates and enters Idle. Once per run, after the save is loaded.
    void Initialize(SurvivorPlayer* player);
    // Starts a purchase: refused before Initialize, while a transaction is in
    // progress and for a content without a price; otherwise the record is
    // filled and saved at once, then the price is paid.
    void BuyProduct(const ShopContentPtr& content, const std::string& tabName,
                    const std::string& buttonName);

    void ChangeState(ShopState* nextState, InProgressShopTransactionData* transactionData);
    // The process-transaction state returns the shop to Idle, whatever the
    // outcome.
    void StateEnded(ShopState* state, bool success);

    // A new record for the content at server time now, copied into `data`,
    // which then references the content with state ToProcess.
    void GenerateTransactionDataWithContent(InProgressShopTransactionData& data,
                                            const ShopContentPtr& content,
                                            const std::string& tabName,
                                            const std::string& buttonName);
    // Pays the record's content with the shop's settlement (hard coins
    // allowed, server validation on).
    void ProcessResourcesPayment(InProgressShopTransactionData& data);
    // true: grants the record's content; false: the record fails and is
    // cleared, nothing is granted and nothing saved.
    void OnProcessPayment(bool success);
    void ToggleTransactionInProgress(bool inProgress) { m_transactionInProgress = inProgress; }

    // Adds a copy to the directory (logged as an error, but added, before
    // Initialize).
    void AddShopContent(const ShopContent& content);
    void InjectContent(const std::shared_ptr<ShopSlotContent>& slotContent);

    // The card templates; the manager's own object's directory when unset.
    game::ShopUITemplatesDirectory* ShopUITemplatesDirectory() const;
    void SetShopUITemplatesDirectory(game::ShopUITemplatesDirectory* directory);
    // The directory's template for that slot shape and content category;
    // null (logged) when there is none.
    const ShopUITemplate* GetSlotTemplate(ShopSlotType slotType,
                                          ShopContentCategory category) const;
    // Records which content a slot's card shows, replacing an earlier entry.
    void AddSlotActive(const std::string& slotUniqueId, const std::string& contentUniqueId);
    // Slot unique id to the unique id of the content its card showed.
    const std::map<std::string, std::string>& SlotsActive() const { return m_slotsActiveDict; }
    // Rebuilds, in the shop window, the card of every recorded slot whose
    // best content is no longer the one it showed; the record is kept.
    void RefreshUIIfNeeded();

    // Information log, only with logs on.
    void ShopDebug(const std::string& text) const;
    // Error log, always.
    void ShopDebugError(const std::string& text) const;

    // Saves the game at once and forced: before paying and after granting.
    static void SaveGameNow();

    // "m_currentShopLayoutSO" (layout key), "m_idleState" and
    // "m_processTransactionState" ({"m_id"}), "m_shopContentDirectory" (path
    // of the directory's object below the manager; the manager's own object
    // when absent), "m_showLogs"; all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

private:
    const ShopLayoutSO* m_currentShopLayoutSO = nullptr;
    ShopIdleState m_idleState;
    ShopProcessTransactionState m_processTransactionState;
    platform::Ref<game::ShopContentDirectory> m_shopContentDirectory;
    std::string m_shopContentDirectoryPath;
    bool m_showLogs = false;

    platform::Ref<SurvivorPlayer> m_player;
    Inventory* m_safeInventory = nullptr;
    Inventory* m_globalInventory = nullptr;
    bool m_initialized = false;
    bool m_transactionInProgress = false;
    ShopState* m_currentState = nullptr;
    InProgressShopTransactionData m_ownTransactionData;
    platform::Ref<game::ShopUITemplatesDirectory> m_shopUITemplatesDirectory;
    std::map<std::string, std::string> m_slotsActiveDict;

    static inline platform::Ref<ShopManager> s_instance;
};

}  // namespace game
