// The survivor walks, runs, turns, aims in place, slides along too-steep
// ground, wears gear, uses consumables and is slowed by hits, played
// headless in the shared survivor level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/Damage.h"
#include "combat/HealthComponent.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "player/PlayerDamageTarget.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayFixture.h"

namespace game {
namespace {

using platform::Vector3;
using testing::kFrame;
using testing::SurvivorPlayTest;

TEST_F(SurvivorPlayTest, TheStickWalksAndRunsAtTheStatSpeedAndReleasingItGlidesToAStop) {
    Play();
    // Full stick: accelerating at 5 m/s² from rest toward the Speed stat (4).
    Stick(0.0f, 1.0f);
    Frames(10, kFrame);
    EXPECT_NEAR(HorizontalSpeed(), 1.0f, 0.15f) << "about 0.2 s at 5 m/s²";
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return HorizontalSpeed() >= 3.99f; }, 100, kFrame));
    Frames(20, kFrame);
    EXPECT_NEAR(HorizontalSpeed(), 4.0f, 0.01f) << "capped at the Speed stat before sprinting";
    const Vector3 before = survivor->transform()->position();
    Frames(25, kFrame);
    EXPECT_NEAR(survivor->transform()->position().z - before.z, 2.0f, 0.1f);

    // Half stick walks at 1.5 m/s, falling at 15 m/s².
    Stick(0.0f, 0.5f);
    Frames(3, kFrame);
    EXPECT_LT(HorizontalSpeed(), 4.0f - 15.0f * kFrame);
    Frames(30, kFrame);
    EXPECT_NEAR(HorizontalSpeed(), 1.5f, 0.01f);

    // Released: glides on along its last direction and stops.
    Stick(0.0f, 0.0f);
    Frames(2, kFrame);
    EXPECT_GT(body->velocity().z, 0.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return HorizontalSpeed() < 0.001f; }, 20, kFrame));
}

TEST_F(SurvivorPlayTest, TheStickIsReadAlongTheCameraAndTheSurvivorTurnsToItsWay) {
    Play();
    // The camera looks along +x: the stick's forward is the world's +x.
    platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->transform()->SetRotation(platform::Quaternion::Euler(45.0f, 90.0f, 0.0f));
    Stick(0.0f, 1.0f);
    Frames(60, kFrame);
    EXPECT_GT(body->velocity().x, 3.0f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 0.05f);
    const Vector3 facing = survivor->transform()->forward();
    EXPECT_NEAR(facing.x, 1.0f, 0.02f) << "turned to face its way";
}

TEST_F(SurvivorPlayTest, AHitWithStoppingPowerSlowsTheRunningSurvivorForASecond) {
    Play();
    Stick(0.0f, 1.0f);
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return HorizontalSpeed() >= 3.99f; }, 100, kFrame));
    auto* target = survivor->GetComponent<PlayerDamageTarget>();
    ASSERT_NE(target, nullptr);
    Damage hit(1, 9, DamageDoerTypes::RemoteDamageDoer, DamageGroups::All, Vector3(0, 0, -1),
               DamageSourceTypes::MeleeWeapon, FXMaterials::Flesh, FXHitTypes::Blunt,
               DeathType::Normal, AmputableOptionTypes::Separate, nullptr, Vector3(),
               Vector3(0, 0, 1), 5.0f, 5.0f, AttackDirections::Left, HitForceTypes::Light,
               FXHitIntensities::Normal, DamageTypes::Melee, DeathHitPresetTypes::Generic, false,
               50.0f, 0.5f);
    const float health = target->GetHealth();
    ASSERT_TRUE(target->ApplyDamageFinal_(hit, true, true, true, false, false));
    EXPECT_LT(target->GetHealth(), health) << "the hit is felt";
    Frames(2, kFrame);
    EXPECT_NEAR(HorizontalSpeed(), 2.0f, 0.3f) << "half speed right after the hit";
    Frames(60, kFrame);
    EXPECT_NEAR(HorizontalSpeed(), 4.0f, 0.05f) << "back to full speed within the second";
}

