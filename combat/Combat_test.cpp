// The combat services the actor framework's melee actions rely on: the
// damage manager's area query and attack ids, and the melee weapon's damage
// and wear.
#include <gtest/gtest.h>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/DamageDoerTesting.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/FXHitLibrary.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeWeapon.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// Does the least the base class asks for: health reads a constant 1, armour takes nothing off and
// OverrideHealth does nothing. Death is the public flag alone, so a test can make a target dead
// without sending damage through it.
class PlainTarget : public DamageTarget {
public:
    bool dead = false;
    bool IsDead() const override { return dead; }
    bool IsReady() const override { return true; }
    Vector3 GetDamageCenter() const override { return transform()->position(); }
    float GetHealth() const override { return 1.0f; }
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float raw, DamageTypes, float) const override {
        return raw;
    }
};

using Owner = game::testing::TestDamageDoer;

class DamageManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = GameObject::Create("DamageManager")->AddComponent<DamageManager>();
    }
    // The order of calls matters to a test: it is the order of an unsorted query, and it settles a
    // tie for the nearest target.
    PlainTarget* Target(float x, float y, float z, DamageGroups group = DamageGroups::Zombie) {
        GameObject* go = GameObject::Create("Target");
        go->transform()->SetPosition(Vector3(x, y, z));
        auto* target = go->AddComponent<PlainTarget>();
        target->SetDamageGroup(group);
        target->Initialize(1.0f);
        return target;
    }
    DamageManager* manager = nullptr;
    // A query points this at a list instead of filling one owned here, so the tests read it right
    // after the query and never free it.
    const std::vector<DamageTarget*>* found = nullptr;
    DamageTarget* nearest = nullptr;
};

// A target is in when its squared horizontal distance less 1 is at most the squared range, 2 * 2 =
// 4. The 1 comes off the squared value, not off the distance: 2.3 - 1 = 1.3 would lie within 2,
// yet the target at 2.3 must stay out.
TEST_F(DamageManagerTest, AreaQueryTakesTheSquaredHorizontalDistanceLessTheRadius) {
    PlainTarget* in = Target(2.2f, 30.0f, 0.0f);  // 4.84 - 1 <= 4; height does not count
    Target(2.3f, 0.0f, 0.0f);                     // 5.29 - 1 > 4
    // At distance 1 this one is well inside, so only its group keeps it out.
    Target(0.0f, 0.0f, 1.0f, DamageGroups::Animal);
    // Nearer than the expected target, so it would take the nearest place if the dead were not
    // passed over.
    PlainTarget* dead = Target(1.0f, 0.0f, 0.0f);
    dead->dead = true;
    EXPECT_TRUE(manager->GetDamageTargetsInArea(Vector3::zero(), 2.0f, DamageGroups::Zombie, found,
                                                nearest));
    EXPECT_EQ(*found, std::vector<DamageTarget*>{in});
    EXPECT_EQ(nearest, in);

    platform::LogCapture log;
    // A range of 9 would reach the living zombies at 2.2 and 2.3, so the refusal comes from the
    // group None and not from the distance.
    EXPECT_FALSE(
        manager->GetDamageTargetsInArea(Vector3::zero(), 9.0f, DamageGroups::None, found, nearest));
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] Can't apply damage if the damageGroup is NONE"));
}

TEST_F(DamageManagerTest, TheLaterTargetWinsATieAndTheSortedListIsNearestFirst) {
    // Made first, so its place at the front of the unsorted list shows creation order, and its
    // place at the back of the sorted one shows the sorting by distance.
    PlainTarget* far = Target(0.0f, 0.0f, 1.5f);
    PlainTarget* first = Target(1.0f, 0.0f, 0.0f);
    // As near as the one before, 1 against 1. The later one must win, so the search replaces its
    // candidate on an equal distance too.
    PlainTarget* second = Target(-1.0f, 0.0f, 0.0f);
    manager->GetDamageTargetsInArea(Vector3::zero(), 3.0f, DamageGroups::All, found, nearest,
                                    nullptr, false);
    EXPECT_EQ(nearest, second);
    EXPECT_EQ(found->front(), far) << "unsorted: registration order";
    manager->GetDamageTargetsInArea(Vector3::zero(), 3.0f, DamageGroups::All, found, nearest,
                                    nullptr, true);
    EXPECT_EQ(found->back(), far);
    // The order of the two tied targets after sorting is left open, so callers cannot count on it.
    EXPECT_TRUE(found->front() == first || found->front() == second);
}

