/*
 * Checks what happens to item objects and the owner's stats when a survivor holds, stows, wears,
 * drops or swaps equipment. The shared fixture builds the survivor in a fixed order: stats,
 * anchors, the module that finds the anchors, the equipment helper that takes them over, then the
 * inventory user. MakeItem makes the item objects from definitions written in the test, except in
 * the last test, which loads one from a template. Stat tests take a snapshot with Totals, equip,
 * undo and compare. Clothes go through SurvivorInventoryUser, held and stowed items through
 * EquipmentHelper, and requests for a stack through SurvivorUtils.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/progress/SkillSO.h"
#include "actors/stats/ActorAnchor.h"
#include "actors/stats/ActorAnchorModule.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/inventory/Inventory.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorUtils.h"
#include "presentation/world/CustomLightProbeReader.h"

namespace game {
namespace {

using platform::GameObject;

// Definitions whose fields a test sets directly.
template <class Base>
class TestDefinition : public Base {
public:
    // bagSlots reaches the definition only when Base is ClothesSO or derives from it; for another
    // base the argument has no effect.
    TestDefinition(ItemIds id, ItemCategories category, InventorySlotType slotType,
                   std::vector<SerializableActorStats> stats, int bagSlots = 0) {
        // Base is a template parameter, so its members are found only through this->; a bare m_id
        // would not compile.
        this->m_id = id;
        this->m_category = category;
        this->m_slotType = slotType;
        this->m_serializableActorStats = std::move(stats);
        // Settled at compile time, so m_inventorySlotsToAdd need not exist in a base that is not a
        // ClothesSO.
        if constexpr (std::is_base_of_v<ClothesSO, Base>)
            this->m_inventorySlotsToAdd = bagSlots;
    }
};
using TestEquipable = TestDefinition<EquipableItemSO>;
using TestClothes = TestDefinition<ClothesSO>;

// The maximum lies far above the values used here (the largest base is 100), so the upper clamp
// does not hide a wrong sum.
ActorStatSO MakeStat(ActorStatTypes type, ActorStatOperators mergeOperator) {
    ActorStatSO so;
    so.m_actorStatType = type;
    so.m_mergeOperator = mergeOperator;
    so.m_maxValue = 100000.0f;
    return so;
}

class EquipmentTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The flag is static and outlives the fixture, so it is cleared before and after each
        // test; otherwise one test's setting would leak into the next.
        EquipmentHelper::SetUseAltIdlePose(false);
        // The entries point at the fixture's own stat definitions, which therefore have to live as
        // long as the survivor's stat module uses them. Durability is left out on purpose of the
        // comparison: items carry it, the owner does not.
        ownerStats = {{&damage, 20.0f}, {&armor, 5.0f}, {&speed, 3.0f}, {&health, 100.0f}};
        GameObject* body = GameObject::Create("Survivor");
        body->AddComponent<ActorStatModule>()->Initialize(&ownerStats, nullptr);
        survivor = body->AddComponent<Survivor>();
        // Anchors: right and left hand, back, hip, backpack, left-hand aim.
        const ActorAnchorTypes anchorTypes[] = {
            ActorAnchorTypes::RightHand,           ActorAnchorTypes::LeftHand,
            ActorAnchorTypes::BackSecondaryWeapon, ActorAnchorTypes::HipSecondaryWeapon,
            ActorAnchorTypes::BackpackAnchor,      ActorAnchorTypes::AimTransformLeftHand};
        for (ActorAnchorTypes type : anchorTypes) {
            GameObject* anchor =
                GameObject::Create("Anchor" + std::to_string(static_cast<int>(type)));
            anchor->transform()->SetParent(body->transform(), false);
            // A layer set by hand on the anchors lets a test see that an equipped item has taken
            // over its anchor's layer.
            anchor->SetLayer(9);
            anchor->AddComponent<ActorAnchor>()->SetActorAnchorType(type);
        }
        auto* anchors = body->AddComponent<ActorAnchorModule>();
        // Runs after every anchor has its parent and type, and before Initialize, which reads the
        // anchors from this module once; an anchor added later would stay empty in the helper.
        anchors->FindAnchors();
        equipment = body->AddComponent<EquipmentHelper>();
        // No animator helper and no aim solver are given, so these tests cover parenting, states,
        // stats and listeners without animation.
        equipment->Initialize(nullptr, anchors, nullptr);
        user = body->AddComponent<SurvivorInventoryUser>();
    }
    void TearDown() override {
        EquipmentHelper::SetUseAltIdlePose(false);
        EngineTest::TearDown();
    }

    // An item object made from `definition`, awake with its stats.
    EquipableItem* MakeItem(const EquipableItemSO* definition, const std::string& name) {
        GameObject* object = GameObject::Create(name);
        // The object stays inactive while it is put together, so that the item wakes only when its
        // stat module and definition are in place.
        object->SetActive(false);
        object->AddComponent<ActorStatModule>();
        auto* item = object->AddComponent<EquipableItem>();
        item->SetInventoryItemSo(definition);
        object->SetActive(true);
        // The survivor is the default owner, whose stats change when the item is held; a test that
        // needs another owner calls SetOwner again.
        item->SetOwner(survivor);
        return item;
    }

    // Puts two numbers per stat into one flat list, clamped then unclamped, in the module's order.
    // The unclamped one shows a leftover that the clamp would hide. Lists are compared with ==, so
    // a restored stat has to match to the last bit.
    std::vector<float> Totals() const {
        std::vector<float> totals;
        for (const auto& stat : survivor->GetActorStatModule()->GetAllActorStats()) {
            totals.push_back(stat->TotalValue());
            totals.push_back(stat->TotalValueUnclamped());
        }
        return totals;
    }

    // The stats spread over the merge operators: damage and armor add, speed multiplies the total,
    // health multiplies the base, and durability has none.
    ActorStatSO damage = MakeStat(ActorStatTypes::Damage, ActorStatOperators::Add);
    ActorStatSO armor = MakeStat(ActorStatTypes::Armor, ActorStatOperators::Add);
    ActorStatSO speed = MakeStat(ActorStatTypes::Speed, ActorStatOperators::TotalMultiplication);
    ActorStatSO health = MakeStat(ActorStatTypes::Health, ActorStatOperators::BaseMultiplication);
    ActorStatSO durability = MakeStat(ActorStatTypes::Durability, ActorStatOperators::None);
    std::vector<SerializableActorStats> ownerStats;
    Survivor* survivor = nullptr;
    EquipmentHelper* equipment = nullptr;
    SurvivorInventoryUser* user = nullptr;
};

// Keeps each call as a pair of new and previous item, in order of arrival. The pointers serve only
// to compare identity and are not owned.
struct RecordingListener : IEquipmentListener {
    void OnEquipmentChanged(IEquipable* newItem, IEquipable* previousItem) override {
        calls.emplace_back(newItem, previousItem);
    }
    std::vector<std::pair<IEquipable*, IEquipable*>> calls;
};

// One snapshot, taken with nothing equipped, is the yardstick for the weapon and for each piece of
// clothing, so a remainder left by one case also fails the cases after it.
TEST_F(EquipmentTest, EquippingAndTakingOffRestoresEveryStatExactly) {
    TestEquipable rifle(ItemIds::RangedRifleAK47, ItemCategories::Weapon,
                        InventorySlotType::MainWeapon,
                        {{&damage, 12.5f}, {&speed, 0.85f}, {&durability, 40.0f}});
    // Only the bag row gives extra slots; the other rows show that clothes without slots leave the
    // bag's size alone.
    struct Case {
        const char* name;
        InventorySlotType slot;
        ItemCategories category;
        int bagSlots;
    };
    const Case clothes[] = {
        {"head", InventorySlotType::Head, ItemCategories::Clothes, 0},
        {"chest", InventorySlotType::Chest, ItemCategories::Clothes, 0},
        {"legs", InventorySlotType::Legs, ItemCategories::Clothes, 0},
        {"feet", InventorySlotType::Feet, ItemCategories::Clothes, 0},
        {"bag", InventorySlotType::Bag, ItemCategories::Bag, 4},
    };
    const std::vector<float> before = Totals();

    // The weapon in hand merges its stats; unequipping takes exactly those off.
    EquipableItem* weapon = MakeItem(&rifle, "Rifle");
    equipment->EquipPrimaryItem(weapon);
    EXPECT_NE(Totals(), before) << "the held weapon changes the owner's stats";
    // Damage adds: the owner's 20 plus the rifle's 12.5 gives 32.5.
    EXPECT_EQ(survivor->GetActorStatModule()->GetTotalValue(ActorStatTypes::Damage), 32.5f);
    equipment->UnequipPrimaryItem();
    // Speed was multiplied by 0.85, which a float cannot hold exactly; simply dividing it out
    // again could miss the old value by a rounding step and fail here.
    EXPECT_EQ(Totals(), before) << "weapon";

    Inventory equipmentInventory(InventoryTypes::Equipment, 0, "Equipment", 0);
    Inventory bag(InventoryTypes::Bag, Inventory::MIN_BAG_SIZE, "Bag", 0);
    user->SetInventories(&equipmentInventory, &bag);
    for (const Case& c : clothes) {
        // Names the clothes row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        // The piece touches all three merging operators at once (armor adds, health and speed
        // multiply) and also carries durability, which the owner lacks.
        TestClothes piece(ItemIds::Tier1Helmet, c.category, c.slot,
                          {{&armor, 7.25f}, {&health, 1.5f}, {&speed, 1.1f}, {&durability, 9.0f}},
                          c.bagSlots);
        TestClothes other(ItemIds::Tier1Chest, c.category, c.slot, {{&armor, 3.0f}}, c.bagSlots);
        InventorySlot slot(c.slot, &piece, 1, Rarity::R1, 1.0f, nullptr);
        user->UseItem(&slot, true, false);
        EXPECT_NE(Totals(), before);
        // Wearing another piece in the same slot replaces the first's stats.
        InventorySlot otherSlot(c.slot, &other, 1, Rarity::R1, 1.0f, nullptr);
        user->UseItem(&otherSlot, true, false);
        // The owner's 5 plus the second piece's 3 gives 8. Had the first piece stayed merged, its
        // 7.25 would make it 15.25.
        EXPECT_EQ(survivor->GetActorStatModule()->GetTotalValue(ActorStatTypes::Armor), 8.0f);
        // Takes off the second piece, the one now worn; the first was already replaced by the
        // UseItem call before.
        user->RemoveItem(otherSlot.InventoryItemData().get(), false, 3);
        EXPECT_EQ(Totals(), before);
        EXPECT_EQ(bag.SlotCount(), Inventory::MIN_BAG_SIZE) << "the backpack's slots go with it";
    }
}

// The bonus goes to the item's own stat module, not to the owner's, so the two modules are checked
// separately.
TEST_F(EquipmentTest, ASecondaryItemMergesNoStatsButTakesSkillBonuses) {
    TestEquipable bat(ItemIds::RangedRifleAK47, ItemCategories::Weapon,
                      InventorySlotType::MainWeapon, {{&damage, 10.0f}});
    SkillSO skill;
    skill.m_affectsEquippedItemStats = true;
    skill.m_statsModifiers = {
        MakeActorStatModifier(ActorStatTypes::Damage, ActorStatOperators::Add, 4.0f)};
    // Set before the snapshot and before the equip, so a change the skill makes to the owner alone
    // is not blamed on the item.
    survivor->SetSkills({&skill});
    const std::vector<float> before = Totals();

    EquipableItem* item = MakeItem(&bat, "Bat");
    equipment->EquipSecondaryItem(item);
    EXPECT_EQ(Totals(), before);
    EXPECT_TRUE(item->AnySkillsApplied());
    // The bat's own 10 plus the skill's 4 gives 14; after unequipping, the bonus is gone and 10 is
    // left.
    EXPECT_EQ(item->GetActorStatModule()->GetTotalValue(ActorStatTypes::Damage), 14.0f);
    equipment->UnequipSecondaryItem();
    EXPECT_FALSE(item->AnySkillsApplied());
    EXPECT_EQ(item->GetActorStatModule()->GetTotalValue(ActorStatTypes::Damage), 10.0f);
}

TEST_F(EquipmentTest, EquipsTellListenersOnceAndTheHeldItemAgainOnlyRefreshes) {
    TestEquipable knife(ItemIds::RangedRifleAK47, ItemCategories::Weapon,
                        InventorySlotType::MainWeapon, {});
    RecordingListener listener;
    equipment->RegisterListener(&listener);
    equipment->RegisterListener(&listener);  // refused: one entry

    EquipableItem* first = MakeItem(&knife, "First");
    EquipableItem* second = MakeItem(&knife, "Second");
    // Set before the equip, because the helper's weapon type is that of the last primary item
    // equipped.
    first->GetEquipableData()._mWeaponType = WeaponType::Melee;
    equipment->EquipPrimaryItem(first);
    equipment->EquipPrimaryItem(first);
    // Two equips of the same item, but one call: the second finds the item already in hand. It
    // also proves that the double registration left a single entry, which would otherwise have
    // given two calls.
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(equipment->EquippedWeaponType(), WeaponType::Melee);
    EXPECT_EQ(first->transform()->parent(), equipment->GetRightHand());
    EXPECT_EQ(first->gameObject()->layer(), 9) << "the item takes its anchor's layer";

    equipment->EquipPrimaryItem(second);
    // An ASSERT, because the next lines read calls[1], which must exist.
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[1].first, second);
    EXPECT_EQ(listener.calls[1].second, first);
    // Equipping over a held item puts the old one away: its object is switched off and its state
    // reset, without a separate UnequipPrimaryItem.
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->EquippedState(), EquippedStates::Unequipped);

    // The listener is a local variable, so it has to leave the helper's list before the test ends.
    // The second removal finds nothing and answers false.
    EXPECT_TRUE(equipment->RemoveListener(&listener));
    EXPECT_FALSE(equipment->RemoveListener(&listener));
}

TEST_F(EquipmentTest, StowedItemsGoToTheirAnchorAndNoneCountsAsBack) {
    TestEquipable bow(ItemIds::RangedRifleAK47, ItemCategories::Weapon,
                      InventorySlotType::MainWeapon, {});
    const struct {
        EquipableAnchorTypeEnum anchor;
        bool hip;
    } cases[] = {{EquipableAnchorTypeEnum::None, false},
                 {EquipableAnchorTypeEnum::Back, false},
                 {EquipableAnchorTypeEnum::Hip, true}};
    // Each pass stows a new item over the one from the pass before, so the occupied secondary
    // place is covered as well.
    for (const auto& c : cases) {
        EquipableItem* item = MakeItem(&bow, "Stowed");
        // The anchor and the local position are read when the item is equipped, so both are set
        // first.
        item->GetEquipableData().m_secondaryAnchor = c.anchor;
        item->GetEquipableData().m_attachLocalPosition = {0.1f, 0.2f, 0.3f};
        equipment->EquipSecondaryItem(item);
        EXPECT_EQ(item->transform()->parent(),
                  c.hip ? equipment->HipAnchor() : equipment->SecondaryWeaponAnchor());
        EXPECT_EQ(item->transform()->localPosition(), platform::Vector3(0.1f, 0.2f, 0.3f));
        EXPECT_EQ(item->EquippedState(), EquippedStates::Secondary);
    }
    // Dropping with nothing to drop changes nothing.
    EXPECT_EQ(equipment->DropPrimaryItem({}, {}, 1.0f), nullptr);
    // MakeItem adds no visual rigid body, so a held item is refused like an empty hand, and it
    // must stay in the hand rather than be half dropped.
    EquipableItem* held = MakeItem(&bow, "Held");
    equipment->EquipPrimaryItem(held);
    EXPECT_EQ(equipment->DropPrimaryItem({}, {}, 1.0f), nullptr) << "no visual rigid body";
    EXPECT_EQ(equipment->PrimaryItem(), held);
}

TEST_F(EquipmentTest, OnlyABreakableItemOfTheLocalPlayerIsBroken) {
    // A stand-alone owner whose type can be chosen per case; the other answers are fixed values
    // that only satisfy the interface.
    struct Doer : platform::Component, IDamageDoer {
        bool IsAlive() const override { return true; }
        int32_t GetEntityId() const override { return 0; }
        DamageDoerTypes GetDamageDoerType() const override { return type; }
        float ModifyWeaponDamage(float d) const override { return d; }
        platform::GameObject* GetGameObject() const override { return nullptr; }
        platform::Collider* GetCollider() const override { return nullptr; }
        platform::Vector3 GetDamageOrigin() const override { return {}; }
        DamageGroups GetWhichDamageGroupsDoIAffect() const override { return DamageGroups::All; }
        DamageGroups GetMyDamageGroup() const override { return DamageGroups::All; }
        float SneakAttackModifier() const override { return 1.0f; }
        DamageDoerTypes type = DamageDoerTypes::None;
    };
    TestEquipable axe(ItemIds::RangedRifleAK47, ItemCategories::Weapon,
                      InventorySlotType::MainWeapon, {});
    // The first row meets all three conditions: local owner, destroyable, durability 0. Each later
    // row changes just one of them, and 0.01 shows that any durability left keeps the item whole.
    const struct {
        DamageDoerTypes owner;
        bool canBeDestroyed;
        float durability;
        bool broken;
    } cases[] = {
        {DamageDoerTypes::LocalDamageDoer, true, 0.0f, true},
        {DamageDoerTypes::LocalDamageDoer, true, 0.01f, false},
        {DamageDoerTypes::LocalDamageDoer, false, 0.0f, false},
        {DamageDoerTypes::RemoteDamageDoer, true, 0.0f, false},
    };
    for (const auto& c : cases) {
        auto* doer = GameObject::Create("Doer")->AddComponent<Doer>();
        doer->type = c.owner;
        EquipableItem* item = MakeItem(&axe, "Axe");
        // Replaces the survivor that MakeItem set as owner.
        item->SetOwner(doer);
        item->SetCanBeDestroyed(c.canBeDestroyed);
        item->SetDurabilityNormalized(c.durability);
        EXPECT_EQ(item->IsBroken(), c.broken);
    }
}

TEST_F(EquipmentTest, AnObjectThatShowsTheStackIsReusedAndSwappedWithoutLoading) {
    TestEquipable knife(ItemIds::RangedRifleAK47, ItemCategories::Weapon,
                        InventorySlotType::MainWeapon, {});
    EquipableItem* hand = MakeItem(&knife, "Hand");
    EquipableItem* back = MakeItem(&knife, "Back");
    // The two stacks have equal contents but are separate objects. A lookup by definition alone
    // could hand back the wrong item; the checks below tell the two apart.
    auto handData = std::make_shared<InventoryItemData>(&knife, 1, Rarity::R1, 1.0f);
    auto backData = std::make_shared<InventoryItemData>(&knife, 1, Rarity::R1, 1.0f);
    hand->SetData(handData);
    back->SetData(backData);
    equipment->EquipPrimaryItem(hand);
    equipment->EquipSecondaryItem(back);

    // A failed answer writes null, so an old success cannot pass for a new one. The checks read it
    // right after the call, which holds only because no load is waited for.
    EquipableItem* answered = nullptr;
    auto remember = [&answered](EquipableItem* item, bool success) {
        answered = success ? item : nullptr;
    };
    // The same stack as primary again: no load, answered at once.
    EXPECT_EQ(SurvivorUtils::InstantiateAndEquipWeapon<EquipableItem>(
                  handData, survivor->gameObject(), false, remember),
              -1);
    EXPECT_EQ(answered, hand);
    // The stowed stack asked for the hands: the two objects swap places.
    EXPECT_EQ(SurvivorUtils::InstantiateAndEquipWeapon<EquipableItem>(
                  backData, survivor->gameObject(), false, remember),
              -1);
    EXPECT_EQ(answered, back);
    EXPECT_EQ(equipment->PrimaryItem(), back);
    EXPECT_EQ(equipment->SecondaryItem(), hand);
    EXPECT_EQ(hand->transform()->parent(), equipment->SecondaryWeaponAnchor());

    // An id that no database knows is refused at once.
    bool called = false;
    // Returns -1 like the reuse cases above, so the return value alone does not tell success from
    // refusal; the callback's null item and false do.
    EXPECT_EQ(
        SurvivorUtils::InstantiateAndEquipWeapon<EquipableItem>(
            ItemIds::Berries, survivor->gameObject(), false,
            [&called](EquipableItem* item, bool success) { called = item == nullptr && !success; }),
        -1);
    EXPECT_TRUE(called);
}

TEST_F(EquipmentTest, ALoadedItemsLightProbeReaderFollowsTheSurvivors) {
    WriteFile("templates/Lantern.json", R"({"name": "Lantern", "components": [
        {"type": "ActorStatModule"}, {"type": "EquipableItem"}, {"type": "MeshRenderer"},
        {"type": "CustomLightProbeReader"}]})");
    GameObject::Create("Loader")->AddComponent<AssetLoader>();
    // Added before the equip, since the item's reader is linked to this one while the loaded item
    // is being equipped.
    auto* survivorReader = survivor->gameObject()->AddComponent<CustomLightProbeReader>();
    struct LanternSO : EquipableItemSO {
        LanternSO() {
            m_id = ItemIds::RangedRifleAK47;
            m_slotType = InventorySlotType::MainWeapon;
            // The reference leaves out the .json ending of the file written above.
            m_itemTemplate = platform::AssetReference("templates/Lantern");
        }
    } lantern;
    auto data = std::make_shared<InventoryItemData>(&lantern, 1, Rarity::R1, 1.0f);

    // Starts capturing before the request, so the message logged during the equip is caught.
    platform::LogCapture log;
    EquipableItem* equipped = nullptr;
    SurvivorUtils::InstantiateAndEquipWeapon<EquipableItem>(
        data, survivor->gameObject(), false,
        [&equipped](EquipableItem* item, bool success) { equipped = success ? item : nullptr; });
    // The load ends in a later frame, so the engine is run until the callback has set the item.
    // ASSERT stops the test if it never does, since the next line uses the pointer.
    ASSERT_TRUE(platform::Engine::RunUntil([&equipped] { return equipped != nullptr; }, 30, 0.02f));
    auto* reader = equipped->GetComponent<CustomLightProbeReader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Parent(), survivorReader);
    EXPECT_EQ(reader->GetRenderer(), equipped->GetComponent<platform::MeshRenderer>());
    EXPECT_TRUE(log.Contains(platform::LogType::Log,
                             "templates/Lantern has been equipped with a CustomLightProbeReader"));
}

}  // namespace
}  // namespace game