// The player's inventories with auto-applied equipment slots (the two hand
// slots and every worn slot), and gear whose stats the survivor merges.
constexpr const char* kGearInventories = R"({ "assets": [
  { "id": "Global", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Global Inventory", "m_inventoryType": "Global",
      "m_inventory": [ { "m_slotType": 2 } ] } },
  { "id": "Equipment", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Equipment Inventory", "m_inventoryType": "Equipment",
      "m_inventory": [ { "m_slotType": 8, "m_autoApply": true },
        { "m_slotType": 128, "m_autoApply": true, "m_slotTag": "MainItem" },
        { "m_slotType": 132, "m_autoApply": true, "m_slotTag": "SecondaryItem" },
        { "m_slotType": 16, "m_autoApply": true }, { "m_slotType": 64, "m_autoApply": true },
        { "m_slotType": 32, "m_autoApply": true }, { "m_slotType": 256, "m_autoApply": true } ] } },
  { "id": "Bag", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Bag Inventory", "m_inventoryType": "Bag",
      "m_inventory": [ { "m_slotType": 2 }, { "m_slotType": 2 }, { "m_slotType": 2 },
                       { "m_slotType": 2 } ] } },
  { "id": "Safe", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Safe Inventory", "m_inventoryType": "Safe",
      "m_inventory": [ { "m_slotType": 2 } ] } }
] })";

constexpr const char* kGear = R"({ "assets": [
  { "id": "ArmorAdd", "type": "ActorStatSO", "m_actorStatType": "Armor", "m_mergeOperator": "Add",
    "m_maxValue": 1000 },
  { "id": "SpeedScale", "type": "ActorStatSO", "m_actorStatType": "Speed",
    "m_mergeOperator": "TotalMultiplication", "m_maxValue": 100 },
  { "id": "HealthScale", "type": "ActorStatSO", "m_actorStatType": "Health",
    "m_mergeOperator": "BaseMultiplication", "m_maxValue": 10000 },
  { "id": "Helmet", "type": "ClothesSO", "m_id": "Tier1Helmet", "m_category": "Clothes",
    "m_maxStackPerSlot": 1, "m_itemsActionType": "Equipable", "m_slotType": "Head",
    "m_clothesType": "Head", "m_serializableActorStats": [
      { "m_actorStatSo": "gear/ArmorAdd", "m_baseValue": 3.3 } ] },
  { "id": "Chest", "type": "ClothesSO", "m_id": "Tier1Chest", "m_category": "Clothes",
    "m_maxStackPerSlot": 1, "m_itemsActionType": "Equipable", "m_slotType": "Chest",
    "m_clothesType": "Chest", "m_serializableActorStats": [
      { "m_actorStatSo": "gear/ArmorAdd", "m_baseValue": 7.1 },
      { "m_actorStatSo": "gear/HealthScale", "m_baseValue": 1.3 } ] },
  { "id": "Trousers", "type": "ClothesSO", "m_id": "Tier1Trousers", "m_category": "Clothes",
    "m_maxStackPerSlot": 1, "m_itemsActionType": "Equipable", "m_slotType": "Legs",
    "m_clothesType": "Trousers", "m_serializableActorStats": [
      { "m_actorStatSo": "gear/ArmorAdd", "m_baseValue": 2.7 } ] },
  { "id": "Shoes", "type": "ClothesSO", "m_id": "Tier1Shoes", "m_category": "Clothes",
    "m_maxStackPerSlot": 1, "m_itemsActionType": "Equipable", "m_slotType": "Feet",
    "m_clothesType": "Feet", "m_serializableActorStats": [
      { "m_actorStatSo": "gear/SpeedScale", "m_baseValue": 1.25 } ] },
  { "id": "Backpack", "type": "ClothesSO", "m_id": "Backpacksack", "m_category": "Bag",
    "m_maxStackPerSlot": 1, "m_itemsActionType": "Equipable", "m_slotType": "Bag",
    "m_clothesType": "None", "m_inventorySlotsToAdd": 2, "m_serializableActorStats": [
      { "m_actorStatSo": "gear/SpeedScale", "m_baseValue": 0.9 } ] },
  { "id": "Salve", "type": "ConsumableSO", "m_id": "KingsSalve", "m_category": "Consumable",
    "m_maxStackPerSlot": 10, "m_itemsActionType": "Usable", "m_slotType": "UsableItem",
    "m_familyCooldown": "Health", "m_cooldown": 2.0, "m_lifeToAdd": 10 },
  { "id": "Bandage", "type": "ConsumableSO", "m_id": "CleanBandage", "m_category": "Consumable",
    "m_maxStackPerSlot": 10, "m_itemsActionType": "Usable", "m_slotType": "UsableItem",
    "m_familyCooldown": "Health", "m_cooldown": 1.0, "m_lifeToAdd": 5 },
  { "id": "Berries", "type": "ConsumableSO", "m_id": "Berries", "m_category": "Consumable",
    "m_maxStackPerSlot": 10, "m_itemsActionType": "Usable", "m_slotType": "UsableItem",
    "m_familyCooldown": "HealOverTime", "m_cooldown": 1.0, "m_lifeToAdd": 1 }
] })";

