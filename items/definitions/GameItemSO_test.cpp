// Item definitions: fields read and checked from JSON, stack sizes with the
// stack-size bonus, drop weights after recent awards, keywords, weapon
// behaviours and building levels.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/definitions/SpawnItemSO.h"
#include "items/definitions/WeaponSO.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

using namespace game;
using game::testing::DefinitionsTest;

namespace {

class ItemDefinitionTest : public DefinitionsTest {
protected:
    void TearDown() override {
        InventoryItemSO::SetExtraStackSize(0);
        DefinitionsTest::TearDown();
    }
};

}  // namespace

TEST_F(ItemDefinitionTest, MeleeWeaponReadsEveryLevelOfItsFields) {
    WriteItem("Machete", R"({
        "type": "MeleeWeaponSO", "m_id": "MeleeSlashOnehandMachete", "m_category": "Weapon",
        "m_rarity": "R2", "m_dropWeight": 0.5, "m_lootLevel": 4, "m_onlyLootable": true,
        "m_tag": "Event", "m_nameKey": "MACHETE", "m_icon": "machete",
        "m_itemsActionType": "Equipable", "m_slotType": "MainWeapon", "m_maxStackPerSlot": 1,
        "m_familyCooldown": "Health", "m_cooldown": 1.5, "m_hardCoinsCost": 12,
        "m_weaponType": "Melee", "m_isCancelable": true, "m_canBeUsedByAutoplay": false,
        "m_subType": "Knife", "m_canSneakAttack": true })");
    platform::ContentErrors errors;
    const auto* item = platform::AssetDatabase::Load<MeleeWeaponSO>("items/Machete", &errors);
    ASSERT_NE(item, nullptr) << errors.ToString();
    EXPECT_EQ(item->Id(), ItemIds::MeleeSlashOnehandMachete);
    EXPECT_EQ(item->Category(), ItemCategories::Weapon);
    EXPECT_EQ(item->Rarity(), Rarity::R2);
    EXPECT_FLOAT_EQ(item->DropWeightRaw(), 0.5f);
    EXPECT_EQ(item->LootLevel(), 4);
    EXPECT_TRUE(item->OnlyLootable());
    EXPECT_EQ(item->Tag(), "Event");
    EXPECT_EQ(item->BigIcon(), "machete");  // no big icon: the icon
    EXPECT_EQ(item->ItemsActionType(), ItemsActionType::Equipable);
    EXPECT_EQ(item->SlotType(), InventorySlotType::MainWeapon);
    EXPECT_EQ(item->FamilyCooldown(), ItemFamilyType::Health);
    EXPECT_FLOAT_EQ(item->Cooldown(), 1.5f);
    EXPECT_FLOAT_EQ(item->HardCoinsCost(), 12.0f);
    EXPECT_TRUE(item->IsCancelable());
    EXPECT_FALSE(item->CanBeUsedByAutoplay());
    EXPECT_EQ(item->SubType(), MeleeWeaponType::Knife);
    EXPECT_TRUE(item->CanSneakAttack());
    EXPECT_EQ(item->ToString(), "Item Machete Id: MeleeSlashOnehandMachete Category: Weapon");
}

