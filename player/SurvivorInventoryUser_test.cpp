/*
 * Drives a real SurvivorInventoryUser on a bare game object and checks its refresh timing, family
 * cooldowns and consumable use. Item definitions are built in code, and the fixture puts one rifle
 * into the equipment without giving the survivor a weapon object. The refresh tests therefore
 * watch a mismatched held object: it survives until a refresh runs and is gone afterwards. Time
 * moves by explicit Frames calls, so due times and cooldowns depend on the sum of the steps taken
 * so far. The consumable tests swap in a local bag, call UseItem on its slots and read the result
 * from the stack, cooldown, save flag or analytics tracker.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "actors/stats/ActorStatModule.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "save/SaveGameManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"

namespace game {
namespace {

using platform::GameObject;

// A consumable definition filled in by its constructor instead of being deserialized. The stack
// limit defaults to 1, so a test that stores several units in one slot passes a larger one.
class TestConsumable : public ConsumableSO {
public:
    TestConsumable(ItemIds id, ItemFamilyType family, float cooldown, int maxStack = 1) {
        m_id = id;
        m_category = ItemCategories::Consumable;
        m_familyCooldown = family;
        m_cooldown = cooldown;
        m_maxStackPerSlot = maxStack;
    }
    // Taken through an animation the survivor waits for.
    void WaitForAnimation(std::string animName) {
        m_animName = std::move(animName);
        m_waitForAnimation = true;
    }
};

// Sets no cooldown family of its own; the cooldown test counts on a weapon belonging to the family
// None.
class TestWeapon : public WeaponSO {
public:
    explicit TestWeapon(ItemIds id) {
        m_id = id;
        m_category = ItemCategories::Weapon;
    }
};

class SurvivorInventoryUserTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        body = GameObject::Create("Survivor");
        // The stat module and the equipment helper are already on the body when the inventory user
        // is added.
        body->AddComponent<ActorStatModule>();
        equipment = body->AddComponent<EquipmentHelper>();
        user = body->AddComponent<SurvivorInventoryUser>();
        // The main weapon slot holds a rifle whose object is not held.
        equipmentInventory.AddItem(
            0, InventorySlot(InventorySlotType::MainWeapon, &rifle, 1, Rarity::R1, 1.0f, nullptr));
        // The inventory's own slot gets the type too, so that a lookup by exact slot type finds a
        // main weapon slot.
        equipmentInventory.GetSlot(0)->SetSlotType(InventorySlotType::MainWeapon);
        user->SetInventories(&equipmentInventory, nullptr);
    }

    // A held object that a refresh removes (its hand slot holds no weapon).
    EquipableItem* Hold(const std::string& name) {
        auto* item = GameObject::Create(name)->AddComponent<EquipableItem>();
        equipment->EquipPrimaryItem(item);
        return item;
    }

    // Declared before the inventory that points to it: members are destroyed in reverse order, so
    // the definition outlives the stack.
    TestWeapon rifle{ItemIds::RangedRifleAK47};
    Inventory equipmentInventory{InventoryTypes::Equipment, 3, "Equipment", 0};
    GameObject* body = nullptr;
    EquipmentHelper* equipment = nullptr;
    SurvivorInventoryUser* user = nullptr;
};

TEST_F(SurvivorInventoryUserTest, ABurstOfChangesRefreshesOnce0Point1SecondsAfterTheFirst) {
    // A Ref, not a raw pointer, because it tests false once the object is destroyed.
    platform::Ref<EquipableItem> held = Hold("Held");
    user->DelayedRefresh();
    Frames(3, 0.02f);        // 0.06 s
    user->DelayedRefresh();  // does not push the due time
    Frames(1, 0.02f);        // 0.08 s
    user->DelayedRefresh();
    EXPECT_TRUE(user->IsRefreshPending());
    Frames(1, 0.01f);  // 0.09 s: not yet due
    EXPECT_TRUE(held);
    EXPECT_TRUE(user->IsRefreshPending());
    // The total is now 0.11 s. Had a later request restarted the delay, the refresh would be due
    // at 0.16 s or 0.18 s and the object would still be here.
    Frames(2, 0.01f);  // past 0.1 s after the first request
    EXPECT_FALSE(user->IsRefreshPending());
    EXPECT_FALSE(held) << "the refresh removed the object the equipment does not hold";

    // Nothing is left pending: an object held afterwards stays.
    platform::Ref<EquipableItem> next = Hold("Next");
    // 0.4 s, four times the delay, gives a leftover request ample time to show itself.
    Frames(20, 0.02f);
    EXPECT_TRUE(next);
}

TEST_F(SurvivorInventoryUserTest, ALockedRefreshWaitsUntilItIsReleased) {
    platform::Ref<EquipableItem> held = Hold("Held");
    user->ToggleLockRefresh(true);
    user->DelayedRefresh();
    // 0.2 s is twice the delay, so the lock alone holds the refresh back; the request is kept, not
    // dropped.
    Frames(10, 0.02f);
    EXPECT_TRUE(held);
    EXPECT_TRUE(user->IsRefreshPending());
    user->ToggleLockRefresh(false);
    // The request is already overdue, so 0.04 s is enough; releasing the lock starts no new 0.1 s
    // wait.
    Frames(2, 0.02f);
    EXPECT_FALSE(held);
}

TEST_F(SurvivorInventoryUserTest, ItemsOfAFamilyOnCooldownAreRefusedUntilItRunsOut) {
    TestConsumable medkit(ItemIds::CleanBandage, ItemFamilyType::Health, 2.0f);
    TestConsumable regen(ItemIds::Berries, ItemFamilyType::HealOverTime, 1.0f);
    InventoryItemData medkitData(&medkit, 1, Rarity::R1, 1.0f);
    InventoryItemData regenData(&regen, 1, Rarity::R1, 1.0f);
    InventoryItemData rifleData(&rifle, 1, Rarity::R1, 1.0f);
    std::string error;

    user->UseItemWithCooldown(ItemFamilyType::Health, 2.0f);
    // A food without a family shares the family None with weapons.
    user->UseItemWithCooldown(ItemFamilyType::None, 3.0f);
    // The rows share one clock and must stay in order: each wait adds to those before it, so the
    // last row's 1 s comes on top of the earlier 2 s.
    const struct {
        const char* name;
        const InventoryItemData* item;
        float secondsLater;
        bool accepted;
    } cases[] = {
        {"health family at once", &medkitData, 0.0f, false},
        {"another family", &regenData, 0.0f, true},
        {"a weapon of family None", &rifleData, 0.0f, false},
        {"health family after 2 s", &medkitData, 2.0f, true},
        {"family None after 3 s", &rifleData, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra frame carries the clock past the limit despite truncation and rounding: 2 s
        // becomes about 41 frames, or 2.05 s.
        if (c.secondsLater > 0.0f)
            Frames(static_cast<int>(c.secondsLater / 0.05f) + 1, 0.05f);
        EXPECT_EQ(user->CanUseItem(c.item, error, nullptr, true), c.accepted);
        EXPECT_TRUE(error.empty());
    }
    // An expired cooldown reads 0 but keeps its entry and duration, while a family never started
    // has no entry at all.
    EXPECT_EQ(user->GetCooldownByFamily(ItemFamilyType::Health), 0.0f);
    ASSERT_NE(user->GetCooldownStructByFamily(ItemFamilyType::Health), nullptr);
    EXPECT_EQ(user->GetCooldownStructByFamily(ItemFamilyType::Health)->Duration, 2.0f);
    EXPECT_EQ(user->GetCooldownStructByFamily(ItemFamilyType::HealOverTime), nullptr);
}

TEST_F(SurvivorInventoryUserTest, EatingTakesOneUnitStartsTheFamilyCooldownAndMarksTheSave) {
    auto* save = GameObject::Create("Saves")->AddComponent<SaveGameManager>();
    TestConsumable food(ItemIds::Berries, ItemFamilyType::None, 3.0f, 10);
    Inventory bag(InventoryTypes::Bag, 4, "Bag", 0);
    user->SetInventories(nullptr, &bag);
    bag.AddItem(0, InventorySlot(InventorySlotType::All, &food, 3, Rarity::R1, 1.0f, nullptr));
    // Filling the bag may itself mark the save, so the flag is cleared here and can then be set
    // only by the use.
    save->SetAnythingChanged(false);

    user->UseItem(bag.GetSlot(0), false, false);
    EXPECT_EQ(bag.GetSlot(0)->Quantity(), 2);
    EXPECT_TRUE(save->AnythingChanged());
    // No frame has run since the use, so the full 3 s are still left.
    EXPECT_EQ(user->GetCooldownByFamily(ItemFamilyType::None), 3.0f);
    std::string error;
    // Two units remain, so the refusal comes from the cooldown and not from an empty stack.
    EXPECT_FALSE(user->CanUseItem(bag.GetSlot(0)->InventoryItemData().get(), error, nullptr, true));
}

// Taking a consumable that waits for its animation reports the use of a
// healing one; food reports nothing.
TEST_F(SurvivorInventoryUserTest, AHealingConsumableTakenIsReported) {
    testing::RecordingTracker tracker;
    AnalyticsService::Initialize(&tracker);
    user->Initialize(body->AddComponent<Survivor>());
    Inventory bag(InventoryTypes::Bag, 4, "Bag", 0);
    // Must follow Initialize, which installs the survivor's own inventories and would replace this
    // bag.
    user->SetInventories(nullptr, &bag);
    TestConsumable bandage(ItemIds::CleanBandage, ItemFamilyType::Health, 2.0f);
    TestConsumable food(ItemIds::Berries, ItemFamilyType::None, 3.0f);
    bandage.WaitForAnimation("Use");
    food.WaitForAnimation("Use");
    bag.AddItem(0, InventorySlot(InventorySlotType::All, &bandage, 1, Rarity::R1, 1.0f, nullptr));
    bag.AddItem(1, InventorySlot(InventorySlotType::All, &food, 1, Rarity::R1, 1.0f, nullptr));
    {
        platform::LogCapture quiet;
        user->UseItem(bag.GetSlot(0), false, false);
        user->UseItem(bag.GetSlot(1), false, false);
    }
    // Detaches the service from the tracker, a local that ends with this test; the recorded events
    // stay readable.
    AnalyticsService::ResetForTests();
    // Comparing the whole list also proves that the food added no second event.
    EXPECT_EQ(tracker.FieldsOf("use_item"),
              (std::vector<AnalyticsFields>{{{"item_id", std::string("CleanBandage")},
                                             {"item_category_id", std::string("Consumable")}}}));
}

}  // namespace
}  // namespace game