class SurvivorGearPlayTest : public SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        WriteFile("definitions/inventories/player.json", kGearInventories);
        WriteFile("definitions/gear/gear.json", kGear);
    }

    // A stack put into the survivor's bag, as looting does.
    InventorySlot* IntoBag(const char* key, int quantity) {
        const auto* item = platform::AssetDatabase::Load<InventoryItemSO>(key);
        EXPECT_NE(item, nullptr) << key;
        Inventory* bag = survivor->GetBag();
        return bag->AddItemInFirstFreeSpot(
            InventorySlot(InventorySlotType::All, item, quantity, Rarity::R1, 1.0f, nullptr));
    }
    int EquipmentIndexOf(InventorySlotType type) const {
        Inventory* equipment = player->Equipment();
        for (int i = 0; i < equipment->SlotCount(); ++i)
            if (equipment->GetSlot(i)->SlotType() == type)
                return i;
        return -1;
    }
    std::vector<float> StatTotals() const {
        std::vector<float> totals;
        for (const auto& stat : survivor->GetActorStatModule()->GetAllActorStats()) {
            totals.push_back(stat->TotalValue());
            totals.push_back(stat->TotalValueUnclamped());
        }
        return totals;
    }
};

TEST_F(SurvivorGearPlayTest, WearingAndTakingOffEachPieceRestoresEveryStatExactly) {
    Play();
    Frames(10, kFrame);
    Inventory* equipment = player->Equipment();
    Inventory* bag = survivor->GetBag();
    const ActorStat* armor =
        survivor->GetActorStatModule()->GetActorStat(ActorStatTypes::Armor, false);
    const ActorStat* speedStat =
        survivor->GetActorStatModule()->GetActorStat(ActorStatTypes::Speed, false);
    ASSERT_NE(armor, nullptr);
    ASSERT_NE(speedStat, nullptr);
    const std::vector<float> bare = StatTotals();

    const struct {
        const char* key;
        InventorySlotType slot;
        float armor;
        float speed;
    } pieces[] = {
        {"gear/Helmet", InventorySlotType::Head, 3.3f, 4.0f},
        {"gear/Chest", InventorySlotType::Chest, 7.1f, 4.0f},
        {"gear/Trousers", InventorySlotType::Legs, 2.7f, 4.0f},
        {"gear/Shoes", InventorySlotType::Feet, 0.0f, 5.0f},
        {"gear/Backpack", InventorySlotType::Bag, 0.0f, 3.6f},
    };
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.key);
        InventorySlot* looted = IntoBag(piece.key, 1);
        ASSERT_NE(looted, nullptr);
        const int slot = EquipmentIndexOf(piece.slot);
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(equipment->AddItemAndRemoveFromPreviousInventory(slot, *looted));
        EXPECT_FLOAT_EQ(armor->TotalValue(), piece.armor);
        EXPECT_FLOAT_EQ(speedStat->TotalValue(), piece.speed);
        Frames(10, kFrame);

        int free = -1;
        for (int i = 0; i < bag->SlotCount() && free < 0; ++i)
            if (bag->GetSlot(i)->IsEmpty())
                free = i;
        ASSERT_GE(free, 0);
        ASSERT_TRUE(bag->AddItemAndRemoveFromPreviousInventory(free, *equipment->GetSlot(slot)));
        EXPECT_EQ(StatTotals(), bare) << "taken off, every stat is back exactly";
        bag->GetSlot(free)->RemoveQuantity(1);
        Frames(10, kFrame);
    }

    // Everything at once and back: the chest's health scale keeps the health
    // fraction, and the shoes make the survivor run faster.
    auto* health = survivor->GetComponent<HealthComponent>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->MaxHealth(), 100);
    for (const auto& piece : pieces) {
        InventorySlot* looted = IntoBag(piece.key, 1);
        ASSERT_NE(looted, nullptr);
        ASSERT_TRUE(equipment->AddItemAndRemoveFromPreviousInventory(EquipmentIndexOf(piece.slot),
                                                                     *looted));
    }
    EXPECT_FLOAT_EQ(armor->TotalValue(), 3.3f + 7.1f + 2.7f);
    EXPECT_EQ(health->MaxHealth(), 130);
    EXPECT_FLOAT_EQ(health->GetCurrentHealth(), 130.0f);
    Stick(0.0f, 1.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return HorizontalSpeed() > 4.4f; }, 150, kFrame));
    Frames(60, kFrame);
    EXPECT_NEAR(HorizontalSpeed(), 4.5f, 0.01f) << "Speed 4 x 1.25 x 0.9 with the backpack";
    Stick(0.0f, 0.0f);
}