TEST_F(ItemDefinitionTest, BadFieldIsReportedWithFileAndFieldAndTheAssetDropped) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"type": "InventoryItemSO", "m_id": "Hardcoin", "m_category": "Resources",
             "m_maxStackPerSlot": 1})",
         "m_id"},
        {R"({"type": "InventoryItemSO", "m_id": "HardCoin", "m_category": "Money",
             "m_maxStackPerSlot": 1})",
         "m_category"},
        {R"({"type": "InventoryItemSO", "m_id": "HardCoin", "m_maxStackPerSlot": 1})",
         "m_category"},
        {R"({"type": "InventoryItemSO", "m_id": "HardCoin", "m_category": "Resources",
             "m_maxStackPerSlot": 0})",
         "m_maxStackPerSlot"},
        {R"({"type": "InventoryItemSO", "m_id": "HardCoin", "m_category": "Resources",
             "m_maxStackPerSlot": 1, "m_hardCoinsCost": -2})",
         "m_hardCoinsCost"},
        {R"({"type": "InventoryItemSO", "m_id": "HardCoin", "m_category": "Resources",
             "m_maxStackPerSlot": 1, "m_dropWeight": "heavy"})",
         "m_dropWeight"},
        {R"({"type": "InventoryItemSO", "m_id": "HardCoin", "m_category": "Resources",
             "m_maxStackPerSlot": 1, "m_maxStack": 5})",
         "m_maxStack"},
        {R"({"type": "ClothesSO", "m_id": "Tier1Helmet", "m_category": "Clothes",
             "m_maxStackPerSlot": 1, "m_clothesType": "Hat"})",
         "m_clothesType"},
        {R"({"type": "ConsumableSO", "m_id": "WaterBottle", "m_category": "Consumable",
             "m_maxStackPerSlot": 5, "m_wasteItem": "Bottle"})",
         "m_wasteItem"},
        {R"({"type": "ConsumableSO", "m_id": "Apple", "m_category": "Consumable",
             "m_maxStackPerSlot": 5, "m_vitalsConsumable": [{"m_vitalStateType": "Hunger",
             "m_value": 5}]})",
         "m_vitalsConsumable[0].m_vitalStateType"},
        {R"({"type": "BuildingSO", "m_id": "ArmoryLevel1", "m_category": "Building",
             "m_maxStackPerSlot": 1, "m_levels": ["items/ArmoryLevel9"]})",
         "m_levels"},
        {R"({"type": "TechnologyItemSO", "m_id": "ArmoryTechnologyLevel2",
             "m_category": "Technology", "m_maxStackPerSlot": 1,
             "m_technologyLevelData": {"m_technologyType": "Armory", "m_level": 2}})",
         "m_technologyLevelData.m_technologyType"},
        {R"({"type": "WalkieSO", "m_id": "Walkie1", "m_category": "Walkie",
             "m_maxStackPerSlot": 1,
             "m_citySurvivorGenerationData": {"m_minRarity": "R4", "m_maxRarity": "R2"}})",
         "m_citySurvivorGenerationData.m_maxRarity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        WriteItem("Bad", c.json);
        platform::ContentErrors errors;
        EXPECT_EQ(platform::AssetDatabase::Load<GameItemSO>("items/Bad", &errors), nullptr);
        bool named = false;
        for (const platform::ContentError& error : errors) {
            if (error.file.ends_with("items/Bad.json") && error.field == c.field)
                named = true;
        }
        EXPECT_TRUE(named) << errors.ToString();
    }
}

TEST_F(ItemDefinitionTest, StackSizeBonusGrowsOnlyStacksOfSixOrMore) {
    WriteItem("Five", R"({"type": "InventoryItemSO", "m_id": "Laptop",
                          "m_category": "Resources", "m_maxStackPerSlot": 5})");
    WriteItem("Six", R"({"type": "InventoryItemSO", "m_id": "Rope",
                         "m_category": "Resources", "m_maxStackPerSlot": 6})");
    const auto* five = platform::AssetDatabase::Load<InventoryItemSO>("items/Five");
    const auto* six = platform::AssetDatabase::Load<InventoryItemSO>("items/Six");
    ASSERT_NE(five, nullptr);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->MaxStackPerSlot(), 6);
    InventoryItemSO::SetExtraStackSize(4);
    EXPECT_EQ(five->MaxStackPerSlot(), 5);
    EXPECT_EQ(six->MaxStackPerSlot(), 10);
    InventoryItemSO::SetExtraStackSize(0);
    EXPECT_EQ(six->MaxStackPerSlot(), 6);
}

TEST(GameItemSOTest, DropWeightFallsWithTimesAwardedRecently) {
    const game::testing::TestItemSO item({.dropWeight = 10.0f});
    EXPECT_FLOAT_EQ(item.DropWeight(), 10.0f);
    item.SetTimesAwardedRecently(16);
    EXPECT_FLOAT_EQ(item.DropWeight(), 2.0f);  // 10 / (0.5 * 16^0.75 + 1)
    EXPECT_FLOAT_EQ(item.DropWeightRaw(), 10.0f);
    EXPECT_FLOAT_EQ(GameItemSO::ModifyDropWeightByTimesAwarded(10.0f, 0), 10.0f);
    EXPECT_FLOAT_EQ(GameItemSO::ModifyDropWeightByTimesAwarded(3.0f, 1), 2.0f);
}

