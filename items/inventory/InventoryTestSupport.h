// Test doubles for the inventory tests: an inventory item whose fields a test
// sets directly, and a fixture that registers an item database holding them.
#pragma once

#include <memory>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace game::testing {

class TestInventoryItemSO : public InventoryItemSO {
public:
    struct Fields {
        ItemIds id = ItemIds::None;
        int maxStack = 1;
        ItemCategories category = ItemCategories::Resources;
        InventorySlotType slotType = InventorySlotType::All;
    };
    explicit TestInventoryItemSO(const Fields& fields) {
        m_id = fields.id;
        m_maxStackPerSlot = fields.maxStack;
        m_category = fields.category;
        m_slotType = fields.slotType;
    }
};

class InventoryTest : public platform::testkit::EngineTest {
protected:
    void TearDown() override {
        InventoryItemSO::SetExtraStackSize(0);
        EngineTest::TearDown();
    }
    const TestInventoryItemSO* Make(TestInventoryItemSO::Fields fields) {
        m_owned.push_back(std::make_unique<TestInventoryItemSO>(fields));
        return m_owned.back().get();
    }
    // Registers a database with every item made so far.
    void StartDatabase() {
        std::vector<const GameItemSO*> items;
        for (const auto& item : m_owned)
            items.push_back(item.get());
        platform::GameObject* go = platform::GameObject::Create("Database");
        ItemDatabase* database = go->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();
    }

private:
    std::vector<std::unique_ptr<TestInventoryItemSO>> m_owned;
};

}  // namespace game::testing
