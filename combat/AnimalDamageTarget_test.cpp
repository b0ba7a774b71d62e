/*
 * Kills rabbits built from real components and checks what is left: carcass contents, bag,
 * outline, contextual source and stored level state. The fixture sets up an item database, a fixed
 * loot table of two raw meat and a local player, while MakeHunter and MakeAnimal add the two sides
 * of a kill. Hit and MakeHunter share one server id, which is how the killer's stat is found.
 * Chances of 0 and 1 keep the random roll out of the results, and tests that expect loot run the
 * engine until it has arrived.
 */
#include "combat/AnimalDamageTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "items/loot/LootInitBootstrap.h"
#include "items/loot/LootTableSO.h"
#include "needs/ContextualActionSource.h"
#include "needs/LootableInventory.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;

// Sets the inherited id and stack limit directly, so an item needs no asset data. A limit of 50
// leaves ample room for the two or three pieces a carcass holds here.
class CarcassItem : public InventoryItemSO {
public:
    explicit CarcassItem(ItemIds id) {
        m_id = id;
        m_maxStackPerSlot = 50;
    }
};

// Hit names this id as the damage doer and MakeHunter registers an entity under it; if the two
// differed, the extra drop chance would come out as 0.
constexpr int kHunterServerId = 7;

class AnimalDamageTargetTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The entity registry is static and outlives a single test, so it is emptied before and
        // after each one; a hunter left behind would lend its chance to the next kill.
        ServerEntities::ResetAll();
        LootTableSO::RunOnStart();
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        // Database, loot table and options receive pointers to fixture members, which stay alive
        // until after TearDown. Both forms of meat are included, so that a cooked carcass can be
        // counted as grilled.
        database->SetItems({&m_raw, &m_grilled, &m_skin, &m_bag, &m_cloth});
        database->Init();
        // Two raw meat: the carcass of every kill here.
        LootTableItem entry;
        entry.m_entry = &m_raw;
        entry.m_overrideQuantity = true;
        entry.m_quantity = 2;
        m_table.m_fixedItems.push_back(entry);
        m_table.m_type = LootTableType::Fixed;
        m_options.SetLootTable(&m_table);
        // With a single weighted entry and a fixed level there is nothing to choose between, so
        // the tests can expect exact counts.
        m_options.SetWeightedRolls({LootOptions::RollsWeightedData(1, 1.0f)});
        m_options.LootLevel() = {AdaptableLevelModes::UseFixedLevel, 0};
        // GenerateLoot hands the main local player to the loot bootstrap, so one has to be set up
        // before the first kill.
        auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", "", 4, 0.0f, Teams::None);
        m_extraDrop.m_actorStatType = ActorStatTypes::AnimalGatherExtraDropChance;
        // The range from 0 to 1 lets the stat be used directly as a probability.
        m_extraDrop.m_minValue = 0.0f;
        m_extraDrop.m_maxValue = 1.0f;
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        EngineTest::TearDown();
    }

    // The killer's networked entity with its AnimalGatherExtraDropChance.
    void MakeHunter(float extraDropChance) {
        GameObject* go = GameObject::Create("Hunter");
        auto* entity = go->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        entity->SetServerId(kHunterServerId);
        entity->RegisterInClient("hunter");
        const std::vector<SerializableActorStats> stats = {{&m_extraDrop, extraDropChance}};
        go->AddComponent<ActorStatModule>()->Initialize(&stats, nullptr);
    }

    // Adds the components the kill and loot code looks up, apart from GridEntity, whose absence
    // Kill accepts. The entity gets its local id but is not registered; the level state test does
    // that itself.
    AnimalDamageTarget* MakeAnimal(const std::string& localId, bool lootWhenExploded) {
        GameObject* go = GameObject::Create("Rabbit");
        // A place away from the origin, so that a bag or a saved record left at default
        // coordinates would not pass the checks.
        go->transform()->SetPosition(platform::Vector3(3.0f, 0.0f, 4.0f));
        auto* entity = go->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        entity->SetType(ItemIds::Rabbit);
        entity->SetLocalId(localId);
        go->AddComponent<LootableInventory>();
        auto* source = go->AddComponent<ContextualActionSource>();
        source->SetType(ContextualActionTypes::Loot);
        // Starts disabled, so finding it enabled after a kill shows that the loot was really
        // offered.
        source->SetEnabled(false);
        go->AddComponent<LootInitBootstrap>()->SetLootOptions(&m_options);
        auto* animal = go->AddComponent<AnimalDamageTarget>();
        animal->SetDamageGroup(DamageGroups::Zombie);
        animal->SetGenerateLootWhenExploded(lootWhenExploded);
        animal->Initialize(20.0f);
        return animal;
    }

    // Type and preset vary separately because they drive different rules: the type decides on
    // cooking, the preset on the bag and on refusing loot. The killer's id stays the same
    // throughout.
    static Damage Hit(DamageTypes type, DeathHitPresetTypes preset) {
        return Damage(1, kHunterServerId, DamageDoerTypes::LocalDamageDoer, DamageGroups::Player,
                      platform::Vector3(), DamageSourceTypes::NoWeapon, FXMaterials{}, FXHitTypes{},
                      DeathType{}, AmputableOptionTypes{}, nullptr, platform::Vector3(),
                      platform::Vector3::forward(), 30.0f, 30.0f, AttackDirections{},
                      HitForceTypes::None, FXHitIntensities{}, type, preset, false, 0.0f, 0.5f);
    }

    // Kill is called directly, past the damage path that would lower the health, so the health is
    // set to 0 by hand first.
    static void KillNow(AnimalDamageTarget* animal, const Damage& damage) {
        animal->OverrideHealth(0.0f, false);
        animal->Kill(damage);
    }

    static Inventory& Carcass(AnimalDamageTarget* animal) {
        return animal->GetComponent<LootableInventory>()->m_inventory;
    }

    CarcassItem m_raw{ItemIds::RawMeat};
    CarcassItem m_grilled{ItemIds::GrilledMeat};
    CarcassItem m_skin{ItemIds::AnimalSkin};
    CarcassItem m_bag{ItemIds::ContextualActionLootDeadEnemyBag};
    CarcassItem m_cloth{ItemIds::Cloth};
    LootTableSO m_table;
    LootOptions m_options;
    ActorStatSO m_extraDrop;
};

