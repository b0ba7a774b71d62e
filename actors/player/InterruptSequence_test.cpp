// The interrupt sequence on a survivor with a real animator, inventories and
// a weapon in hand: the break, its replacement, and the state block.
#include "actors/player/InterruptSequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/BaseMovementController.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionUser.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "ui/floating/FloatingLabelUI.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIManager.h"

using namespace game;
using platform::GameObject;

namespace {

constexpr float kFrame = 0.05f;
constexpr int kHandSlot = 1;  // the equipment's MainWeapon slot

constexpr const char* kController = R"({
  "parameters": [],
  "layers": [
    { "name": "Base", "defaultState": "Idle", "states": [
        { "name": "Idle", "length": 1, "loop": true },
        { "name": "BreakItems", "length": 0.5 } ],
      "transitions": [
        { "from": "BreakItems", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] })";

class TestWeaponSO : public MeleeWeaponSO {
public:
    explicit TestWeaponSO(ItemIds id) {
        m_id = id;
        m_slotType = InventorySlotType::MainWeapon;
        m_itemsActionType = ItemsActionType::Equipable;
        m_nameKey = "WEAPON_KEY";
    }
};

class InterruptSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Survivor.json", kController);
        WriteFile("templates/BreakEquipableAction.json",
                  R"({ "name": "Break", "components": [ { "type": "BreakEquipableAction" } ] })");
        WriteFile("templates/SimpleInterrupt.json",
                  R"({ "name": "SimpleInterrupt", "components": [
                       { "type": "PlaySimpleAnimationActionController" } ] })");
        WriteFile("templates/Interrupt.json", R"({ "name": "Interrupt", "components": [ {
            "type": "InterruptSequence", "sequenceType": "Interrupt",
            "sequencePriority": "Priority6", "m_autoEquipWhenItemBreak": true,
            "m_equipableBrokenStep": { "m_breakActionTemplate": "BreakEquipableAction",
                                       "m_labelTemplate": "BrokenLabel",
                                       "m_brokenIcon": "Icons/Broken" },
            "m_genericInterruptStep": { "m_simpleAnimationInterrupt": "SimpleInterrupt" } } ] })");
        WriteFile("templates/BrokenLabel.json", R"({"name": "BrokenLabel", "components": [
            {"type": "RectTransform"}, {"type": "FloatingUI"},
            {"type": "FloatingLabelUI", "m_quantityLabel": "Text", "m_icon": "Icon"}],
          "children": [{"name": "Text", "components": [{"type": "RectTransform"},
            {"type": "Text"}]},
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
        WriteFile("templates/Survivor.json", R"({ "name": "Survivor", "components": [
            { "type": "SequencePlayer", "sequenceTemplates": [ "Interrupt" ] },
            { "type": "ActorStateSwitcher" } ] })");
        GameObject::Create("ActionContainer")->AddComponent<ActionContainer>();

        actor = platform::Instantiate("Survivor");
        ASSERT_NE(actor, nullptr);
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(actor->transform());
        auto* animator = model->AddComponent<platform::Animator>();
        ASSERT_TRUE(animator->SetController("Survivor"));
        model->AddComponent<AnimationNotifier>();
        actor->AddComponent<HumanAnimatorHelper>();
        equipmentHelper = actor->AddComponent<EquipmentHelper>();
        movement = actor->AddComponent<BaseMovementController>();
        actor->AddComponent<ActionControllerPlayer>();
        contextual = actor->AddComponent<ContextualActionUser>();
        contextual->Initialize();
        actor->AddComponent<Survivor>()->SetIsLocalPlayer(true);
        inventoryUser = actor->AddComponent<SurvivorInventoryUser>();
        equipment = Inventory::EmptyEquipmentInventory();
        bag = std::make_unique<Inventory>(InventoryTypes::Bag, 4, "Bag", 0);
        equipment->SetViewer(inventoryUser);
        inventoryUser->SetInventories(equipment.get(), bag.get());
        actor->GetComponent<ActorStateSwitcher>()->Initialize(actor);
    }
    void TearDown() override {
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }

    static void Put(Inventory& inventory, int index, const TestWeaponSO& weapon, float durability) {
        InventorySlot slot(weapon.SlotType(), &weapon, 1, Rarity::R1, durability, nullptr);
        inventory.AddItem(index, slot);
    }
    // The hand holds the bat of the equipment's weapon slot.
    EquipableItem* HoldBat() {
        Put(*equipment, kHandSlot, bat, 0.0f);
        auto* item = GameObject::Create("BatObject")->AddComponent<EquipableItem>();
        item->GetEquipableData().m_playerAnimationLayer = PlayerAnimationLayers::Base;
        item->GetEquipableData().m_playerBaseAnimationLayer = PlayerAnimationLayers::Base;
        item->SetItemData(equipment->GetSlot(kHandSlot)->InventoryItemData());
        equipmentHelper->EquipPrimaryItem(item);
        return item;
    }
    bool Play(ItemIds brokenItem) {
        auto param = std::make_shared<InterruptSequenceParam>();
        param->SetBrokenItemId(brokenItem);
        return actor->GetComponent<ActorStateSwitcher>()->TryToChangeState(param);
    }
    InterruptSequence* Sequence() const {
        for (const auto& ref : actor->GetComponent<SequencePlayer>()->Sequences()) {
            if (auto* sequence = dynamic_cast<InterruptSequence*>(ref.Get()))
                return sequence;
        }
        return nullptr;
    }
    bool Running() const { return Sequence()->RunningMode() != SequenceRunningModes::None; }
    bool SurvivorIsFree() const {
        return movement->CanApplyMovement() && movement->CanApplyRotation() &&
               movement->CanApplyAnimatorMovement() && movement->CanApplyAim() &&
               contextual->IsEnabled();
    }
    // The durability of the stack in the slot, or -1 when it is empty.
    static float Durability(const Inventory& inventory, int index) {
        const InventorySlot* slot = inventory.GetSlot(index);
        return slot->IsEmpty() ? -1.0f : slot->InventoryItemData()->DurabilityNormalized();
    }

    const TestWeaponSO bat{ItemIds::MeleeBluntTwohandBat};
    const TestWeaponSO axe{ItemIds::MeleeSlashTwohandFireAxe};
    GameObject* actor = nullptr;
    EquipmentHelper* equipmentHelper = nullptr;
    BaseMovementController* movement = nullptr;
    ContextualActionUser* contextual = nullptr;
    SurvivorInventoryUser* inventoryUser = nullptr;
    std::unique_ptr<Inventory> equipment;
    std::unique_ptr<Inventory> bag;
};