TEST_F(ItemDefinitionTest, InitAddsTypeKeywordsOnEveryCall) {
    WriteItem("Gun", R"({"type": "RangeWeaponSO", "m_id": "RangedRifleAK47",
        "m_category": "Weapon", "m_maxStackPerSlot": 1, "m_weaponType": "Ranged",
        "m_subType": "Assault", "m_keywords": ["Loud"]})");
    const auto* gun = platform::AssetDatabase::Load<RangeWeaponSO>("items/Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->HasKeywords(std::vector<std::string>{}));
    EXPECT_FALSE(gun->HasKeyword(WeaponType::Ranged));
    gun->Init();
    gun->Init();
    EXPECT_EQ(gun->Keywords(),
              (std::vector<std::string>{"Loud", "WeaponType:Ranged", "RangedWeaponType:Assault",
                                        "WeaponType:Ranged", "RangedWeaponType:Assault"}));
    EXPECT_TRUE(gun->HasKeyword(RangedWeaponType::Assault));
    EXPECT_TRUE(gun->HasKeywords(std::vector<std::string>{"Loud", "WeaponType:Ranged"}));
    EXPECT_FALSE(gun->HasKeywords(std::vector<std::string>{"Loud", "WeaponType:Melee"}));
}

TEST_F(ItemDefinitionTest, WeaponTypeChoosesTheBehaviourThatHandlesIt) {
    const std::pair<const char*, SequenceTypes> cases[] = {
        {"Ranged", SequenceTypes::RangeWeapon},
        {"Melee", SequenceTypes::MeleeWeapon},
        {"Throwable", SequenceTypes::ThrowGrenade},
        {"Trap", SequenceTypes::Attach},
        {"None", SequenceTypes::None},
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        WriteItem("W", std::string(R"({"type": "WeaponSO", "m_id": "C4", "m_category": "Weapon",
                       "m_maxStackPerSlot": 1, "m_weaponType": ")") +
                           type + "\"}");
        const auto* weapon = platform::AssetDatabase::Load<WeaponSO>("items/W");
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->GetSequenceType(), expected);
    }
}

TEST_F(ItemDefinitionTest, BuildingLevelsClampToTheDefinedLevels) {
    WriteItem("Bench", R"({"type": "BenchSO", "m_id": "BenchArmory", "m_category": "Anchorable",
        "m_maxStackPerSlot": 1, "m_containTypeTechnology": "ArmoryTech",
        "m_taskTypeOfBench": "CraftingBench", "m_citySurvivorAttributeToModifiedTask": "Military"})");
    for (int level = 1; level <= 3; ++level) {
        WriteItem("ArmoryLevel" + std::to_string(level),
                  R"({"type": "BuildingSO", "m_id": "ArmoryLevel)" + std::to_string(level) +
                      R"(", "m_category": "Building", "m_maxStackPerSlot": 1, "m_level": )" +
                      std::to_string(level) +
                      R"(, "m_levels": ["items/ArmoryLevel1", "items/ArmoryLevel2",
                                       "items/ArmoryLevel3"], "m_benchSO": "items/Bench",
                         "m_statsModifiers": [{"m_actorStatType": "Speed",
                             "m_actorStatOperator": "Add", "m_value": 2}]})");
    }
    platform::ContentErrors errors;
    const auto* first = platform::AssetDatabase::Load<BuildingSO>("items/ArmoryLevel1", &errors);
    const auto* last = platform::AssetDatabase::Load<BuildingSO>("items/ArmoryLevel3", &errors);
    ASSERT_TRUE(first != nullptr && last != nullptr) << errors.ToString();
    EXPECT_EQ(first->GetNextLevelSO()->Id(), ItemIds::ArmoryLevel2);
    EXPECT_EQ(last->IndexLevel(), 2);
    EXPECT_EQ(last->GetNextLevelSO(), nullptr);
    EXPECT_EQ(last->GetLevelSO(0), first);
    EXPECT_EQ(first->GetLevelSO(7), last);
    ASSERT_NE(first->Bench(), nullptr);
    EXPECT_EQ(first->Bench()->ContainTypeTechnology(), TechnologyTypes::ArmoryTech);
    EXPECT_EQ(first->Bench()->GetCitySurvivorAttributeType(), CitySurvivorAttributeTypes::Military);
    EXPECT_EQ(first->Bench()->MaxTasks(), 3);
    ASSERT_EQ(first->StatsModifiers().size(), 1u);
    EXPECT_EQ(first->StatsModifiers()[0]->m_actorStatType, ActorStatTypes::Speed);
}

TEST_F(ItemDefinitionTest, ConsumableKeepsItsDefaultsAndWasteItem) {
    WriteItem("Water", R"({"type": "ConsumableSO", "m_id": "WaterBottle",
        "m_category": "Consumable", "m_maxStackPerSlot": 10, "m_wasteItem": "EmptyBottle"})");
    const auto* water = platform::AssetDatabase::Load<ConsumableSO>("items/Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->WasteItem(), ItemIds::EmptyBottle);
    EXPECT_TRUE(water->VitalsConsumable().empty());
    EXPECT_FLOAT_EQ(water->AnimDuration(), 1.0f);
    EXPECT_EQ(ItemAndQuantity(water, 3).ToString(), "Item: Water, Quantity: 3");
}

