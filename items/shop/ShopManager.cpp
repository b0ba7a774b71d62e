#include "items/shop/ShopManager.h"

#include <utility>
#include <vector>

#include "items/definitions/ConsumableSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/loot/LootTableSO.h"
#include "items/shop/ShopContentDirectory.h"
#include "items/shop/ShopLayout.h"
#include "items/shop/ShopRewardInfo.h"
#include "items/shop/ShopWindow.h"
#include "items/transactions/TransactionUtils.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(ShopManager);

// ---- States -----------------------------------------------------------------

void ShopState::Enter(ShopManager& owner, InProgressShopTransactionData* /*transactionData*/) {
    m_owner = &owner;
    owner.ShopDebug("Enter " + m_id);
}

void ShopState::End(bool success) {
    if (m_owner == nullptr)
        return;
    m_owner->ShopDebug("End " + m_id);
    m_owner->StateEnded(this, success);
}

void ShopState::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_id", m_id);
}

namespace {

void AddLootRewards(LootOptions& loot, std::vector<ShopReward>& rewards) {
    if (!loot.CanUseLootTable())
        return;
    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    const int level = player != nullptr ? player->Level() : 1;
    const int rolls = loot.GetRolls();
    std::unique_ptr<std::vector<Reward>> rolled =
        loot.LootTable()->GetRewards(rolls, level, loot.GetItemQuery(), true, true);
    if (rolled == nullptr)
        return;
    for (const Reward& reward : *rolled) {
        std::unique_ptr<InventorySlot> slot;
        if (reward.GetInventorySlot(slot))
            rewards.emplace_back(*slot, true);
    }
}

void AddRandomSetRewards(RandomItemSet& set, std::vector<ShopReward>& rewards) {
    if (set.m_rolls <= 0)
        return;
    WeightedRandomGenerator<RandomItemData> picker;
    picker.Initialize(std::span<RandomItemData>(set.m_itemsAndWeights), false);
    for (int i = 0; i < set.m_rolls; ++i) {
        RandomItemData* drawn = nullptr;
        if (picker.WeightedRandomElement(platform::Random::value(), drawn) && drawn != nullptr &&
            drawn->Slot() != nullptr)
            rewards.emplace_back(*drawn->Slot(), true);
    }
}

void CloseContentInfoWindow() {
    Window* info = WindowDirectory::GetWindowByEnum(WindowTypes::ShopContentInfo);
    if (info != nullptr && info->IsOpened())
        info->Close(WindowCloseModes::NonUserControlled);
}

}  // namespace

std::vector<ShopReward> ShopProcessTransactionState::CollectRewards(const ShopContent& content,
                                                                    const ShopManager& owner) {
    std::vector<ShopReward> rewards;
    LootOptions* loot = content.LootTableQuery();
    if (loot != nullptr && loot->CanUseFixedItems()) {
        for (const auto& slot : loot->FixedItems()) {
            if (slot == nullptr)
                continue;
            rewards.emplace_back(*slot, false);
            owner.ShopDebug("Added " +
                            (slot->InventoryItem() != nullptr ? slot->InventoryItem()->name()
                                                              : std::string("nothing")) +
                            " to safe Inventory");
        }
    }
    if (const WalkieSO* walkie = content.SurvivorFixed()) {
        const InventorySlot slot(InventorySlotType::All, walkie, 1, walkie->Rarity(), 1.0f,
                                 nullptr);
        rewards.emplace_back(slot, true);
        owner.ShopDebug("Added " + walkie->name() + " to safe Inventory");
    }
    if (loot != nullptr)
        AddLootRewards(*loot, rewards);
    if (RandomItemSet* set = content.RandomItemSet())
        AddRandomSetRewards(*set, rewards);

    return rewards;
}

void ShopProcessTransactionState::Enter(ShopManager& owner,
                                        InProgressShopTransactionData* transactionData) {
    ShopState::Enter(owner, transactionData);
    if (transactionData == nullptr || !transactionData->HasContent()) {
        owner.ShopDebugError("The transactionData is null");
        End(false);
        return;
    }
    m_transactionData = transactionData;
    // Held here so that the grant never outlives the content it reads.
    const ShopContentPtr content = transactionData->ShopContent();

    const std::vector<ShopReward> rewards = CollectRewards(*content, owner);
    auto rewardsInfo = std::make_shared<ShopRewardInfo>(content->ChestRewardType(),
                                                        content->ChestColor(), rewards);
    CloseContentInfoWindow();
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->SetIsPaymentUser(true);
    rewardsInfo->ApplyRewards("", "");
    for (const ItemAndQuantity& cost : content->ResourcesCost()) {
        if (cost.InventoryItem() != nullptr && cost.InventoryItem()->Id() == ItemIds::HardCoin)
            MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(cost.Quantity(), content.get(),
                                                                   "");
    }
    WindowDirectory::OpenRewardsWindow(ShopManager::REWARDS_CONTEXT, std::move(rewardsInfo));
    End(true);
}