// Every row starts from two raw meat. For fire with a hunter, both pieces are cooked, then the
// chance of 1 wins its roll and copies one grilled meat, which gives 0 raw and 3 grilled.
TEST_F(AnimalDamageTargetTest, TheKillingHitDecidesTheCarcass) {
    struct Case {
        const char* name;
        DamageTypes type;
        DeathHitPresetTypes preset;
        bool lootWhenExploded;
        float extraDropChance;
        bool loot;
        int raw, grilled;
        bool bag;
    };
    // A chance of 0 skips the roll and a chance of 1 cannot lose it. The last row has a sure
    // hunter and still ends empty, because the refusal comes before any loot is generated.
    const Case cases[] = {
        {"melee", DamageTypes::Melee, DeathHitPresetTypes::Generic, false, 0.0f, true, 2, 0, false},
        {"fire cooks", DamageTypes::Fire, DeathHitPresetTypes::Generic, false, 0.0f, true, 0, 2,
         false},
        // The extra piece copies the first matching item after cooking.
        {"fire and a hunter", DamageTypes::Fire, DeathHitPresetTypes::Generic, false, 1.0f, true, 0,
         3, false},
        {"melee and a hunter", DamageTypes::Melee, DeathHitPresetTypes::Generic, false, 1.0f, true,
         3, 0, false},
        {"exploded, bag", DamageTypes::Explosion, DeathHitPresetTypes::Explosion, true, 0.0f, true,
         0, 2, true},
        {"exploded, no loot", DamageTypes::Explosion, DeathHitPresetTypes::Explosion, false, 1.0f,
         false, 0, 0, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeHunter(c.extraDropChance);
        AnimalDamageTarget* animal =
            MakeAnimal("rabbit-" + std::to_string(index++), c.lootWhenExploded);
        // The outline gets a known state before the kill, and its colour is kept, so the refused
        // explosion can be shown to leave it untouched.
        animal->SetHighlight(NPCDamageTarget::HighlightState::Default);
        const platform::Color before = animal->OutlineColor();
        // Has to exist before the kill, since the refusal is logged inside it.
        platform::LogCapture log;
        KillNow(animal, Hit(c.type, c.preset));
        // Loot may be reported on a later frame, so the engine runs for up to 100 steps of 0.02
        // until it is there. In the row without loot the condition stays false and the wait runs
        // out.
        platform::Engine::RunUntil([&] { return animal->HasLoot(); }, 100, 0.02f);
        EXPECT_EQ(animal->HasLoot(), c.loot);
        const Inventory& carcass = Carcass(animal);
        EXPECT_EQ(carcass.GetItemCount(ItemIds::RawMeat), c.raw);
        EXPECT_EQ(carcass.GetItemCount(ItemIds::GrilledMeat), c.grilled);
        auto* lootable = animal->GetComponent<LootableInventory>();
        EXPECT_EQ(lootable->LootBagDummy() != nullptr, c.bag);
        auto* source = animal->GetComponent<ContextualActionSource>();
        EXPECT_EQ(source->enabled(), c.loot);
        if (c.bag) {
            // The bag stands where the body was, and the source takes the bag as its origin, so
            // that the action is offered there.
            EXPECT_EQ(lootable->LootBagDummy()->transform()->position(),
                      animal->transform()->position());
            EXPECT_EQ(source->Origin(), lootable->LootBagDummy()->transform());
        }
        if (c.loot) {
            EXPECT_EQ(lootable->m_iconType, EntityIconType::BodyWithLoot);
            // The loot outline is yellow: 235/255 is about 0.92 and 4/255 about 0.016.
            EXPECT_EQ(animal->OutlineColor(),
                      platform::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
        } else {
            // The one row without loot is the refused explosion, so this branch can expect its log
            // line.
            EXPECT_TRUE(log.Contains(AnimalDamageTarget::NO_LOOT_WHEN_EXPLODED));
            EXPECT_EQ(animal->OutlineColor(), before) << "the highlight is left as it was";
        }
        // The next round registers a new hunter under the same server id, so the old one has to go
        // first.
        ServerEntities::ResetAll();
    }
}

// A melee hit rules out the explosion refusal as the cause. The frames give a late report time to
// show itself, and the outline turns black here, whereas a refused explosion leaves it alone.
TEST_F(AnimalDamageTargetTest, ForcedNoLootLeavesAnEmptyUnlitCarcass) {
    AnimalDamageTarget* animal = MakeAnimal("rabbit-1", false);
    animal->SetForceNoLoot(true);
    KillNow(animal, Hit(DamageTypes::Melee, DeathHitPresetTypes::Generic));
    platform::testkit::EngineTest::Frames(20, 0.02f);
    EXPECT_FALSE(animal->HasLoot());
    EXPECT_TRUE(Carcass(animal).IsEmpty());
    EXPECT_EQ(animal->OutlineColor(), NPCDamageTarget::BLACK);
}

// Follows the lookup one link at a time: no entity, an entity without a stat module, then the full
// chain. The entity without stats uses id 9, so it cannot be mistaken for the hunter's 7.
TEST_F(AnimalDamageTargetTest, TheExtraDropChanceComesFromTheKillersStat) {
    EXPECT_EQ(AnimalDamageTarget::GetExtraDropChance(kHunterServerId), 0.0f) << "no such entity";
    GameObject* go = GameObject::Create("Statless");
    auto* entity = go->AddComponent<ServerEntity>();
    entity->SetServerId(9);
    entity->RegisterInClient("statless");
    EXPECT_EQ(AnimalDamageTarget::GetExtraDropChance(9), 0.0f) << "no stat module";
    MakeHunter(0.25f);
    EXPECT_FLOAT_EQ(AnimalDamageTarget::GetExtraDropChance(kHunterServerId), 0.25f);
}

// Calls the static method on inventories built by hand, so neither a kill nor a roll is involved.
TEST_F(AnimalDamageTargetTest, TheExtraPieceCopiesTheFirstCarcassItemIntoTheFirstFreeSlot) {
    struct Case {
        const char* name;
        std::vector<const InventoryItemSO*> slots;  // null: an empty slot
        int slotsAfter;
        int extraIndex;  // -1: nothing added
        ItemIds extra;
    };
    // In the first row slot 0 is remembered as free, the cloth is passed over, and the skin at 2
    // is met before the meat at 3. In the second no slot is free, so the count goes from 2 to 3
    // and the copy of the first item lands at index 2.
    const Case cases[] = {
        {"empty slot before the match",
         {nullptr, &m_cloth, &m_skin, &m_raw},
         4,
         0,
         ItemIds::AnimalSkin},
        {"full: one slot more", {&m_raw, &m_skin}, 3, 2, ItemIds::RawMeat},
        {"nothing to copy", {&m_cloth, nullptr}, 2, -1, ItemIds::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inventory inventory(InventoryTypes{}, static_cast<int>(c.slots.size()), "Carcass", 0);
        for (int i = 0; i < static_cast<int>(c.slots.size()); ++i) {
            // Each source stack holds 2, so the quantity of 1 checked below shows that a single
            // unit is added, not a copy of the stack.
            if (c.slots[i] != nullptr)
                inventory.AddItem(i, InventorySlot(InventorySlotType::All, c.slots[i], 2,
                                                   Rarity::None, 1.0f, nullptr));
        }
        AnimalDamageTarget::AddExtraMeatOrFur(inventory);
        EXPECT_EQ(inventory.SlotCount(), c.slotsAfter);
        if (c.extraIndex < 0) {
            // In the row without a match, slot 1 is the free one and must still be free.
            EXPECT_TRUE(inventory.GetSlot(1)->IsEmpty());
            continue;
        }
        const InventorySlot* slot = inventory.GetSlot(c.extraIndex);
        // Asserted, because the next line dereferences the slot's item.
        ASSERT_FALSE(slot->IsEmpty());
        EXPECT_EQ(slot->InventoryItem()->Id(), c.extra);
        EXPECT_EQ(slot->Quantity(), 1);
    }
}

TEST_F(AnimalDamageTargetTest, TheDeadAnimalIsStoredInTheLevelState) {
    GameObject* levelObject = GameObject::Create("Level");
    levelObject->AddComponent<RandomSpawnPointGenerator>();
    auto* level = levelObject->AddComponent<LevelInitBootstrap>();
    // Kill stores the death only while a level is active, so without this the rest of the test
    // would prove nothing.
    ASSERT_EQ(LevelInitBootstrap::Active(), level);
    AnimalDamageTarget* animal = MakeAnimal("RA0", false);
    // The death is looked up in the level data under this same id.
    animal->GetComponent<ServerEntity>()->RegisterInClient("RA0");
    KillNow(animal, Hit(DamageTypes::Melee, DeathHitPresetTypes::Generic));
    MatchEntityData saved;
    // The record must be found before its fields mean anything; 3 and 4 are the coordinates
    // MakeAnimal gave the rabbit.
    ASSERT_TRUE(level->LevelData()->GetEntity("RA0", saved));
    EXPECT_EQ(saved.health, 0.0f);
    EXPECT_EQ(saved.x, 3.0f);
    EXPECT_EQ(saved.z, 4.0f);
}

// Uses an explosion with loot allowed, the combination that leaves a bag to be removed.
TEST_F(AnimalDamageTargetTest, ARecycledAnimalLosesItsBagAndLoot) {
    AnimalDamageTarget* animal = MakeAnimal("rabbit-1", true);
    KillNow(animal, Hit(DamageTypes::Explosion, DeathHitPresetTypes::Explosion));
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return animal->HasLoot(); }, 100, 0.02f));
    auto* lootable = animal->GetComponent<LootableInventory>();
    // Proves that a bag was there, so that the null after recycling means it was taken away.
    ASSERT_NE(lootable->LootBagDummy(), nullptr);
    animal->Recycle(true);
    EXPECT_FALSE(animal->HasLoot());
    EXPECT_EQ(lootable->LootBagDummy(), nullptr);
    // With the override cleared the source falls back to the animal's transform instead of
    // pointing at the destroyed bag.
    EXPECT_EQ(animal->GetComponent<ContextualActionSource>()->Origin(), animal->transform());
}

}  // namespace
}  // namespace game