TEST_F(ItemDefinitionTest, ClothesMergeTheirStatsIntoTheWearerWhileWorn) {
    WriteFile("definitions/stats/Speed.json", R"({"type": "ActorStatSO",
        "m_actorStatType": "Speed", "m_mergeOperator": "Add", "m_forceFloatMax": true,
        "m_forceFloatMin": true})");
    WriteFile("definitions/stats/Armour.json", R"({"type": "ActorStatSO",
        "m_actorStatType": "MeleeAttackSpeed", "m_forceFloatMax": true})");
    WriteItem("Boots", R"({"type": "ClothesSO", "m_id": "Tier1Shoes", "m_category": "Clothes",
        "m_maxStackPerSlot": 1, "m_clothesType": "Feet", "m_serializableActorStats": [
            {"m_actorStatSo": "stats/Speed", "m_baseValue": 2},
            {"m_actorStatSo": "stats/Armour", "m_baseValue": 7}]})");
    platform::ContentErrors errors;
    const auto* boots = platform::AssetDatabase::Load<ClothesSO>("items/Boots", &errors);
    ASSERT_NE(boots, nullptr) << errors.ToString();
    const SerializableActorStats* found = nullptr;
    EXPECT_TRUE(boots->SearchStat(ActorStatTypes::MeleeAttackSpeed, found));
    EXPECT_FLOAT_EQ(found->m_baseValue, 7.0f);
    EXPECT_FALSE(boots->SearchStat(ActorStatTypes::GatheringCutSpeed, found));
    EXPECT_EQ(found, nullptr);

    ActorStatModule* wearer =
        platform::GameObject::Create("Wearer")->AddComponent<ActorStatModule>();
    const std::vector<SerializableActorStats> stats = {
        {platform::AssetDatabase::Load<ActorStatSO>("stats/Speed"), 5.0f}};
    wearer->Initialize(&stats, nullptr);
    std::vector<ActorStatModifierPtr> worn = {MakeActorStatModifier(
        ActorStatTypes::Speed, ActorStatOperators::Add, 100.0f)};  // replaced on wearing
    boots->GenerateClothesStatModifiers(*wearer, true, worn);
    ASSERT_EQ(worn.size(), 1u);  // the stat without a merge operator is not merged
    EXPECT_EQ(worn[0]->m_type, ActorStatModifierType::Clothes);
    EXPECT_EQ(worn[0]->Context, "Clothes");
    EXPECT_FLOAT_EQ(wearer->GetTotalValue(ActorStatTypes::Speed), 7.0f);

    boots->GenerateClothesStatModifiers(*wearer, false, worn);
    EXPECT_EQ(worn.size(), 1u);
    EXPECT_FLOAT_EQ(wearer->GetTotalValue(ActorStatTypes::Speed), 5.0f);
}

TEST_F(ItemDefinitionTest, SpawnItemWithoutLoaderAnswersFailure) {
    WriteItem("Zombie", R"({"type": "SpawnItemSO", "m_id": "ZombieMale0",
        "m_category": "CommonZombies", "m_itemTemplate": "templates/Zombie",
        "m_defaultPoolSize": 4, "m_poolFullPolicy": "RecycleOlder"})");
    const auto* zombie = platform::AssetDatabase::Load<SpawnItemSO>("items/Zombie");
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->GetPoolId(), "templates/Zombie");
    EXPECT_EQ(zombie->ReadableName(), "Zombie ZombieMale0");
    EXPECT_TRUE(zombie->HasToCreatePool());
    EXPECT_EQ(zombie->GetFullPolicy(), PoolFullPolicies::RecycleOlder);

    platform::LogCapture log;
    int answers = 0;
    zombie->LoadInstance(
        [&](bool success, IPoolInstance* instance) {
            ++answers;
            EXPECT_FALSE(success);
            EXPECT_EQ(instance, nullptr);
        },
        false);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(
        log.Contains("[ERROR] Can't load instance for pool creation of item: Zombie "
                     "ZombieMale0"));
}

namespace {
class SpeedBoosterTestSO : public BoosterSO {};
REGISTER_ASSET(SpeedBoosterTestSO);
}  // namespace

