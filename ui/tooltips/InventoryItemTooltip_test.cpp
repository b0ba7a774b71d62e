#include "ui/tooltips/InventoryItemTooltip.h"

#include <gtest/gtest.h>

#include <string>

#include "core/pools/Prefabs.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/log/Debug.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "screens/ItemSlotUI.h"
#include "ui/tooltips/TooltipTestSupport.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::EventSystem;
using platform::GameObject;

class NamedItemSO : public InventoryItemSO {
public:
    NamedItemSO(ItemIds id, std::string nameKey) {
        m_id = id;
        m_nameKey = std::move(nameKey);
        m_maxStackPerSlot = 10;
        m_slotType = InventorySlotType::All;
    }
};

// A bag whose first slot holds two ropes and whose second is empty, shown by
// a slot widget carrying the press-and-hold button of the inventory tooltip.
class InventoryItemTooltipTest : public testing::TooltipTest {
protected:
    void SetUp() override {
        TooltipTest::SetUp();
        WriteFile("templates/InventoryTip.json", R"({"name": "InventoryTip", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "CanvasGroup"},
            {"type": "InventoryItemTooltip", "m_itemName": "Name"}],
            "children": [{"name": "Name", "components": [{"type": "VantorText"}]}]})");
        m_bag.AddItem(0,
                      InventorySlot(InventorySlotType::All, &m_rope, 2, Rarity::R2, 1.0f, nullptr));
        m_target = MakeTarget({400, 300}, "Slot");
        m_slot = AddSlotWidget(m_target, 0);
        m_button = m_target->gameObject()->AddComponent<InventoryItemTooltipButton>();
        m_button->SetTooltipTemplate(Prefabs::Get("InventoryTip"));
        Frames(1);
    }

    ItemSlotUI* AddSlotWidget(platform::RectTransform* target, int index) {
        GameObject* go = target->gameObject();
        go->AddComponent<platform::Button>();
        go->AddComponent<VantorButton>();
        auto* slot = go->AddComponent<ItemSlotUI>();
        if (index >= 0)
            slot->Initialize(m_bag, index);
        return slot;
    }
    InventoryItemTooltip* MakeTip() const {
        GameObject* copy = Prefabs::Instantiate(Prefabs::Get("InventoryTip"));
        auto* tip = copy->GetComponent<InventoryItemTooltip>();
        tip->Initialize(m_layer);
        return tip;
    }
    bool TipShown() const {
        Tooltip* tip = m_button->InstancedTooltip();
        return tip != nullptr && tip->gameObject()->activeSelf();
    }
    void Hold(int frames) {
        EventSystem::PointerDown(m_target->gameObject());
        Frames(frames, 0.05f);
    }

    NamedItemSO m_rope{ItemIds::Rope, "ROPE"};
    NamedItemSO m_apple{ItemIds::Apple, "APPLE"};
    Inventory m_bag{InventoryTypes::Bag, 2, "Bag", 0};
    platform::RectTransform* m_target = nullptr;
    ItemSlotUI* m_slot = nullptr;
    InventoryItemTooltipButton* m_button = nullptr;
};

TEST_F(InventoryItemTooltipTest, TooltipDescribesTheItemInTheTargetsSlotWidgetOnly) {
    InventoryItemTooltip* tip = MakeTip();
    ASSERT_EQ(tip->Show(m_target, {0, 30}, P::BottomCenter), tip);
    EXPECT_EQ(tip->ItemName()->GetUnfixedText(), "ROPE");
    tip->Hide(false);

    // The slot's item now, not the one described last time.
    m_bag.GetSlot(0)->SetInventoryItem(&m_apple);
    ASSERT_EQ(tip->Show(m_target, {0, 30}, P::BottomCenter), tip);
    EXPECT_EQ(tip->ItemName()->GetUnfixedText(), "APPLE");
    tip->Hide(false);

    struct Case {
        const char* name;
        int slotIndex;  // -1: a widget bound to nothing; -2: no widget at all
    };
    const Case refused[] = {{"EmptySlot", 1}, {"UnboundSlot", -1}, {"Plain", -2}};
    for (const Case& c : refused) {
        platform::RectTransform* target = MakeTarget({100, 100}, c.name);
        if (c.slotIndex != -2)
            AddSlotWidget(target, c.slotIndex);
        platform::LogCapture log;
        EXPECT_EQ(tip->Show(target, {0, 30}, P::BottomCenter), nullptr) << c.name;
        EXPECT_FALSE(tip->gameObject()->activeSelf()) << c.name;
        EXPECT_EQ(log.Contains(platform::LogType::Error,
                               std::string("[ERROR] The taget ") + c.name +
                                   " doesn't have a ItemSlotUI Component which is necessary in "
                                   "Inventory Item Tooltip"),
                  c.slotIndex == -2)
            << c.name;
    }
}