void ShopProcessTransactionState::End(bool success) {
    ShopManager* owner = m_owner;
    ShopState::End(success);
    if (owner != nullptr)
        owner->CurrentTransactionData().ClearTransaction();
    if (m_transactionData != nullptr)
        m_transactionData->ClearTransaction();
    m_transactionData = nullptr;
    ShopManager::SaveGameNow();
}

// ---- Manager ----------------------------------------------------------------

InProgressShopTransactionData& ShopManager::CurrentTransactionData() {
    if (SurvivorPlayer* player = m_player.Get(); player != nullptr && m_initialized)
        return player->ShopTransactionData();
    return m_ownTransactionData;
}

void ShopManager::Initialize(SurvivorPlayer* player) {
    m_player = player;
    m_safeInventory = nullptr;
    m_globalInventory = nullptr;
    if (player != nullptr) {
        player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Safe, m_safeInventory);
        player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, m_globalInventory);
    }
    m_initialized = true;
    ShopDebug("Current Transaction Data " + CurrentTransactionData().ToString());
    if (game::ShopContentDirectory* directory = m_shopContentDirectory.Get())
        directory->RefreshShopItems();
    ChangeState(&m_idleState, nullptr);
}

void ShopManager::BuyProduct(const ShopContentPtr& content, const std::string& tabName,
                             const std::string& buttonName) {
    if (!m_initialized) {
        ShopDebugError("The Store is not ready yet");
        return;
    }
    if (m_transactionInProgress) {
        ShopDebug("There is a transaction in progress return Buy Product");
        return;
    }
    if (content == nullptr || !content->IsReady()) {
        ShopDebugError(
            "Error in trying to buy " +
            (content != nullptr ? ShopEnumName(content->ShopContentType()) : std::string("None")) +
            " Product in not Ready to Buy");
        return;
    }
    ShopDebug("Buy Product " + ShopEnumName(content->ShopContentType()));
    GenerateTransactionDataWithContent(CurrentTransactionData(), content, tabName, buttonName);
    SaveGameNow();
    ProcessResourcesPayment(CurrentTransactionData());
}

void ShopManager::ChangeState(ShopState* nextState,
                              InProgressShopTransactionData* transactionData) {
    if (m_currentState != nullptr && m_currentState == nextState)
        return;
    if (nextState == nullptr)
        return;
    if (m_currentState != nullptr)
        ShopDebug(std::string("Change State from ") + m_currentState->TypeName() + " to " +
                  nextState->TypeName() + ".");
    else
        ShopDebug(std::string("Change State to ") + nextState->TypeName() + ".");
    m_currentState = nextState;
    nextState->Enter(*this, transactionData);
}

void ShopManager::StateEnded(ShopState* state, bool /*success*/) {
    if (state == &m_processTransactionState)
        ChangeState(&m_idleState, nullptr);
}

void ShopManager::GenerateTransactionDataWithContent(InProgressShopTransactionData& data,
                                                     const ShopContentPtr& content,
                                                     const std::string& tabName,
                                                     const std::string& buttonName) {
    bool isOffer = false;
    const InProgressShopTransactionData generated(content->UniqueId(), content->ShopContentType(),
                                                  tabName, buttonName, ShopServerTime(),
                                                  content->GetProductId(isOffer));
    data.Override(generated);
    data.SetShopContent(content);
    data.SetState(TransactionValidationState::ToProcess);
}

void ShopManager::ProcessResourcesPayment(InProgressShopTransactionData& data) {
    const ShopContentPtr content = data.ShopContent();
    if (content == nullptr) {
        OnProcessPayment(false);
        return;
    }
    const TransactionDefinition definition(content->UniqueId(), TransactionReasons::Purchase,
                                           TransactionResultType::ComposedReward, "Purchase", true,
                                           0.0f, content->ResourcesCost());
    TransactionPtr transaction = TransactionUtils::GenerateTransaction(definition);
    const std::string tabName = data.OpenTabInShopWindow();
    const std::string buttonName = data.ButtonClickedName();
    const platform::Ref<ShopManager> self(this);
    // A payment may be answered later, from a window: it counts only when
    // the transaction really took its costs, and it grants the content it
    // paid for even if another purchase has taken the record meanwhile.
    auto completed = [self, transaction, content, tabName, buttonName](bool success) {
        ShopManager* manager = self.Get();
        if (manager == nullptr)
            return;
        const bool paid = success && transaction != nullptr && transaction->Paid();
        InProgressShopTransactionData& record = manager->CurrentTransactionData();
        if (paid && (record.ShopContent() != content ||
                     record.State() != TransactionValidationState::ToProcess))
            manager->GenerateTransactionDataWithContent(record, content, tabName, buttonName);
        manager->OnProcessPayment(paid);
    };
    TransactionUtils::ProcessTransactionAndShowError(transaction, false, true, "Purchase",
                                                     std::move(completed));
}

