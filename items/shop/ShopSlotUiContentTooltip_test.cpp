#include "items/shop/ShopSlotUiContentTooltip.h"

#include <gtest/gtest.h>

#include "core/pools/Prefabs.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/InventorySlot.h"
#include "items/shop/ShopSlotUI.h"
#include "platform/log/Debug.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "ui/tooltips/TooltipTestSupport.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::GameObject;

class ToolItemSO : public InventoryItemSO {
public:
    ToolItemSO() {
        m_id = ItemIds::Rope;
        m_rarity = game::Rarity::R2;
        m_maxStackPerSlot = 10;
        m_slotType = InventorySlotType::All;
    }
};

// A shop icon holding two ropes, with the press-and-hold button of the
// icon tooltip on it.
class ShopIconTooltipTest : public testing::TooltipTest {
protected:
    void SetUp() override {
        TooltipTest::SetUp();
        WriteTooltip("ShopTip", "ShopSlotUiContentTooltip", R"(, "initialized": true)");
        m_target = MakeTarget({400, 300}, "Icon");
        GameObject* go = m_target->gameObject();
        m_icon = go->AddComponent<ShopSlotUIContentTemplate>();
        go->AddComponent<platform::Button>();
        go->AddComponent<VantorButton>();
        m_button = go->AddComponent<ShopSlotUIContentTooltipButton>();
        m_button->SetTooltipTemplate(Prefabs::Get("ShopTip"));
        InventorySlot slot(InventorySlotType::All, &m_item, 2, Rarity::R2, 1.0f, nullptr);
        m_icon->Initialize(slot, false);
        Frames(1);
    }
    bool TipShown() const {
        Tooltip* tip = m_button->InstancedTooltip();
        return tip != nullptr && tip->gameObject()->activeSelf();
    }
    void Hold(int frames) {
        platform::EventSystem::PointerDown(m_target->gameObject());
        Frames(frames, 0.05f);
    }
    ShopSlotUiContentTooltip* MakeTip() const {
        GameObject* copy = Prefabs::Instantiate(Prefabs::Get("ShopTip"));
        auto* tip = copy->GetComponent<ShopSlotUiContentTooltip>();
        tip->Initialize(m_layer);
        return tip;
    }

    ToolItemSO m_item;
    platform::RectTransform* m_target = nullptr;
    ShopSlotUIContentTemplate* m_icon = nullptr;
    ShopSlotUIContentTooltipButton* m_button = nullptr;
};

TEST_F(ShopIconTooltipTest, ATooltipDescribesTheIconsItemAndNothingElse) {
    ShopSlotUiContentTooltip* tip = MakeTip();
    EXPECT_EQ(tip->Show(m_target, {0, 30}, P::BottomCenter), tip);
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    tip->Hide(false);

    // An empty icon has nothing to describe; a target without an icon is
    // misuse, and says so.
    m_icon->InitializeAsEmpty();
    EXPECT_EQ(tip->Show(m_target, {0, 30}, P::BottomCenter), nullptr);
    platform::LogCapture log;
    EXPECT_EQ(tip->Show(MakeTarget({100, 100}, "Plain"), {0, 30}, P::BottomCenter), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The taget Plain doesn't have a ShopSlotUIContentTemplate "
                             "Component which is necessary in Shop Slot Ui Content Tooltip"));

    tip->HideOnRelease(false);
    EXPECT_FALSE(tip->HideOnRelease());
}

TEST_F(ShopIconTooltipTest, HoldingTheIconShowsItsTooltipAndReleasingHidesIt) {
    Hold(2);
    platform::EventSystem::PointerUp(m_target->gameObject());
    Frames(10, 0.05f);
    EXPECT_FALSE(TipShown()) << "a quick tap shows nothing";
    Hold(5);
    ASSERT_TRUE(TipShown());
    platform::EventSystem::PointerUp(m_target->gameObject());
    EXPECT_FALSE(TipShown());

    m_button->SetHideOnRelease(false);
    Hold(5);
    platform::EventSystem::PointerUp(m_target->gameObject());
    EXPECT_TRUE(TipShown()) << "kept without hide on release";
}

TEST_F(ShopIconTooltipTest, AnIconThatCannotShowATooltipHidesEveryTooltipInstead) {
    Hold(5);
    platform::EventSystem::PointerUp(m_target->gameObject());
    m_button->SetHideOnRelease(false);
    Hold(5);
    platform::EventSystem::PointerUp(m_target->gameObject());
    ASSERT_TRUE(TipShown());

    // Emptied while shown: the next press hides it and shows nothing.
    m_icon->InitializeAsEmpty();
    Hold(10);
    EXPECT_FALSE(TipShown());
    platform::EventSystem::PointerUp(m_target->gameObject());

    // Emptied while the finger is down: the delayed show gives way.
    InventorySlot slot(InventorySlotType::All, &m_item, 1, Rarity::R2, 1.0f, nullptr);
    m_icon->Initialize(slot, true);
    Hold(1);
    m_icon->InitializeAsEmpty();
    Frames(10, 0.05f);
    EXPECT_FALSE(TipShown());
}

TEST_F(ShopIconTooltipTest, ADisabledButtonIsSilentAndOneWithoutTemplateComplains) {
    m_button->SetTooltipEnabled(false);
    platform::LogCapture log;
    Hold(5);
    EXPECT_FALSE(TipShown());
    platform::EventSystem::PointerUp(m_target->gameObject());
    EXPECT_TRUE(log.Entries().empty());

    m_button->SetTooltipEnabled(true);
    m_button->SetTooltipTemplate(nullptr);
    Hold(5);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] No tooltip prefab assigned in this tooltip Icon "));
}

}  // namespace
}  // namespace game
