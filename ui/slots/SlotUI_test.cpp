#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventorySlotType.h"
#include "platform/object/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "ui/slots/SlotUI.h"
#include "ui/widgets/WidgetTesting.h"

namespace game {
namespace {

using platform::EventSystem;
using platform::GameObject;
using InventorySlotUI = SlotUI<InventorySlotType, InventorySlot>;

class TestSlot : public InventorySlotUI {
public:
    void CancelDrag() override {}
    void Clear() override {}
};

// Two inventory slots side by side and one handler on all four shared
// events, recording "<event> <slot name>".
class SlotUITest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_a = MakeSlot("A", 0);
        m_b = MakeSlot("B", 200);
        auto record = [this](const char* what) {
            return [this, what](platform::PointerEventData&, InventorySlotUI* slot) {
                m_events.push_back(std::string(what) + " " + slot->gameObject()->name());
            };
        };
        InventorySlotUI::OnDragSlot.Subscribe(this, record("drag"));
        InventorySlotUI::OnDropSlot.Subscribe(this, record("drop"));
        InventorySlotUI::OnDragEnd.Subscribe(this, record("end"));
        InventorySlotUI::OnTouchSlot.Subscribe(this, [this](InventorySlotUI* slot) {
            m_events.push_back("tap " + slot->gameObject()->name());
        });
    }
    void TearDown() override {
        Unsubscribe();
        WidgetTest::TearDown();
    }
    void Unsubscribe() {
        InventorySlotUI::OnDragSlot.Unsubscribe(this);
        InventorySlotUI::OnDropSlot.Unsubscribe(this);
        InventorySlotUI::OnDragEnd.Unsubscribe(this);
        InventorySlotUI::OnTouchSlot.Unsubscribe(this);
    }
    TestSlot* MakeSlot(const char* name, float x) {
        return MakeImage(m_canvas, name, {x, 0, 100, 100})->AddComponent<TestSlot>();
    }
    // A drag from A that moves twice and is released over B, then a tap on
    // each slot.
    void DragAToBThenTapBoth() {
        EventSystem::BeginDrag(m_a->gameObject());
        EventSystem::Drag({60, 50});
        EventSystem::Drag({150, 50});
        EventSystem::EndDrag(m_b->gameObject());
        EventSystem::Click(m_a->gameObject());
        EventSystem::Click(m_b->gameObject());
    }

    TestSlot* m_a = nullptr;
    TestSlot* m_b = nullptr;
    std::vector<std::string> m_events;
};

TEST_F(SlotUITest, NewSlotCanBeDraggedAndShowTooltips) {
    EXPECT_TRUE(m_a->CanDrag());
    EXPECT_TRUE(m_a->CanShowTooltip());
    EXPECT_FALSE(m_a->ShowTooltip());
    EXPECT_FALSE(m_a->IsDisabled);
    EXPECT_FALSE(m_a->FTUESlot);
    EXPECT_EQ(m_a->GetSlot(), nullptr);
    EXPECT_FLOAT_EQ(m_a->GetTimeMaxToGetDoubleTap(), 0.2f);
}

TEST_F(SlotUITest, OneHandlerHearsDragDropEndAndTapOfEverySlot) {
    DragAToBThenTapBoth();
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"drag A", "drag A", "drop B", "end A", "tap A", "tap B"}));
}

TEST_F(SlotUITest, DisabledOrUndraggableSlotsHoldBackTheirDragEvents) {
    struct Case {
        const char* name;
        bool disabledA, disabledB, canDragA;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"source disabled", true, false, true, {"drop B", "tap A", "tap B"}},
        {"drop target disabled",
         false,
         true,
         true,
         {"drag A", "drag A", "end A", "tap A", "tap B"}},
        {"source may not be dragged", false, false, false, {"drop B", "end A", "tap A", "tap B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        m_a->IsDisabled = c.disabledA;
        m_b->IsDisabled = c.disabledB;
        m_a->ToggleCanDrag(c.canDragA);
        DragAToBThenTapBoth();
        EXPECT_EQ(m_events, c.expected);
    }
}

TEST_F(SlotUITest, CuesPlayOnlyWhenTheSlotHasThemAndEventsNeedNoSubscriber) {
    m_a->OnDragStarts();
    m_a->PlayOnDropSound();
    EXPECT_TRUE(m_played.empty());

    m_a->m_onDragAudioCue.SetAudioCueSO(Cue("Sounds/Tap"));
    m_a->m_onDropAudioCue.SetAudioCueSO(Cue("Sounds/Release"));
    m_a->OnDragStarts();
    m_a->PlayOnDropSound();
    EXPECT_EQ(PlayedKeys(), (std::vector<std::string>{"Sounds/Tap", "Sounds/Release"}));

    Unsubscribe();
    DragAToBThenTapBoth();
    EXPECT_TRUE(m_events.empty());
}

}  // namespace
}  // namespace game
