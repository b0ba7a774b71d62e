/*
 * Runs stat modules on real game objects and checks their totals, their change events and the log
 * lines they leave. The fixture owns the stat definitions and a list of stats that reported a
 * change; MakeModule builds a module on those definitions and subscribes the list to it. The list
 * grows with each event until a test clears it, so a count covers everything since the last clear.
 * Tests that need other start data create their own module, and the last one reads its data from
 * JSON.
 */
#include "actors/stats/ActorStatModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/stats/ActorStatUtils.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;
using Op = ActorStatOperators;
using Kind = ActorStatModifierType;

namespace {

// The stats hand out pointers to these definitions, so the definitions are members that stay in
// place while a test runs.
class ActorStatModuleTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A definition's bounds both default to 0, which would clamp each total to 0. The wide
        // range lets the sums below come through unchanged.
        for (auto [so, type] :
             {std::pair{&m_damage, ActorStatTypes::Damage}, {&m_armor, ActorStatTypes::Armor}}) {
            so->m_actorStatType = type;
            so->m_minValue = -1000.0f;
            so->m_maxValue = 1000.0f;
        }
        // Armor keeps the default merge operator None, which is what leaves it out in the merge
        // test.
        m_damage.m_mergeOperator = Op::Add;
    }

    // Two Damage stats (a weapon's primary and secondary hit) and one Armor.
    ActorStatModule* MakeModule(const char* name = "Hero") {
        auto* module = platform::GameObject::Create(name)->AddComponent<ActorStatModule>();
        // Two stats share one definition and type but differ in base value, so a test can tell
        // which of them a lookup returned.
        const std::vector<SerializableActorStats> stats = {
            {&m_damage, 10.0f}, {&m_damage, 20.0f}, {&m_armor, 5.0f}};
        module->Initialize(&stats, nullptr);
        // Subscribed after Initialize, so the list holds only what the test itself causes.
        module->ModifiersChanged().Subscribe(
            this, [this](ActorStat& stat) { m_changed.push_back(&stat); });
        return module;
    }

    ActorStatSO m_damage;
    ActorStatSO m_armor;
    // One entry per event, in the order raised; the same stat appears again if it changes again.
    std::vector<ActorStat*> m_changed;
};

}  // namespace

TEST_F(ActorStatModuleTest, AModifierGoesIntoEveryStatOfItsTypeAsOneSharedRecord) {
    ActorStatModule* module = MakeModule();
    // One modifier of 5 makes the totals 10 + 5 = 15 and 20 + 5 = 25.
    const auto hit = MakeActorStatModifier(ActorStatTypes::Damage, Op::Add, 5.0f);
    EXPECT_TRUE(module->AddModifier(hit, Kind::Skill));
    const auto& stats = module->GetAllActorStats();
    EXPECT_EQ(stats[0]->TotalValue(), 15.0f);
    EXPECT_EQ(stats[1]->TotalValue(), 25.0f);
    // Compares the pointers, not the values: both stats must hold the same record, because removal
    // looks for that very record.
    EXPECT_EQ(stats[0]->ActorStatModifiers()[0], stats[1]->ActorStatModifiers()[0]);
    EXPECT_EQ(m_changed, (std::vector<ActorStat*>{stats[0].get(), stats[1].get()}))
        << "once per stat that changed";
    // A lookup by type stops at the first Damage stat and does not sum the two, which would give
    // 40.
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Damage), 15.0f) << "the first of the type";

    m_changed.clear();
    EXPECT_TRUE(module->RemoveModifier(hit));
    EXPECT_EQ(stats[1]->TotalValue(), 20.0f);
    EXPECT_EQ(m_changed.size(), 2u);
}