TEST_F(SurvivorGearPlayTest, ABurstOfEquipmentChangesRefreshesOnceATenthOfASecondAfterTheFirst) {
    Play();
    Frames(10, kFrame);
    auto* user = survivor->UserInventory();
    ASSERT_NE(user, nullptr);
    ASSERT_FALSE(user->IsRefreshPending());
    Inventory* equipment = player->Equipment();
    // Helmet, then shoes 0.04 s later: the refresh is due 0.1 s after the
    // helmet, not pushed back by the shoes.
    ASSERT_TRUE(equipment->AddItemAndRemoveFromPreviousInventory(
        EquipmentIndexOf(InventorySlotType::Head), *IntoBag("gear/Helmet", 1)));
    EXPECT_TRUE(user->IsRefreshPending());
    Frames(2, kFrame);
    ASSERT_TRUE(equipment->AddItemAndRemoveFromPreviousInventory(
        EquipmentIndexOf(InventorySlotType::Feet), *IntoBag("gear/Shoes", 1)));
    Frames(2, kFrame);  // 0.08 s
    EXPECT_TRUE(user->IsRefreshPending());
    Frames(2, kFrame);  // 0.12 s
    EXPECT_FALSE(user->IsRefreshPending());
    Frames(10, kFrame);
    EXPECT_FALSE(user->IsRefreshPending()) << "one refresh for the whole burst";
}

TEST_F(SurvivorGearPlayTest, HealingItemsOfOneFamilyWaitForItsCooldownWhileOtherFamiliesDoNot) {
    Play();
    auto* health = survivor->GetComponent<HealthComponent>();
    ASSERT_NE(health, nullptr);
    auto* target = survivor->GetComponent<PlayerDamageTarget>();
    target->OverrideHealth(50.0f, true);
    InventorySlot* salve = IntoBag("gear/Salve", 3);
    InventorySlot* bandage = IntoBag("gear/Bandage", 3);
    InventorySlot* berries = IntoBag("gear/Berries", 3);
    ASSERT_TRUE(salve != nullptr && bandage != nullptr && berries != nullptr);

    survivor->UseInventoryItem(salve, false);
    EXPECT_EQ(salve->Quantity(), 2);
    EXPECT_FLOAT_EQ(health->GetCurrentHealth(), 60.0f);
    // Another item of the Health family waits for the salve's 2 s.
    survivor->UseInventoryItem(bandage, false);
    EXPECT_EQ(bandage->Quantity(), 3);
    // A heal-over-time item is of another family.
    survivor->UseInventoryItem(berries, false);
    EXPECT_EQ(berries->Quantity(), 2);

    Frames(90, kFrame);  // 1.8 s
    survivor->UseInventoryItem(bandage, false);
    EXPECT_EQ(bandage->Quantity(), 3) << "still cooling down";
    Frames(11, kFrame);  // past 2 s
    survivor->UseInventoryItem(bandage, false);
    EXPECT_EQ(bandage->Quantity(), 2);
    EXPECT_FLOAT_EQ(health->GetCurrentHealth(), 66.0f);

    // At full health a healing item is refused whatever its cooldown.
    target->OverrideHealth(100.0f, true);
    Frames(60, kFrame);
    survivor->UseInventoryItem(salve, false);
    EXPECT_EQ(salve->Quantity(), 2);
}