void ShopManager::OnProcessPayment(bool success) {
    InProgressShopTransactionData& record = CurrentTransactionData();
    if (success) {
        ChangeState(&m_processTransactionState, &record);
        return;
    }
    record.SetState(TransactionValidationState::Failed);
    record.ClearTransaction();
}

void ShopManager::AddShopContent(const ShopContent& content) {
    if (!m_initialized)
        ShopDebugError("Can't add new shop content because the store is not initialized");
    if (game::ShopContentDirectory* directory = m_shopContentDirectory.Get())
        directory->AddShopContent(content);
}

void ShopManager::InjectContent(const std::shared_ptr<ShopSlotContent>& slotContent) {
    if (m_currentShopLayoutSO != nullptr)
        m_currentShopLayoutSO->Layout().InjectContent(slotContent);
}

ShopUITemplatesDirectory* ShopManager::ShopUITemplatesDirectory() const {
    if (game::ShopUITemplatesDirectory* directory = m_shopUITemplatesDirectory.Get())
        return directory;
    return gameObject()->GetComponent<game::ShopUITemplatesDirectory>();
}

void ShopManager::SetShopUITemplatesDirectory(game::ShopUITemplatesDirectory* directory) {
    m_shopUITemplatesDirectory = directory;
}

const ShopUITemplate* ShopManager::GetSlotTemplate(ShopSlotType slotType,
                                                   ShopContentCategory category) const {
    const game::ShopUITemplatesDirectory* directory = ShopUITemplatesDirectory();
    if (directory == nullptr) {
        ShopDebugError("The shop has no ShopUI Templates Directory");
        return nullptr;
    }
    return directory->GetShopUITemplate(slotType, category);
}

void ShopManager::AddSlotActive(const std::string& slotUniqueId,
                                const std::string& contentUniqueId) {
    m_slotsActiveDict[slotUniqueId] = contentUniqueId;
}

void ShopManager::RefreshUIIfNeeded() {
    if (m_currentShopLayoutSO == nullptr)
        return;
    const game::ShopContentDirectory* directory = m_shopContentDirectory.Get();
    for (const auto& [slotId, contentId] : m_slotsActiveDict) {
        const ShopSlot* slot = m_currentShopLayoutSO->Layout().GetShopSlot(slotId);
        const ShopSlotContentPtr entry = slot != nullptr ? slot->GetCurrentContent() : nullptr;
        ShopContentPtr best;
        if (entry == nullptr || directory == nullptr ||
            !directory->GetShopContent(entry->ContentType(), best) || best->UniqueId() == contentId)
            continue;
        if (auto* window = WindowDirectory::GetWindowByType<ShopWindow>(WindowTypes::Shop))
            window->RefreshSlot(*slot);
    }
}

void ShopManager::ShopDebug(const std::string& text) const {
    if (m_showLogs)
        platform::Debug::Log("<color=#00AAFF>[SHOP MANAGER] " + text + " </color>");
}

void ShopManager::ShopDebugError(const std::string& text) const {
    platform::Debug::LogError("[ERROR] [SHOP MANAGER] " + text);
}

void ShopManager::SaveGameNow() {
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SaveGame(true, true, false, false);
}

void ShopManager::Deserialize(platform::JsonReader& reader) {
    std::string layoutKey;
    if (reader.Optional("m_currentShopLayoutSO", layoutKey) && !layoutKey.empty()) {
        m_currentShopLayoutSO =
            platform::AssetDatabase::Load<ShopLayoutSO>(layoutKey, &reader.Errors());
        if (m_currentShopLayoutSO == nullptr)
            reader.Error("m_currentShopLayoutSO", "'" + layoutKey + "' couldn't be loaded");
    }
    reader.Object(
        "m_idleState", [this](platform::JsonReader& state) { m_idleState.Deserialize(state); },
        false);
    reader.Object(
        "m_processTransactionState",
        [this](platform::JsonReader& state) { m_processTransactionState.Deserialize(state); },
        false);
    reader.Optional("m_shopContentDirectory", m_shopContentDirectoryPath);
    reader.Optional("m_showLogs", m_showLogs);
}

void ShopManager::Awake() {
    if (s_instance.Get() == nullptr)
        s_instance = this;
    if (m_shopContentDirectory.Get() == nullptr) {
        platform::Transform* holder = m_shopContentDirectoryPath.empty()
                                          ? transform()
                                          : transform()->Find(m_shopContentDirectoryPath);
        if (holder != nullptr)
            m_shopContentDirectory =
                holder->gameObject()->GetComponent<game::ShopContentDirectory>();
    }
}

void ShopManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