// Each expected total is the base plus every contribution: the skill adds 5, and the item's base
// factor of 1.5 adds 10 * (1.5 - 1) = 5.
TEST_F(ActorStatModuleTest, FoldsByOwnerAndRemovesAnOwnersModifiersAsAGroup) {
    ActorStatModule* module = MakeModule();
    const auto skill = MakeActorStatModifier(ActorStatTypes::Damage, Op::Add, 5.0f);
    const auto item = MakeActorStatModifier(ActorStatTypes::Damage, Op::BaseMultiplication, 1.5f);
    const auto clothes =
        MakeActorStatModifier(ActorStatTypes::Armor, Op::TotalMultiplication, 2.0f);
    module->AddModifier(skill, Kind::Skill);
    // Stamped by hand before the add, so the Skill context passed next must not replace it. The
    // group removal of Skill below depends on this: it has to leave the item in place.
    item->m_type = Kind::EquipableItem;
    module->AddModifier(item, Kind::Skill);
    EXPECT_EQ(item->m_type, Kind::EquipableItem) << "AddModifier keeps an owner already stamped";
    module->AddModifiers(std::vector{clothes}, Kind::Clothes);
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Damage), 20.0f);  // 10 + 5 + 5
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Armor), 10.0f);

    // Drops the events of the adds above; otherwise the check for no events could not pass.
    m_changed.clear();
    module->ResetAllModifiersWithContext(Kind::Skill);
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Damage), 15.0f) << "the item's scaling stays";
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Armor), 10.0f);
    EXPECT_TRUE(m_changed.empty()) << "a group removal raises no event";

    // The group removal took this record out of the stats, so adding it again counts it once: 10 +
    // 5 + 5 = 20. Were it still stamped Skill, the next reset would remove it and leave 15.
    module->AddModifiers(std::vector{skill}, Kind::DifficultySystem);
    EXPECT_EQ(skill->m_type, Kind::DifficultySystem) << "AddModifiers stamps over an owner";
    module->ResetAllModifiersWithContext(Kind::Skill);
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Damage), 20.0f)
        << "the record belongs to its new owner";
}

TEST_F(ActorStatModuleTest, ModifiersWithoutAStatOfTheirTypeAreRefused) {
    ActorStatModule* module = MakeModule();
    const auto speed = MakeActorStatModifier(ActorStatTypes::Speed, Op::Add, 1.0f);
    // The module has only Damage and Armor stats. The capture starts after it is built, so the
    // count of two stands for the refused add and the refused remove.
    LogCapture log;
    EXPECT_FALSE(module->AddModifier(speed, Kind::Default));
    EXPECT_FALSE(module->RemoveModifier(speed));
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "There isn't an actor stat for the modifier Speed"));
    EXPECT_FALSE(module->AddModifier(nullptr, Kind::Default));
    EXPECT_TRUE(log.Contains(LogType::Error, "Actor Stat Modifier can not be null."));
    // The call for a whole list reports a miss as a plain log entry, the single calls as an error.
    EXPECT_FALSE(module->RemoveModifiers(std::vector{speed}));
    EXPECT_TRUE(log.Contains(LogType::Log, "There isn't an actor stat for the modifiers"));

    const auto never = MakeActorStatModifier(ActorStatTypes::Armor, Op::Add, 1.0f);
    EXPECT_FALSE(module->RemoveModifier(never)) << "a stat of the type, but not that record";
    // Covers all the calls above: a refused add or remove raises no event.
    EXPECT_TRUE(m_changed.empty());
}

TEST_F(ActorStatModuleTest, MissingStatsReadAsZeroWithTheirLogs) {
    ActorStatModule* module = MakeModule();
    LogCapture log;
    EXPECT_EQ(module->GetActorStat(ActorStatTypes::Speed, false), nullptr);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Speed), 0.0f);
    EXPECT_EQ(module->GetTotalValueNormalized(ActorStatTypes::Speed), 0.0f);
    // These are two separate entries. The text ending in "found." is not part of the one that goes
    // on with "in Hero.", so one entry could not satisfy both checks.
    EXPECT_TRUE(log.Contains(LogType::Error, "Actor stat Speed not found in Hero."));
    EXPECT_TRUE(log.Contains(LogType::Error, "Actor stat Speed not found."));
    EXPECT_EQ(module->GetModifiersOfStat(ActorStatTypes::Speed), nullptr);

    auto* broken = platform::GameObject::Create("Broken")->AddComponent<ActorStatModule>();
    // The entry without a definition comes first, so a search for Armor has to pass over it to
    // reach the good stat.
    const std::vector<SerializableActorStats> stats = {{nullptr, 1.0f}, {&m_armor, 4.0f}};
    broken->Initialize(&stats, nullptr);
    // Cleared so that the message expected next comes from the lookup and not from Initialize; the
    // clear before AddModifiers does the same for that call.
    log.Clear();
    EXPECT_EQ(broken->GetBaseValue(ActorStatTypes::Armor), 4.0f);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[ERROR] Null stat in StatModule in Broken at position: 0"));
    log.Clear();
    broken->AddModifiers(std::vector{MakeActorStatModifier(ActorStatTypes::Armor, Op::Add, 1.0f)},
                         Kind::Default);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Null ActorStatSO assigned in Broken"));
    EXPECT_EQ(broken->GetTotalValue(ActorStatTypes::Armor), 5.0f) << "the good stat still takes it";
}