TEST_F(InterruptSequenceTest, BrokenWeaponIsRemovedAtOnceAndReplacedByTheMostWornCopyAtTheEnd) {
    struct Case {
        const char* name;
        bool stoppedEarly;  // overridden from outside after 0.2 s
    };
    const Case cases[] = {{"plays out", false}, {"overridden", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldBat();
        Put(*bag, 0, bat, 0.8f);
        Put(*bag, 1, axe, 0.1f);  // more worn, but another item
        Put(*bag, 2, bat, 0.3f);

        ASSERT_TRUE(Play(bat.Id()));
        EXPECT_EQ(Durability(*equipment, kHandSlot), -1.0f);  // removed before the animation
        EXPECT_FALSE(movement->CanApplyMovement());
        EXPECT_FALSE(contextual->IsEnabled());
        Frames(c.stoppedEarly ? 4 : 10, kFrame);
        EXPECT_TRUE(Running());
        EXPECT_EQ(Durability(*equipment, kHandSlot), -1.0f);  // not before the end

        if (c.stoppedEarly)
            actor->GetComponent<ActorStateSwitcher>()->TryToStopState(SequenceTypes::Interrupt);
        else
            Frames(11, kFrame);  // the broken step lasts 1 s
        EXPECT_FALSE(Running());
        EXPECT_TRUE(SurvivorIsFree());
        EXPECT_FLOAT_EQ(Durability(*equipment, kHandSlot), 0.3f);
        EXPECT_FLOAT_EQ(Durability(*bag, 0), 0.8f);
        EXPECT_FLOAT_EQ(Durability(*bag, 1), 0.1f);
        EXPECT_EQ(Durability(*bag, 2), -1.0f);

        for (int i = 0; i < bag->SlotCount(); ++i)
            bag->DeleteItem(i);
        equipment->DeleteItem(kHandSlot);
    }
}

TEST_F(InterruptSequenceTest, TheBreakFloatsTheItemsNameAndMessageOverTheSurvivorForItsTime) {
    AnalyticsService::ResetForTests();
    game::testing::RecordingTracker tracker;
    AnalyticsService::Initialize(&tracker);
    auto* floatingObject = GameObject::Create("Floating");
    auto* manager = floatingObject->AddComponent<FloatingUIManager>();
    HoldBat();
    // An item the database does not know shows no label.
    ASSERT_TRUE(Play(bat.Id()));
    EXPECT_TRUE(manager->FloatingObjects().empty());
    Frames(21, kFrame);
    ASSERT_FALSE(Running());

    auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
    database->SetItems({&bat});
    database->Init();
    HoldBat();
    platform::LogCapture quiet;  // no localization manager: the name key is shown
    ASSERT_TRUE(Play(bat.Id()));
    ASSERT_EQ(manager->FloatingObjects().size(), 1u);
    FloatingUI* floating = manager->FloatingObjects()[0].Get();
    EXPECT_EQ(floating->Offset().y, 2.0f);
    auto* label = floating->GetComponent<FloatingLabelUI>();
    EXPECT_EQ(label->QuantityLabel()->text(), "WEAPON_KEY broken");
    EXPECT_EQ(label->QuantityLabel()->color(), platform::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(label->Icon()->sprite(), "Icons/Broken");
    Frames(28, kFrame);
    EXPECT_TRUE(label->gameObject()->activeSelf()) << "1.4 s";
    Frames(3, kFrame);
    EXPECT_FALSE(label->gameObject()->activeSelf()) << "gone after 1.5 s";
    // Each break reported the item.
    ASSERT_EQ(tracker.FieldsOf("break_item").size(), 2u);
    EXPECT_EQ(std::get<std::string>(tracker.FieldsOf("break_item")[1][0].second),
              "MeleeBluntTwohandBat");
    AnalyticsService::ResetForTests();
}

TEST_F(InterruptSequenceTest, BreakOfAnItemNotInHandIsRefusedAndChangesNothing) {
    HoldBat();
    EXPECT_FALSE(Play(axe.Id()));
    EXPECT_FALSE(Running());
    EXPECT_FLOAT_EQ(Durability(*equipment, kHandSlot), 0.0f);
    EXPECT_TRUE(SurvivorIsFree());
}

TEST_F(InterruptSequenceTest, WithoutItemIdThePlainAnimationPlaysToItsEnd) {
    HoldBat();
    ASSERT_TRUE(Play(ItemIds::None));
    EXPECT_EQ(Sequence()->GetCurrentStepIndex(), 1);
    EXPECT_FALSE(SurvivorIsFree());
    Frames(30, kFrame);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Sequence()->OldStepEndMode(), SequenceEndModes::Success);
    EXPECT_TRUE(SurvivorIsFree());
    EXPECT_FLOAT_EQ(Durability(*equipment, kHandSlot), 0.0f);  // nothing broke
}

TEST_F(InterruptSequenceTest, StateBlockAlwaysCarriesTheBrokenItemId) {
    HoldBat();
    InterruptSequence* sequence = Sequence();
    struct Case {
        const char* name;
        bool playing;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        // Step 0 (broken step) runs; bat = 26.
        {"playing", true, {0, 0xFF, 0, 26, 0, 0, 0}},
        // Idle, without a record: the id field is still there, as 0.
        {"idle", false, {0xFF, 0, static_cast<uint8_t>(SequenceEndModes::Overriden), 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.playing)
            ASSERT_TRUE(Play(bat.Id()));
        else
            actor->GetComponent<ActorStateSwitcher>()->TryToStopState(SequenceTypes::Interrupt);
        platform::BinaryWriter writer;
        sequence->Serialize(writer);
        const std::vector<uint8_t> written(writer.Data().begin(), writer.Data().end());
        EXPECT_EQ(written, c.expected);

        // A block followed by more data: the reader stops right after the id.
        writer.Write(static_cast<uint8_t>(0xAB));
        platform::BinaryReader reader(writer.Data());
        const SequenceState state = sequence->Deserialize(reader);
        EXPECT_EQ(reader.ReadByte(), 0xAB);
        EXPECT_TRUE(reader.Ok());
        auto params = std::dynamic_pointer_cast<InterruptSequenceParam>(state.Params);
        ASSERT_NE(params, nullptr);
        EXPECT_EQ(params->BrokenItemId(), c.playing ? bat.Id() : ItemIds::None);
        EXPECT_EQ(params->SequenceType(), SequenceTypes::Interrupt);
    }
}

}  // namespace
