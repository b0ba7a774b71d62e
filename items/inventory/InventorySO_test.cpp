/*
 * Loads inventory templates from JSON files written by the tests, through the asset database as a
 * whole. One test follows a valid template into its slots and stacks, the other feeds in one bad
 * field at a time and expects a failed load whose error text names that field.
 */
#include "items/inventory/InventorySO.h"

#include <gtest/gtest.h>

#include "items/definitions/ItemsTestSupport.h"
#include "platform/codec/ContentError.h"

using namespace game;
using game::testing::DefinitionsTest;

namespace {

class InventorySOTest : public DefinitionsTest {
protected:
    void SetUp() override {
        DefinitionsTest::SetUp();
        // The templates refer to this item by the key "items/Rope", so it has to exist before they
        // are loaded.
        WriteItem("Rope", R"({"type": "InventoryItemSO", "m_id": "Rope",
            "m_category": "Resources", "m_maxStackPerSlot": 50})");
    }
};

TEST_F(InventorySOTest, TemplateReadsSlotsAndStacksWithFreshIds) {
    // The first slot sets every slot field; the second is an empty object and shows the defaults.
    WriteFile("definitions/inventories/Bag.json", R"({"type": "InventorySO",
        "m_serializableContent": {"m_inventoryName": "Bag", "m_inventoryType": "Bag",
        "m_inventory": [
            {"m_slotType": 132, "m_autoApply": true, "m_slotTag": "SecondaryItem",
             "m_source": "items/Rope",
             "m_inventoryItemData": {"m_inventoryItem": "items/Rope", "m_quantity": 4,
                                     "m_durabilityNormalized": 0.5, "m_colorIndex": 2}},
            {}]}})");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    platform::ContentErrors errors;
    const InventorySO* asset =
        platform::AssetDatabase::Load<InventorySO>("inventories/Bag", &errors);
    ASSERT_NE(asset, nullptr) << errors.ToString();
    const Inventory& bag = asset->Content();
    EXPECT_EQ(bag.InventoryType(), InventoryTypes::Bag);
    ASSERT_EQ(bag.SlotCount(), 2);
    const InventorySlot& first = *bag.GetSlot(0);
    EXPECT_EQ(ToBits(first.SlotType()), 132);
    EXPECT_TRUE(first.AutoApply());
    EXPECT_EQ(first.SlotTag(), "SecondaryItem");
    ASSERT_NE(first.InventoryItem(), nullptr);
    EXPECT_EQ(first.InventoryItem()->Id(), ItemIds::Rope);
    // Both fields use the same key and must resolve to the same definition object, so the pointers
    // are compared.
    EXPECT_EQ(first.Source(), first.InventoryItem());
    EXPECT_EQ(first.Quantity(), 4);
    EXPECT_FLOAT_EQ(first.InventoryItemData()->DurabilityNormalized(), 0.5f);
    EXPECT_EQ(first.InventoryItemData()->ColorIndex(), 2);
    // The JSON has no ammunition or id field; a full value and a non-empty id come from creating
    // the stack.
    EXPECT_FLOAT_EQ(first.InventoryItemData()->AmmoProgress(), 1.0f);
    EXPECT_FALSE(first.InventoryItemData()->Id().empty());
    // The parent must be the inventory inside the loaded asset, not a temporary used while
    // reading.
    EXPECT_EQ(first.GetParentInventory(), &bag);
    EXPECT_EQ(bag.GetSlot(1)->SlotType(), InventorySlotType::All);
    EXPECT_TRUE(bag.GetSlot(1)->IsEmpty());
}

TEST_F(InventorySOTest, BadFieldsAreReportedWithTheirPath) {
    struct Case {
        const char* content;
        const char* field;
    } cases[] = {
        {R"({"m_inventory": [{"m_slotType": 0}]})", "m_slotType"},
        {R"({"m_inventory": [{"m_slotType": 1024}]})", "m_slotType"},
        {R"({"m_inventory": [{"m_inventoryItemData": {"m_quantity": -1}}]})", "m_quantity"},
        {R"({"m_inventory": [{"m_inventoryItemData": {"m_inventoryItem": "items/Nope"}}]})",
         "m_inventoryItem"},
        {R"({"m_inventory": [{"m_slotTyp": 2}]})", "m_slotTyp"},
        {R"({"m_inventoryType": "Cupboard"})", "m_inventoryType"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row gets its own id, Bad0 to Bad5, so a load cannot pick up the file of an earlier
        // row.
        const std::string id = "Bad" + std::to_string(n++);
        WriteFile(
            "definitions/inventories/" + id + ".json",
            std::string(R"({"type": "InventorySO", "m_serializableContent": )") + c.content + "}");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        // Fresh for each row, so an earlier row's message cannot satisfy the search below.
        platform::ContentErrors errors;
        EXPECT_EQ(platform::AssetDatabase::Load<InventorySO>("inventories/" + id, &errors), nullptr)
            << c.content;
        EXPECT_NE(errors.ToString().find(c.field), std::string::npos) << errors.ToString();
    }
}

}  // namespace