TEST_F(ActorStatModuleTest, InitialisesOnceAndPutsTheStartModifiersBackAfterAReset) {
    auto* module = platform::GameObject::Create("Hero")->AddComponent<ActorStatModule>();
    const std::vector<SerializableActorStats> stats = {{&m_damage, 10.0f}};
    module->Initialize(&stats, nullptr);
    EXPECT_TRUE(module->Initialized()) << "no start modifiers and the skip flag set";
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Damage), 10.0f);
    // Kept to compare addresses after the module is initialised again.
    ActorStat* stat = module->GetActorStat(ActorStatTypes::Damage, true);

    LogCapture log;
    module->Initialize(&stats, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Log, "Actor stats is already initialized."));

    const std::vector<ActorStatModifierPtr> start = {
        MakeActorStatModifier(ActorStatTypes::Damage, Op::Add, 2.0f)};
    const std::vector<SerializableActorStats> stronger = {{&m_damage, 30.0f}};
    // The base goes from 10 to 30 and the start modifier adds 2, giving 32. The stat at position 0
    // is refilled, so the pointer taken earlier stays valid.
    module->CustomInitialize(&stronger, &start);
    EXPECT_EQ(module->GetActorStat(ActorStatTypes::Damage, true), stat) << "reused in place";
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Damage), 32.0f);

    module->AddModifier(MakeActorStatModifier(ActorStatTypes::Damage, Op::Add, 100.0f),
                        Kind::Skill);
    // Before this call the total is 30 + 2 + 100 = 132; the skill modifier goes and the start
    // modifier returns.
    module->ResetAllModifiersWithInit();
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Damage), 32.0f) << "only the start modifiers";
    // Unlike the reset above, recycling does not initialise again, so the start modifier is gone
    // too and the bare base of 30 remains.
    module->Recycle(false);
    EXPECT_FALSE(module->Initialized());
    EXPECT_EQ(module->GetTotalValue(ActorStatTypes::Damage), 30.0f);
}

TEST_F(ActorStatModuleTest, MergesAnItemsStatsIntoItsOwnerAndTakesThemOutAgain) {
    ActorStatModule* owner = MakeModule();
    auto* bat = platform::GameObject::Create("Bat")->AddComponent<ActorStatModule>();
    const std::vector<SerializableActorStats> batStats = {{&m_damage, 7.0f}, {&m_armor, 50.0f}};
    bat->Initialize(&batStats, nullptr);
    // Raises the bat's Damage to 7 + 3 = 10. The merge must carry this total, not the base of 7.
    bat->AddModifier(MakeActorStatModifier(ActorStatTypes::Damage, Op::Add, 3.0f), Kind::Default);

    // Starts with two null entries; a size of two after the merge shows that results are not
    // appended behind old ones.
    std::vector<ActorStatModifierPtr> merged = {nullptr, nullptr};
    EXPECT_TRUE(
        ActorStatUtils::MergeActorStatsModules(*owner, *bat, merged, "MeleeBluntTwohandBat", true));
    ASSERT_EQ(merged.size(), 2u) << "one per Damage stat of the owner; Armor does not merge";
    EXPECT_EQ(merged[0]->m_actorStatType, ActorStatTypes::Damage);
    EXPECT_EQ(merged[0]->m_actorStatOperator, Op::Add);
    EXPECT_EQ(merged[0]->m_value, 10.0f) << "the item's total";
    EXPECT_EQ(merged[0]->Context, "MeleeBluntTwohandBat");
    EXPECT_EQ(merged[0]->MergedActorStatsModule.Get(), bat);
    EXPECT_EQ(merged[0]->m_type, Kind::Merged);
    // The owner has two Damage stats, so two merged modifiers are made, and each goes into every
    // Damage stat. The first stat therefore gains 10 twice.
    EXPECT_EQ(owner->GetTotalValue(ActorStatTypes::Damage), 30.0f);  // 10 + 10 + 10
    EXPECT_EQ(owner->GetTotalValue(ActorStatTypes::Armor), 5.0f);

    // The filled list is the handle for undoing the merge: it holds the very records that were
    // added.
    owner->RemoveModifiers(merged);
    EXPECT_EQ(owner->GetTotalValue(ActorStatTypes::Damage), 10.0f);
}