TEST_F(SurvivorPlayTest, AimingInPlaceTurnsTheSurvivorByQuarterTurnsWithoutMovingIt) {
    Play();
    // Twin-stick controls: the aim stick aims, the movement stick stays free.
    player->OptionsData().SetUseSimpleControllers(false);
    Frames(5, kFrame);
    const Vector3 start = survivor->transform()->position();
    auto* animator = survivor->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    // The aim stick 120 degrees to the right of the survivor's facing (+z).
    platform::InputPlayer& mapping = platform::Input::AddPlayer(0);
    mapping.SetAxis(InputActions::Aim_Horizontal_Action, 0.866f);
    mapping.SetAxis(InputActions::Aim_Vertical_Action, -0.5f);
    Frames(3, kFrame);
    EXPECT_TRUE(animator->GetBool("Aiming"));
    EXPECT_EQ(animator->GetInteger("AimTurnSelector"), 1) << "a quarter turn to the right";
    Frames(60, kFrame);
    const Vector3 facing = survivor->transform()->forward();
    EXPECT_NEAR(facing.x, 1.0f, 0.02f) << "facing within 90 degrees of the aim: no second turn";
    EXPECT_NEAR(facing.z, 0.0f, 0.1f);
    const Vector3 now = survivor->transform()->position();
    EXPECT_NEAR(now.x, start.x, 0.01f) << "turning in place";
    EXPECT_NEAR(now.z, start.z, 0.01f);
    EXPECT_LT(HorizontalSpeed(), 0.01f);
}

// The level with a 60-degree ramp across the survivor's way, 4 m ahead, and
// the survivor's floor on layer 0.
class SurvivorRampPlayTest : public SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        std::string level = testing::kLevel;
        const std::string survivorEntry = R"({ "template": "Survivor Player" })";
        level.replace(level.find(survivorEntry), survivorEntry.size(),
                      R"({ "name": "Ramp", "layer": 0, "position": [0, 0, 5],
    "rotation": [-60, 0, 0], "components": [ { "type": "BoxCollider", "size": [40, 0.5, 6] } ] },
  { "template": "Survivor Player" })");
        WriteFile("scenes/Level.json", level);
        std::string survivorTemplate = testing::kSurvivor;
        const std::string controller = R"({ "type": "HumanController" })";
        survivorTemplate.replace(survivorTemplate.find(controller), controller.size(),
                                 R"({ "type": "HumanController", "floorLayerMask": 1 })");
        WriteFile("templates/Survivor Player.json", survivorTemplate);
    }
};

TEST_F(SurvivorRampPlayTest, WalkingIntoTooSteepGroundSlidesAlongItAndWalkingAwayReleases) {
    Play();
    // Mostly toward the ramp, a little to the right.
    // Held at the ramp's foot (z 5) within 2 s, and sliding along it for
    // half a second more, before any sprint.
    Stick(0.5f, 0.866f);
    Frames(100, kFrame);
    const Vector3 atRamp = survivor->transform()->position();
    float highest = atRamp.y;
    float farthest = atRamp.z;
    for (int i = 0; i < 25; ++i) {
        Frames(1, kFrame);
        highest = std::max(highest, survivor->transform()->position().y);
        farthest = std::max(farthest, survivor->transform()->position().z);
    }
    EXPECT_LT(farthest, 5.0f) << "does not climb the ramp";
    EXPECT_LT(highest, 0.2f);
    EXPECT_NEAR(survivor->transform()->position().x - atRamp.x, 1.0f, 0.1f)
        << "slides along the ramp at the stick's sideways share, 2 m/s";

    Stick(0.0f, -1.0f);
    Frames(20, kFrame);
    EXPECT_LT(body->velocity().z, -1.0f) << "walking away is not held by the ramp";
}
}  // namespace
}  // namespace game