// An id is the doer's number times 100000 plus a counter shared by the doers: with the counter at
// 41 the three ids are 700041, 200042 and 700043. The counter may have moved before this test, so
// the checks compare offsets and not fixed values.
TEST_F(DamageManagerTest, AttackIdsOfTwoDoersInterleaveOneCounter) {
    const int a = DamageManager::NewAttackId(7);
    const int b = DamageManager::NewAttackId(2);
    const int c = DamageManager::NewAttackId(7);
    EXPECT_EQ(a / 100000, 7);
    EXPECT_EQ(b - 200000, a - 700000 + 1);
    EXPECT_EQ(c, a + 2);
}

TEST_F(DamageManagerTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    GameObject::Create("Second")->AddComponent<DamageManager>();
    // The second manager is looked for only after a frame has run; by then its whole object is
    // gone, not just the component.
    Frames(1);
    EXPECT_EQ(DamageManager::Instance(), manager);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

// Five materials make 15 unordered pairs, numbered row by row in the order Default, Wood, Metal,
// Flesh, Concrete: Default's row is 0 to 4, Wood's 5 to 8, Metal's starts at 9, and Concrete with
// itself is 14. None counts as Default, so None with Wood is 1.
TEST(FXHitLibrarySOTest, MaterialPairsIndexTheUnorderedPairsWithFleshStrikingAsWood) {
    struct Case {
        FXMaterials a, b;
        int index;
    };
    // The first material is the striking one: Flesh on Flesh is read as Wood on Flesh, 5 + 2 = 7,
    // while Metal on Flesh keeps its Flesh and is 9 + 1 = 10. The last case is the second one
    // swapped and must give the same index.
    const Case cases[] = {
        {FXMaterials::Default, FXMaterials::Default, 0},
        {FXMaterials::Default, FXMaterials::Concrete, 4},
        {FXMaterials::Wood, FXMaterials::Wood, 5},
        {FXMaterials::Metal, FXMaterials::Metal, 9},
        {FXMaterials::Flesh, FXMaterials::Flesh, 7},  // striking flesh counts as wood
        {FXMaterials::Metal, FXMaterials::Flesh, 10},
        {FXMaterials::Concrete, FXMaterials::Concrete, 14},
        {FXMaterials::None, FXMaterials::Wood, 1},
        {FXMaterials::Concrete, FXMaterials::Default, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FXHitLibrarySO::GetMaterialIndex(c.a, c.b), c.index)
            << static_cast<int>(c.a) << ", " << static_cast<int>(c.b);
    }
}

// Stats as content: a weapon template and an owner with stat modules.
class MeleeWeaponTest : public platform::testkit::EngineTest {
protected:
    // Writes the definitions as files under the test's own root, so weapons and owners are loaded
    // through the asset database like real content. Attacks and templates refer to these files by
    // path, so renaming one means changing its references too.
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* stat : {"Damage", "StoppingPower", "DegradationPerHit", "Durability",
                                 "StrengthMultiplier", "MeleeAttackSpeed"}) {
            WriteFile(
                std::string("definitions/stats/") + stat + ".json",
                std::string(R"({ "type": "ActorStatSO", "m_actorStatType": ")") + stat + "\" }");
        }
        WriteFile("definitions/attacks/AnimA.json", R"({ "type": "MeleeAttackAnimationSO" })");
        WriteFile("definitions/attacks/Cut.json",
                  R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/AnimA",
                       "m_maxAttackDistance": 2.5, "m_damageMultiplier": 1.2 })");
        WriteFile("definitions/attacks/Heavy.json",
                  R"({ "type": "ChargedAttackSO", "m_animationSO": "attacks/AnimA",
                       "m_maxAttackDistance": 2, "m_minDamageTimeThreshold": 1,
                       "m_maxDamageTimeThreshold": 2,
                       "m_chargedAttackTimeDamageCurve": [[0, 0], [1, 1]],
                       "m_perfectHitDistanceStart": 1 })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
    // The definitions folder is a static setting, so it is put back; a later test would otherwise
    // look in this test's folder.
    void TearDown() override {
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }
    // Instantiates a new Axe at each call. The extra text lands inside the MeleeWeapon component
    // after its last field, so it must begin with a comma to keep the JSON valid.
    MeleeWeapon* Weapon(float durability, const char* extra = "") {
        WriteFile("templates/Axe.json", std::string(R"({ "name": "Axe", "components": [
          { "type": "ActorStatModule", "m_actorStats": [
              { "m_actorStatSo": "stats/Damage", "m_baseValue": 20 },
              { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 10 },
              { "m_actorStatSo": "stats/DegradationPerHit", "m_baseValue": 2 },
              { "m_actorStatSo": "stats/Durability", "m_baseValue": )") +
                                            std::to_string(durability) + R"( } ] },
          { "type": "MeleeWeapon", "m_canBeDestroyed": true, "m_comboAttacks": ["attacks/Cut"],
            "m_chargedAttack": "attacks/Heavy" )" +
                                            extra + " } ] }");
        // The template keeps its name while its text changes, so a cached Axe from an earlier call
        // would bring the old durability.
        platform::ObjectTemplate::ClearCache();
        return platform::Instantiate("Axe")->GetComponent<MeleeWeapon>();
    }
    // Only the strength gets a value; the attack speed stat is listed with its default base value.
    Owner* MakeOwner(float strength) {
        GameObject* go = GameObject::Create("Brute");
        auto* stats = go->AddComponent<ActorStatModule>();
        std::vector<SerializableActorStats> list(2);
        list[0].m_actorStatSo =
            platform::AssetDatabase::Load<ActorStatSO>("stats/StrengthMultiplier");
        list[0].m_baseValue = strength;
        list[1].m_actorStatSo =
            platform::AssetDatabase::Load<ActorStatSO>("stats/MeleeAttackSpeed");
        stats->Initialize(&list, nullptr);
        return go->AddComponent<Owner>();
    }
};

// The damage is 20 * 1.5 strength * 1.2 from Cut = 36. Stopping power takes the attack's
// multiplier but not the strength: 10 * 1.2 = 12.
TEST_F(MeleeWeaponTest, ComboDamageScalesByTheOwnersStrengthAndTheAttack) {
    MeleeWeapon* axe = Weapon(40.0f);
    axe->SetOwner(MakeOwner(1.5f));
    const auto combo = axe->CalculatePartialDamageForCombo(*axe->ComboAttacks().at(0));
    EXPECT_FLOAT_EQ(combo.damage, 36.0f);
    EXPECT_FLOAT_EQ(combo.stoppingPower, 12.0f);
    EXPECT_FLOAT_EQ(axe->GetAttackDistance(), 2.5f);
}

// The charge is (time - 1) / (2 - 1) held between 0 and 1: 1.5 s gives 0.5, 0.5 s gives 0 and 3 s
// gives 1. The damage, charge * 1.5 * 20, is then 15, 0 and 30. That 1.5 is the same factor in the
// three cases and not the time, which merely equals it in the first.
TEST_F(MeleeWeaponTest, ChargeIsNormalisedBetweenItsThresholdsAndPerfectFromItsStartDistance) {
    MeleeWeapon* axe = Weapon(40.0f);
    Owner* owner = MakeOwner(1.0f);
    axe->SetOwner(owner);
    GameObject* go = GameObject::Create("Dummy");
    go->transform()->SetPosition(Vector3(0.0f, 0.0f, 1.5f));
    auto* sphere = go->AddComponent<platform::SphereCollider>();
    sphere->SetRadius(0.5f);  // closest point exactly 1 m from the owner
    auto* target = go->AddComponent<PlainTarget>();
    target->SetCollider(sphere);
    struct Case {
        float time, charge;
    };
    for (const Case& c : {Case{1.5f, 0.5f}, Case{0.5f, 0.0f}, Case{3.0f, 1.0f}}) {
        SCOPED_TRACE(c.time);
        const auto charged = axe->CalculateDamageQuantityForChargedAttack(c.time, *target);
        EXPECT_FLOAT_EQ(charged.normalizedCharge, c.charge);
        EXPECT_TRUE(charged.perfectHit) << "at exactly the perfect start distance";
        EXPECT_FLOAT_EQ(charged.damage, c.charge * 1.5f * 20.0f);
    }
    // Moved in by 0.1, the surface is 0.9 away, short of the start distance of 1: a target that is
    // too near gives no perfect hit.
    go->transform()->SetPosition(Vector3(0.0f, 0.0f, 1.4f));
    EXPECT_FALSE(axe->CalculateDamageQuantityForChargedAttack(1.5f, *target).perfectHit);
}

// Durability 4 with 2 lost per hit: the first hit leaves 2, half of the full value, and the second
// leaves 0. The return value tells whether the weapon is broken, not whether this call wore it.
TEST_F(MeleeWeaponTest, WearFollowsTheDurabilityAndSparesARemoteOwnersWeapon) {
    MeleeWeapon* axe = Weapon(4.0f);
    Owner* owner = MakeOwner(1.0f);
    axe->SetOwner(owner);
    EXPECT_FALSE(axe->DegradeItemPerHit(true, 0.0f));
    EXPECT_FLOAT_EQ(axe->DurabilityNormalized(), 0.5f);
    EXPECT_TRUE(axe->DegradeItemPerHit(true, 0.0f)) << "the second hit breaks it";
    EXPECT_TRUE(axe->DegradeItemPerHit(false, 0.0f)) << "no wear, still broken";

    MeleeWeapon* remote = Weapon(4.0f);
    // Set before SetOwner, so the weapon has a remote owner from the start. Its hit then costs
    // nothing, and the durability stays at 4 of 4.
    owner->type = DamageDoerTypes::RemoteDamageDoer;
    remote->SetOwner(owner);
    EXPECT_FALSE(remote->DegradeItemPerHit(true, 0.0f));
    EXPECT_FLOAT_EQ(remote->DurabilityNormalized(), 1.0f);
}

// An index is clamped to the list, so 5 becomes 2 and -1 becomes 0, and the call still succeeds
// with an error logged. An empty list has nothing to clamp to: the call fails and the attack is
// null. The logged maximum is the number of attacks, one more than the last valid index.
TEST_F(MeleeWeaponTest, AComboIndexOutsideTheListIsLoggedAndTheNearestAttackTaken) {
    WriteFile("definitions/attacks/Second.json",
              R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/AnimA" })");
    WriteFile("definitions/attacks/Third.json",
              R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/AnimA" })");
    WriteFile("templates/Trio.json", R"({ "name": "Trio", "components": [
      { "type": "ActorStatModule", "m_actorStats": [
          { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 } ] },
      { "type": "MeleeWeapon",
        "m_comboAttacks": ["attacks/Cut", "attacks/Second", "attacks/Third"] } ] })");
    WriteFile("templates/Bare.json", R"({ "name": "Bare", "components": [
      { "type": "ActorStatModule", "m_actorStats": [
          { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 } ] },
      { "type": "MeleeWeapon" } ] })");
    MeleeWeapon* trio = platform::Instantiate("Trio")->GetComponent<MeleeWeapon>();
    MeleeWeapon* bare = platform::Instantiate("Bare")->GetComponent<MeleeWeapon>();
    struct Case {
        MeleeWeapon* weapon;
        int index;
        int expected;  // index into the weapon's list; -1 for none
        const char* log;
    };
    const Case cases[] = {
        {trio, 1, 1, nullptr},
        {trio, 5, 2, "Combo attack of index 5 is out of range max allowed: 3"},
        {trio, -1, 0, "Combo attack of index -1 is out of range max allowed: 3"},
        {bare, 0, -1, "Combo attack of index 0 is out of range max allowed: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        platform::LogCapture log;
        const MeleeAttackSO* attack = nullptr;
        EXPECT_EQ(c.weapon->GetComboAttack(c.index, attack), c.expected >= 0);
        EXPECT_EQ(attack, c.expected >= 0 ? c.weapon->ComboAttacks()[c.expected] : nullptr);
        if (c.log != nullptr)
            EXPECT_TRUE(log.Contains(platform::LogType::Error, c.log));
        else
            EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
    }
    // With no attack and no item to ask, the distance and the sneak multiplier both fall back to
    // 1.
    EXPECT_FLOAT_EQ(bare->GetAttackDistance(), 1.0f);
    EXPECT_FLOAT_EQ(bare->GetSneakAttackMultiplier(), 1.0f);
}