TEST_F(ItemDefinitionTest, ConsumableReadsItsEffects) {
    WriteFile("definitions/boosters/Rush.json",
              R"({"type": "SpeedBoosterTestSO", "m_boosterType": "Speed"})");
    WriteFile("definitions/conditions/Fever.json",
              R"({"type": "ConditionSO", "m_conditionType": "Fever"})");
    WriteItem("Drink", R"({"type": "ConsumableSO", "m_id": "EnergyDrink",
        "m_category": "Consumable", "m_maxStackPerSlot": 5,
        "m_vitalsConsumable": [{"m_vitalStateType": "Stamina", "m_value": 30,
                                "m_vitalStateLevel": "Level02"}],
        "m_conditions": [{"m_conditionSO": "conditions/Fever", "m_probability": 0.25,
                          "m_activeTime": 60}],
        "m_boosters": [
            {"m_boosterSO": "boosters/Rush", "m_effectDuration": 30, "m_totalEffectValue": 2}]})");
    platform::ContentErrors errors;
    const auto* drink = platform::AssetDatabase::Load<ConsumableSO>("items/Drink", &errors);
    ASSERT_NE(drink, nullptr) << errors.ToString();
    ASSERT_EQ(drink->VitalsConsumable().size(), 1u);
    EXPECT_EQ(drink->VitalsConsumable()[0].VitalStateType(), VitalStateTypes::Stamina);
    EXPECT_EQ(drink->VitalsConsumable()[0].VitalStateLevel(), VitalStateLevel::Level02);
    ASSERT_EQ(drink->Conditions().size(), 1u);
    EXPECT_EQ(drink->Conditions()[0].ConditionType(), ConditionTypes::Fever);
    EXPECT_FLOAT_EQ(drink->Conditions()[0].m_probability, 0.25f);
    ASSERT_EQ(drink->Boosters().size(), 1u);
    EXPECT_EQ(drink->Boosters()[0].m_boosterSO->m_boosterType, BoosterTypes::Speed);
    EXPECT_FLOAT_EQ(drink->Boosters()[0].m_effectDuration, 30.0f);

    WriteItem("Bad", R"({"type": "ConsumableSO", "m_id": "EnergyDrink",
        "m_category": "Consumable", "m_maxStackPerSlot": 5, "m_boosters": [
            {"m_boosterSO": "boosters/Rush", "m_effectDuration": 0}]})");
    errors = {};
    EXPECT_EQ(platform::AssetDatabase::Load<ConsumableSO>("items/Bad", &errors), nullptr);
    EXPECT_NE(errors.ToString().find("m_boosters[0].m_effectDuration"), std::string::npos)
        << errors.ToString();
}

TEST_F(ItemDefinitionTest, AnItemAndQuantityListKeepsOnlyItsSoundEntries) {
    WriteItem("Apple", R"({"type": "InventoryItemSO", "m_id": "Apple", "m_category": "Resources",
        "m_maxStackPerSlot": 10})");
    struct Case {
        const char* itemKey;
        const char* json;
    };
    const Case cases[] = {
        {"m_inventoryItem", R"({"list": [{"m_inventoryItem": "items/Apple", "m_quantity": 2},
            {"m_inventoryItem": "items/Apple", "m_quantity": 0},
            {"m_inventoryItem": "items/Pear", "m_quantity": 1},
            {"m_quantity": 4}]})"},
        {"m_item", R"({"list": [{"m_item": "items/Apple", "m_quantity": 2},
            {"m_item": "items/Apple", "m_quantity": 0},
            {"m_item": "items/Pear", "m_quantity": 1},
            {"m_quantity": 4}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemKey);
        const nlohmann::json node = nlohmann::json::parse(c.json);
        platform::ContentErrors errors;
        platform::JsonReader reader(node, "costs.json", "", errors);
        std::vector<ItemAndQuantity> out;
        ReadItemAndQuantityList(reader, "list", out, c.itemKey);
        ASSERT_EQ(out.size(), 1u) << errors.ToString();
        EXPECT_EQ(out[0].InventoryItem()->Id(), ItemIds::Apple);
        EXPECT_EQ(out[0].Quantity(), 2);
        const std::string text = errors.ToString();
        EXPECT_NE(text.find("list[1].m_quantity: must be at least 1"), std::string::npos) << text;
        EXPECT_NE(text.find("list[2]." + std::string(c.itemKey)), std::string::npos) << text;
        EXPECT_NE(text.find("list[3]." + std::string(c.itemKey)), std::string::npos) << text;
    }
}
