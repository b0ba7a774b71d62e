// Test doubles for the shop tests: the transaction fixture's player and
// inventories with an initialised shop, a save manager whose every write
// is recorded, and offers built in code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/definitions/ConsumableSO.h"
#include "items/shop/ShopContentDirectory.h"
#include "items/shop/ShopManager.h"
#include "items/transactions/TransactionsTestSupport.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "save/SaveGameManager.h"

namespace game::testing {

class TestWalkieSO : public WalkieSO {
public:
    explicit TestWalkieSO(ItemIds id) {
        m_id = id;
        m_slotType = InventorySlotType::All;
        m_maxStackPerSlot = 1;
    }
};

class ShopTest : public TransactionTest {
protected:
    // What a save wrote: the player's record and the stock at that moment.
    struct Saved {
        TransactionValidationState state;
        std::string uniqueId;
        int coins;
        int logs;
    };

    void SetUp() override {
        TransactionTest::SetUp();
        platform::PlayerPrefs::DeleteAll();
        player = SurvivorPlayer::MainLocalPlayer();
        saveManager = platform::GameObject::Create("Save")->AddComponent<SaveGameManager>();
        saveManager->SaveGameApplied().Subscribe(this, [this](bool, bool) {
            const InProgressShopTransactionData& record = player->ShopTransactionData();
            saves.push_back(
                {record.State(), record.ShopContentUniqueId(), Stock(coin), Stock(log)});
        });
        platform::GameObject* shopObject = platform::GameObject::Create("Shop");
        directory = shopObject->AddComponent<ShopContentDirectory>();
        shop = shopObject->AddComponent<ShopManager>();
    }
    void TearDown() override {
        platform::PlayerPrefs::DeleteAll();
        TransactionTest::TearDown();
    }

    // An offer priced in `costs` whose one fixed item is `quantity` of `item`.
    static ShopContentPtr Offer(std::vector<ItemAndQuantity> costs, const InventoryItemSO* item,
                                int quantity,
                                ShopContentType type = ShopContentType::SurvivalPack) {
        auto content = std::make_shared<ShopContent>();
        content->m_shopContentType = type;
        content->m_shopContentCategory = ShopContentCategory::Equipment;
        content->m_resourcesCost = std::move(costs);
        if (item != nullptr) {
            content->LootTableQuery()->m_useFixedItems = true;
            content->LootTableQuery()->FixedItems().push_back(std::make_unique<InventorySlot>(
                InventorySlotType::All, item, quantity, Rarity::R1, 1.0f, nullptr));
        }
        return content;
    }

    // Quantities of the Safe's filled slots, in slot order, by item.
    std::vector<std::pair<const InventoryItemSO*, int>> SafeContents() const {
        std::vector<std::pair<const InventoryItemSO*, int>> out;
        for (const auto& slot : safe.GetSlots()) {
            if (!slot->IsEmpty())
                out.emplace_back(slot->InventoryItem(), slot->Quantity());
        }
        return out;
    }

    SurvivorPlayer* player = nullptr;
    SaveGameManager* saveManager = nullptr;
    ShopContentDirectory* directory = nullptr;
    ShopManager* shop = nullptr;
    std::vector<Saved> saves;
};

}  // namespace game::testing