// A weapon whose item can sneak-attack needs the multiplier stat; without
// one the factor is 1.
TEST_F(MeleeWeaponTest, ASneakAttackWeaponReadsItsMultiplierOrReportsItMissing) {
    WriteFile("definitions/stats/SneakAttackMultiplier.json",
              R"({ "type": "ActorStatSO", "m_actorStatType": "SneakAttackMultiplier" })");
    struct Case {
        const char* extraStat;
        float multiplier;
        bool reported;
    };
    const Case cases[] = {
        {R"(, { "m_actorStatSo": "stats/SneakAttackMultiplier", "m_baseValue": 3 })", 3.0f, false},
        {"", 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        // Both cases write items/Knife with different stats, so the database is reset and the
        // template cache cleared for the second to read its own text. The folder is named again
        // after the reset.
        platform::AssetDatabase::Reset();
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("definitions/items/Knife.json",
                  std::string(R"({ "type": "MeleeWeaponSO", "m_id": "MeleeSlashOnehandMachete",
            "m_category": "Weapon", "m_maxStackPerSlot": 1, "m_weaponType": "Melee",
            "m_subType": "Knife", "m_canSneakAttack": true, "m_serializableActorStats": [
              { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 },
              { "m_actorStatSo": "stats/Durability", "m_baseValue": 10 })") +
                      c.extraStat + "] }");
        // The stat module lists nothing itself: the multiplier of 3 has to reach the weapon from
        // the item's stats.
        WriteFile("templates/Knife.json", R"({ "name": "Knife", "components": [
          { "type": "ActorStatModule" },
          { "type": "MeleeWeapon", "m_inventoryItemSO": "items/Knife" } ] })");
        platform::ObjectTemplate::ClearCache();
        platform::LogCapture log;
        MeleeWeapon* knife = platform::Instantiate("Knife")->GetComponent<MeleeWeapon>();
        // A weapon without an item also gives a factor of 1, so if the item failed to load, the
        // second case could get its multiplier for the wrong reason.
        ASSERT_NE(knife->GetMeleeWeaponSO(), nullptr);
        EXPECT_FLOAT_EQ(knife->GetSneakAttackMultiplier(), c.multiplier);
        EXPECT_EQ(
            log.Contains(platform::LogType::Error,
                         "[ERROR] The weapon Knife have to have the stat SneakAttackMultiplier."),
            c.reported);
    }
}