TEST_F(ActorStatModuleTest, RandomDeveloperModifiersNeedSomethingToPickFrom) {
    ActorStatModule* module = MakeModule();
    LogCapture log;
    // Neither call has a candidate: the module was given no start modifiers, and its Damage stats
    // hold no modifier.
    module->AddRandomModifier();
    module->RemoveRandomModifier(ActorStatTypes::Damage);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "The list can not be null or count 0."));

    const std::vector<ActorStatModifierPtr> start = {
        MakeActorStatModifier(ActorStatTypes::Armor, Op::Add, 1.0f)};
    // Null stats keep the existing ones. With a single start modifier the random pick can only be
    // that one, so the outcome is fixed.
    module->CustomInitialize(nullptr, &start);
    module->AddRandomModifier();
    // A live reference to the stat's own list, so the size read after the removal is already the
    // new one.
    const auto& armor = module->GetActorStat(ActorStatTypes::Armor, true)->ActorStatModifiers();
    ASSERT_EQ(armor.size(), 2u);
    EXPECT_NE(armor[0], armor[1]) << "a copy, not the start record";
    module->RemoveRandomModifier(ActorStatTypes::Armor);
    EXPECT_EQ(armor.size(), 1u);
}

TEST_F(ActorStatModuleTest, ReadsItsStatsFromATemplate) {
    WriteFile("definitions/stats/Damage.json",
              R"({"type": "ActorStatSO", "m_actorStatType": "Damage", "m_mergeOperator": "Add",
                  "m_maxValue": 50, "m_statNameKey": "STAT_DAMAGE"})");
    // The skip flag is set to false here because its default of true would leave out the start
    // modifier when Initialize gets null for both arguments.
    WriteFile("templates/Hero.json", R"({"name": "Hero", "components": [{"type": "ActorStatModule",
        "m_actorStats": [{"m_actorStatSo": "stats/Damage", "m_baseValue": 12}],
        "m_actorStatModifiersAtStart": [{"m_actorStatType": "Damage",
            "m_actorStatOperator": "TotalMultiplication", "m_value": 2}],
        "m_skipActorStatModifiersAtStart": false}]})");
    // Set before instantiating, since the template names its stat definition by a path inside this
    // folder.
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    platform::GameObject* hero = platform::Instantiate("Hero");
    platform::AssetDatabase::Reset();
    ASSERT_NE(hero, nullptr);
    auto* module = hero->GetComponent<ActorStatModule>();
    module->Initialize(nullptr, nullptr);
    const ActorStat* damage = module->GetActorStat(ActorStatTypes::Damage, true);
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->ActorStatSo()->m_statNameKey, "STAT_DAMAGE");
    // Base 12 times the start modifier's factor 2.
    EXPECT_EQ(damage->TotalValueUnclamped(), 24.0f);

    // A misspelt stat type makes the whole template fail to instantiate, and the log quotes the
    // wrong word so that it can be found in the data.
    WriteFile("templates/Typo.json", R"({"name": "Typo", "components": [{"type": "ActorStatModule",
        "m_actorStatModifiersAtStart": [{"m_actorStatType": "Damgae",
            "m_actorStatOperator": "Add", "m_value": 2}]}]})");
    LogCapture log;
    EXPECT_EQ(platform::Instantiate("Typo"), nullptr);
    EXPECT_TRUE(log.Contains("Damgae"));
}
