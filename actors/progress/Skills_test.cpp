/*
 * Checks how learned skills become stat modifiers on the survivor or on equipped weapons, and how
 * skills are matched to items, written as text and looked up. The apply tests hand SkillUtils the
 * complete list of learned skills each time and read the resulting totals from the stat modules,
 * so they cover removal as well as adding. The weapon tests load item definitions into an
 * ItemDatabase first, because a weapon skill is asked about an item by id alone. The remaining
 * tests work on single objects and small tables built in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/progress/GenericPointsPerLevelSO.h"
#include "actors/progress/SkillDatabase.h"
#include "actors/progress/SkillSO.h"
#include "actors/progress/SkillUtils.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/definitions/WeaponSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace game;

namespace {

// With both flags set, the totals in these tests come out as plain sums and products, with no
// limit cutting them.
ActorStatSO Unbounded(ActorStatTypes type) {
    ActorStatSO so;
    so.m_actorStatType = type;
    so.m_forceFloatMin = true;
    so.m_forceFloatMax = true;
    return so;
}

// Gives the skill exactly one modifier; a test that needs other fields sets them on the result.
SkillSO MakeSkill(SkillType type, ActorStatTypes stat, ActorStatOperators op, float value) {
    SkillSO skill;
    skill.m_type = type;
    skill.m_statsModifiers = {MakeActorStatModifier(stat, op, value)};
    return skill;
}

// The stat definitions and skills are handed out by address, so they are members and live as long
// as the test does.
class SkillsApplyTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_survivor = platform::GameObject::Create("Survivor")->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> survivorStats = {{&m_speedSo, 10.0f},
                                                                   {&m_stackSo, 0.0f}};
        m_survivor->Initialize(&survivorStats, nullptr);
        // Both weapons start at the same 20 damage, so a difference between them can come only
        // from a skill or modifier.
        const std::vector<SerializableActorStats> weaponStats = {{&m_damageSo, 20.0f}};
        m_primary = platform::GameObject::Create("Primary")->AddComponent<ActorStatModule>();
        m_primary->Initialize(&weaponStats, nullptr);
        m_secondary = platform::GameObject::Create("Secondary")->AddComponent<ActorStatModule>();
        m_secondary->Initialize(&weaponStats, nullptr);

        m_weaponSkill.m_type = SkillType::Boxer1;
        // Sends this skill's modifiers to the equipped items and not to the survivor.
        m_weaponSkill.m_affectsEquippedItemStats = true;
        // No weapon type is set, so the bat is accepted through this list alone and the bow is
        // not.
        m_weaponSkill.m_alwaysAffectTheseItems = {ItemIds::MeleeBluntTwohandBat};
        m_weaponSkill.m_statsModifiers = {
            MakeActorStatModifier(ActorStatTypes::Damage, ActorStatOperators::Add, 5.0f)};
    }
    void TearDown() override {
        // The extra stack size is static and would carry over into later tests.
        InventoryItemSO::SetExtraStackSize(0);
        EngineTest::TearDown();
    }

    // `skills` is the whole set learned, not an addition to the last call. The bat stands for the
    // primary module and the bow for the secondary; the final true marks the local player.
    void Apply(const std::vector<const SkillSO*>& skills) {
        const EquippedItemStats equipped[] = {{ItemIds::MeleeBluntTwohandBat, m_primary},
                                              {ItemIds::RangedBow, m_secondary}};
        SkillUtils::ApplySkills(*m_survivor, equipped, skills, true);
    }
    float Speed() const { return m_survivor->GetTotalValue(ActorStatTypes::Speed); }
    float PrimaryDamage() const { return m_primary->GetTotalValue(ActorStatTypes::Damage); }
    float SecondaryDamage() const { return m_secondary->GetTotalValue(ActorStatTypes::Damage); }

    ActorStatSO m_speedSo = Unbounded(ActorStatTypes::Speed);
    ActorStatSO m_stackSo = Unbounded(ActorStatTypes::StackSizeBonus);
    ActorStatSO m_damageSo = Unbounded(ActorStatTypes::Damage);
    // Multiplies the base value: 10 * 1.5 = 15.
    SkillSO m_fast = MakeSkill(SkillType::FastMovement, ActorStatTypes::Speed,
                               ActorStatOperators::BaseMultiplication, 1.5f);
    // The fraction tells cutting from rounding: 2.7 must give 2 extra items, while rounding would
    // give 3.
    SkillSO m_organized = MakeSkill(SkillType::Organized1, ActorStatTypes::StackSizeBonus,
                                    ActorStatOperators::Add, 2.7f);
    // The large value would stand out in the total at once if the skill were applied.
    SkillSO m_untyped =
        MakeSkill(SkillType::None, ActorStatTypes::Speed, ActorStatOperators::Add, 100.0f);
    WeaponSkillSO m_weaponSkill;
    ActorStatModule* m_survivor = nullptr;
    ActorStatModule* m_primary = nullptr;
    ActorStatModule* m_secondary = nullptr;
};

// Also passes a null entry and an untyped skill between valid ones, which must not stop the skills
// after them.
TEST_F(SkillsApplyTest, LearnedSkillsGoToTheSurvivorOrToTheEquippedItemsTheyAffect) {
    Apply({&m_fast, &m_organized, &m_untyped, nullptr, &m_weaponSkill});

    EXPECT_EQ(Speed(), 15.0f);  // the untyped skill is skipped
    // 20 from the weapon and 5 from the skill; the skill reaches the bat's module only.
    EXPECT_EQ(PrimaryDamage(), 25.0f);
    EXPECT_EQ(SecondaryDamage(), 20.0f);  // not a weapon the skill accepts
    EXPECT_EQ(InventoryItemSO::ExtraStackSize(), 2);
    // Speed carries only modifiers tagged as Skill here. The tag sets them apart from those of
    // equipment and boosters, which must survive when the skills change.
    for (const ActorStatModifierPtr& modifier :
         *m_survivor->GetModifiersOfStat(ActorStatTypes::Speed))
        EXPECT_EQ(modifier->m_type, ActorStatModifierType::Skill);
}

TEST_F(SkillsApplyTest, SettingSkillsAgainRemovesOnlyTheModifiersOfForgottenSkills) {
    const auto item = MakeActorStatModifier(ActorStatTypes::Speed, ActorStatOperators::Add, 1.0f);
    // Tagged as equipment, so no change of skills may remove it; the Default modifier on the
    // weapon below has the same role.
    m_survivor->AddModifier(item, ActorStatModifierType::EquipableItem);
    const auto booster =
        MakeActorStatModifier(ActorStatTypes::Damage, ActorStatOperators::Add, 3.0f);
    m_primary->AddModifier(booster, ActorStatModifierType::Default);
    Apply({&m_fast, &m_organized, &m_weaponSkill});
    Apply({&m_fast, &m_organized, &m_weaponSkill});  // twice: nothing is added twice
    // The multiplier works on the base alone: 10 * 1.5 + 1 = 16. Were the equipment's 1 multiplied
    // too, the total would be 16.5.
    ASSERT_EQ(Speed(), 16.0f);
    // 20 + 5 + 3: the skill counts once although it was applied twice.
    ASSERT_EQ(PrimaryDamage(), 28.0f);

    // Leaves out two skills: the weapon loses its 5 and keeps the booster, 20 + 3 = 23, and the
    // extra stack size is written again as 0.
    Apply({&m_fast});
    EXPECT_EQ(Speed(), 16.0f);
    EXPECT_EQ(PrimaryDamage(), 23.0f);
    EXPECT_EQ(InventoryItemSO::ExtraStackSize(), 0);

    // An empty list forgets every skill, leaving 10 + 1 for speed.
    Apply({});
    EXPECT_EQ(Speed(), 11.0f);  // the equipment's modifier stays
    EXPECT_EQ(PrimaryDamage(), 23.0f);
}

TEST_F(SkillsApplyTest, OnlyTheLocalPlayerSetsTheExtraStackSize) {
    // Neither the 0 of a reset nor the 2 this skill would write, so either write would show.
    InventoryItemSO::SetExtraStackSize(7);
    SkillUtils::ApplySkills(*m_survivor, {}, std::vector<const SkillSO*>{&m_organized}, false);
    EXPECT_EQ(InventoryItemSO::ExtraStackSize(), 7);
    // The stat itself still changes for a player who is not local; only the static stack size is
    // left alone.
    EXPECT_FLOAT_EQ(m_survivor->GetTotalValue(ActorStatTypes::StackSizeBonus), 2.7f);
}

// Two melee and two ranged weapons of different subtypes, so each subtype filter has one weapon to
// accept and one to refuse.
class WeaponSkillTest : public game::testing::DefinitionsTest {
protected:
    void SetUp() override {
        DefinitionsTest::SetUp();
        WriteItem("Bat", R"({"type": "MeleeWeaponSO", "m_id": "MeleeBluntTwohandBat",
            "m_category": "Weapon", "m_maxStackPerSlot": 1, "m_weaponType": "Melee",
            "m_subType": "Club"})");
        WriteItem("Machete", R"({"type": "MeleeWeaponSO", "m_id": "MeleeSlashOnehandMachete",
            "m_category": "Weapon", "m_maxStackPerSlot": 1, "m_weaponType": "Melee",
            "m_subType": "Knife"})");
        WriteItem("Bow", R"({"type": "RangeWeaponSO", "m_id": "RangedBow",
            "m_category": "Weapon", "m_maxStackPerSlot": 1, "m_weaponType": "Ranged",
            "m_subType": "Bow"})");
        WriteItem("Pistol", R"({"type": "RangeWeaponSO", "m_id": "RangedPistolP30",
            "m_category": "Weapon", "m_maxStackPerSlot": 1, "m_weaponType": "Ranged",
            "m_subType": "Pistol"})");
        std::vector<const GameItemSO*> items;
        for (const char* key : {"items/Bat", "items/Machete", "items/Bow", "items/Pistol"}) {
            const auto* item = platform::AssetDatabase::Load<GameItemSO>(key);
            // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a
            // database with an item missing.
            ASSERT_NE(item, nullptr) << key;
            items.push_back(item);
        }
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(items);
        // Called after SetItems, so the items are in place when the database sets itself up.
        database->Init();
    }
};

TEST_F(WeaponSkillTest, AffectsItemFollowsWeaponTypesSubTypesAndTheAlwaysList) {
    // With no subtype listed, the weapon type alone decides, so both the bat and the machete
    // match.
    WeaponSkillSO anyMelee;
    anyMelee.m_weaponTypes = {WeaponType::Melee};
    // A subtype list narrows only its own weapon type: Knife refuses the bat, and Bow refuses the
    // pistol.
    WeaponSkillSO knivesAndBows;
    knivesAndBows.m_weaponTypes = {WeaponType::Melee, WeaponType::Ranged};
    knivesAndBows.m_meleeWeaponTypes = {MeleeWeaponType::Knife};
    knivesAndBows.m_rangedWeaponTypes = {RangedWeaponType::Bow};
    // Has no weapon types, so only the listed ids match. The list counts even for an id the
    // database does not know, while a match by type needs the item's definition.
    WeaponSkillSO onlyListed;
    onlyListed.m_alwaysAffectTheseItems = {ItemIds::RangedPistolP30, ItemIds::Nothing};

    struct Case {
        const WeaponSkillSO* skill;
        ItemIds item;
        bool expected;
    };
    const Case cases[] = {
        {&anyMelee, ItemIds::MeleeBluntTwohandBat, true},
        {&anyMelee, ItemIds::MeleeSlashOnehandMachete, true},
        {&anyMelee, ItemIds::RangedBow, false},
        {&knivesAndBows, ItemIds::MeleeBluntTwohandBat, false},
        {&knivesAndBows, ItemIds::MeleeSlashOnehandMachete, true},
        {&knivesAndBows, ItemIds::RangedBow, true},
        {&knivesAndBows, ItemIds::RangedPistolP30, false},
        {&onlyListed, ItemIds::RangedPistolP30, true},
        {&onlyListed, ItemIds::Nothing, true},  // not even in the database
        {&onlyListed, ItemIds::RangedBow, false},
        {&anyMelee, ItemIds::RangedPistolEoka, false},  // not in the database
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        EXPECT_EQ(c.skill->AffectsItem(c.item), c.expected);
    }
}

// A custom string replaces the computed text; without one, the text comes from the first modifier.
TEST(SkillTextTest, ValueStringShowsTheFirstModifierSignedAndAsPercentage) {
    struct Case {
        ActorStatOperators op;
        float value;
        bool percentage;
        std::string custom;
        std::string expected;
    };
    // A multiplier is shown as its distance from 1: 1.15 gives 15, and 0.8 gives 20 with a plus
    // sign all the same. An added value keeps its sign: -0.125 as a percentage is -12.5, which
    // becomes -12 and not -13. Zero has no sign.
    const Case cases[] = {
        {ActorStatOperators::BaseMultiplication, 1.15f, true, "", "+15%"},
        {ActorStatOperators::BaseMultiplication, 0.8f, true, "", "+20%"},  // the magnitude
        {ActorStatOperators::Add, 2.0f, false, "", "+2"},
        {ActorStatOperators::Add, -0.125f, true, "", "-12%"},  // halves round to even
        {ActorStatOperators::Add, 0.0f, false, "", "0"},
        {ActorStatOperators::Add, 2.0f, false, "x2 loot", "x2 loot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SkillSO skill = MakeSkill(SkillType::Sturdy1, ActorStatTypes::Health, c.op, c.value);
        skill.m_isPercentage = c.percentage;
        skill.m_customValueString = c.custom;
        EXPECT_EQ(skill.GetValueString(), c.expected);
    }
    SkillSO empty;
    EXPECT_EQ(empty.GetValueString(), "");
    // A null first modifier is treated like an empty list and gives no text.
    empty.m_statsModifiers = {nullptr};
    EXPECT_EQ(empty.GetValueString(), "");
}

// 123 is written unchanged, so the 01 of a new skill is its default index 1 padded with a zero.
TEST(SkillTextTest, ResourceNameWritesTheAtlasIndexWithAtLeastTwoDigits) {
    SkillSO skill;
    EXPECT_EQ(skill.ResourceName(), "SkillScreenshotAtlas01");
    skill.m_atlasIndex = 123;
    EXPECT_EQ(skill.ResourceName(), "SkillScreenshotAtlas123");
}

class SkillDatabaseTest : public platform::testkit::EngineTest {};

TEST_F(SkillDatabaseTest, FindsSkillsByTypeWithinTheTableAndTheLaterDuplicateWins) {
    const SkillSO sturdy =
        MakeSkill(SkillType::Sturdy2, ActorStatTypes::Health, ActorStatOperators::Add, 1.0f);
    const SkillSO first =
        MakeSkill(SkillType::Medic1, ActorStatTypes::Health, ActorStatOperators::Add, 1.0f);
    const SkillSO second =
        MakeSkill(SkillType::Medic1, ActorStatTypes::Health, ActorStatOperators::Add, 2.0f);
    const SkillSO none =
        MakeSkill(SkillType::None, ActorStatTypes::Health, ActorStatOperators::Add, 1.0f);
    auto* database = platform::GameObject::Create("Skills")->AddComponent<SkillDatabase>();
    ASSERT_EQ(SkillDatabase::Instance(), database);
    // `first` and `second` share a type, and the order in this list decides between them. The null
    // entry and the skill of type None must not disturb the others.
    database->SetSkills({&sturdy, nullptr, &first, &none, &second});

    EXPECT_EQ(database->GetSkill(SkillType::Sturdy2), &sturdy);
    // Compares addresses: the database returns the very object it was given, so the skills must
    // outlive it.
    EXPECT_EQ(database->GetSkill(SkillType::Medic1), &second);
    EXPECT_EQ(database->GetSkill(SkillType::FastMovement), nullptr);
    // A skill of type None was in the list, yet None never finds one.
    EXPECT_EQ(database->GetSkill(SkillType::None), nullptr);
    EXPECT_EQ(database->GetSkill(SkillType::Medic2), nullptr);  // past the largest
    EXPECT_EQ(database->GetSkill(SkillType::Commando3), nullptr);

    // The first database keeps the Instance role while it exists; a later one does not take over.
    auto* later = platform::GameObject::Create("Later")->AddComponent<SkillDatabase>();
    EXPECT_EQ(SkillDatabase::Instance(), database);
    platform::Object::Destroy(later->gameObject());
    // The frame lets the destruction take effect. Removing the later database must not clear an
    // Instance that belongs to the first.
    Frames(1);
    EXPECT_EQ(SkillDatabase::Instance(), database);
    platform::Object::Destroy(database->gameObject());
    Frames(1);
    // The owner clears Instance when it goes, so callers get null and not a pointer to a destroyed
    // component.
    EXPECT_EQ(SkillDatabase::Instance(), nullptr);
}

TEST(PointsPerLevelTest, GivesThePointsOfTheFirstRowOfTheLevelOrZero) {
    GenericPointsPerLevelSO points;
    // Each row is a level and its points. Level 3 appears twice and the first row wins, the
    // reverse of SkillDatabase, where the later one does. Level 2 has no row and gives 0, not the
    // points of level 1.
    points.m_pointElements = {{1, 2}, {3, 5}, {3, 9}};
    EXPECT_EQ(points.GetPointsAtLevel(1), 2);
    EXPECT_EQ(points.GetPointsAtLevel(3), 5);
    EXPECT_EQ(points.GetPointsAtLevel(2), 0);
    // Counts rows, not distinct levels, so the repeated level counts twice.
    EXPECT_EQ(points.Length(), 3);
}

}  // namespace