TEST_F(InventoryItemTooltipTest, HoldingAFilledSlotShowsItsTooltipAndTheTapIsNotATap) {
    Hold(2);
    EventSystem::PointerUp(m_target->gameObject());
    Frames(10, 0.05f);
    EXPECT_FALSE(TipShown()) << "a quick tap shows nothing";
    EXPECT_FALSE(m_slot->ShowTooltip());

    Hold(5);
    ASSERT_TRUE(TipShown());
    EXPECT_TRUE(m_slot->ShowTooltip()) << "the tap that ends this press only clears the flag";
    EventSystem::PointerUp(m_target->gameObject());
    EXPECT_FALSE(TipShown());

    m_button->SetHideOnRelease(false);
    Hold(5);
    EventSystem::PointerUp(m_target->gameObject());
    EXPECT_TRUE(TipShown()) << "kept without hide on release";
}

TEST_F(InventoryItemTooltipTest, SlotEmptiedOrDraggedDuringTheHoldHidesEveryTooltip) {
    struct Case {
        const char* label;
        void (*spoil)(Inventory&, ItemSlotUI&);
    };
    const Case cases[] = {
        {"emptied", [](Inventory& bag, ItemSlotUI&) { bag.GetSlot(0)->SetQuantity(0); }},
        {"dragged", [](Inventory&, ItemSlotUI& slot) { slot.SetCanShowTooltip(false); }},
    };
    for (const Case& c : cases) {
        m_bag.GetSlot(0)->SetQuantity(2);
        m_slot->SetCanShowTooltip(true);
        m_slot->SetShowTooltip(false);
        // Another tooltip is open meanwhile.
        Tooltip* other = m_manager->ShowToolTip(Prefabs::Get("Tip"), MakeTarget({100, 100}),
                                                {0, 30}, P::BottomCenter);
        ASSERT_TRUE(other->gameObject()->activeSelf());
        Hold(1);
        c.spoil(m_bag, *m_slot);
        Frames(10, 0.05f);
        EXPECT_FALSE(TipShown()) << c.label;
        EXPECT_FALSE(m_slot->ShowTooltip()) << c.label;
        EXPECT_FALSE(other->gameObject()->activeSelf()) << c.label;
        EventSystem::PointerUp(m_target->gameObject());

        // Pressing such a slot hides every tooltip at once.
        other = m_manager->ShowToolTip(Prefabs::Get("Tip"), MakeTarget({100, 100}), {0, 30},
                                       P::BottomCenter);
        EventSystem::PointerDown(m_target->gameObject());
        EXPECT_FALSE(other->gameObject()->activeSelf()) << c.label;
        Frames(10, 0.05f);
        EXPECT_FALSE(TipShown()) << c.label;
        EventSystem::PointerUp(m_target->gameObject());
    }
}

TEST_F(InventoryItemTooltipTest, DisabledButtonIsSilentAndOneWithoutTemplateComplains) {
    m_button->SetTooltipEnabled(false);
    platform::LogCapture log;
    Hold(5);
    EXPECT_FALSE(TipShown());
    EventSystem::PointerUp(m_target->gameObject());
    EXPECT_TRUE(log.Entries().empty());

    m_button->SetTooltipEnabled(true);
    m_button->SetTooltipTemplate(nullptr);
    Hold(5);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] No tooltip prefab assigned in this tooltip Slot "));
    EventSystem::PointerUp(m_target->gameObject());
}

}  // namespace
}  // namespace game