TEST_F(MeleeWeaponTest, TheChargePointSitsOnTheWeaponAndCarriesTheParticlesUnrotated) {
    MeleeWeapon* axe = Weapon(4.0f, R"(, "m_chargeParticlePoint": [0, 0.5, 0.25])");
    axe->transform()->SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    // The point is an offset from the weapon: (1, 2, 3) + (0, 0.5, 0.25) = (1, 2.5, 3.25).
    EXPECT_EQ(axe->GetChargeParticlesOrigin(), Vector3(1.0f, 2.5f, 3.25f));
    GameObject* particles = GameObject::Create("Sparks");
    // Turned first, so that the identity check below shows that attaching clears the rotation; an
    // unturned object would pass anyway.
    particles->transform()->SetRotation(platform::Quaternion::Euler(Vector3(0.0f, 90.0f, 0.0f)));
    axe->AttachChargeParticles(particles->transform());
    EXPECT_EQ(particles->transform()->parent(), axe->transform());
    EXPECT_EQ(particles->transform()->position(), axe->GetChargeParticlesOrigin());
    EXPECT_EQ(particles->transform()->localRotation(), platform::Quaternion::identity());
    EXPECT_EQ(Weapon(4.0f)->ChargeParticlePoint(), Vector3(0.0f, -1.0f, 0.0f)) << "the default";
}

// The groups are joined as flags: Animal comes from the weapon's own list and Zombie from the
// owner. Without an owner the axe answers All, whatever its list says.
TEST_F(MeleeWeaponTest, AWeaponHitsItsOwnersGroupsAndItsOwnAndAllWithoutOwner) {
    MeleeWeapon* axe = Weapon(4.0f, R"(, "m_damageGroupsToAdd": ["Animal"])");
    EXPECT_EQ(axe->GetDamageGroup(), DamageGroups::All);
    Owner* owner = MakeOwner(1.0f);
    axe->SetOwner(owner);
    EXPECT_EQ(axe->GetDamageGroup(), DamageGroups::Zombie | DamageGroups::Animal);
    // The owner is still set but no longer alive: GetDamageDoer fails and hands out null, so a
    // caller must check the result before using the doer.
    owner->alive = false;
    IDamageDoer* doer = nullptr;
    EXPECT_FALSE(axe->GetDamageDoer(doer));
    EXPECT_EQ(doer, nullptr);
}

}  // namespace
