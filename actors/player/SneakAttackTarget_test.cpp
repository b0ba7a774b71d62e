/*
 * Checks the takedown offer from its conditions to the hand-over, on a real zombie and survivor
 * built from small templates written to disk. The fixture leaves the offer standing, so a test
 * changes just what it is about: it breaks one condition, or sets the health that the predicted 20
 * damage is compared with. A prediction has to be sampled with ReadyToStartInteraction before its
 * death type, colour or parameter record is read. The later tests then follow the record into the
 * survivor's sequence and the creature's answering one. The last test covers the death type sets
 * on their own, without a scene.
 */
#include "actors/player/SneakAttackTarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/BasicDamageTarget.h"
#include "combat/DeathController.h"
#include "combat/IDamageDoer.h"
#include "combat/MeleeWeapon.h"
#include "core/input/InputController.h"
#include "creatures/NPCBrain.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "items/definitions/InventoryItemSO.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipmentHelper.h"
#include "player/FeetController.h"
#include "player/Survivor.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Sets its id in the constructor instead of loading a definition, so the tests can recognise the
// weapon by the id that arrives in the parameter record.
class MacheteSO : public InventoryItemSO {
public:
    MacheteSO() { m_id = ItemIds::MeleeSlashOnehandMachete; }
};

// The attacker as its weapon's damage doer.
class Attacker : public platform::Component, public IDamageDoer {
public:
    bool IsAlive() const override { return true; }
    int32_t GetEntityId() const override { return 3; }
    DamageDoerTypes GetDamageDoerType() const override { return DamageDoerTypes::LocalDamageDoer; }
    // Returned unchanged, as is the sneak attack modifier of 1 below. The expected damage of
    // exactly 20 depends on both.
    float ModifyWeaponDamage(float w) const override { return w; }
    GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override { return nullptr; }
    Vector3 GetDamageOrigin() const override { return transform()->position(); }
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return DamageGroups::Zombie; }
    DamageGroups GetMyDamageGroup() const override { return DamageGroups::Player; }
    float SneakAttackModifier() const override { return 1.0f; }
};

// An unaware zombie at (0, 0, 5) with 100 health, executable, whose target
// sits on a child 1 m behind it; a survivor holding a machete of 20 damage
// that can execute.
class SneakAttackTargetTest : public platform::testkit::EngineTest {
protected:
    // The order matters: definitions and templates are on disk before anything is instantiated
    // from them, and the creature is complete before the target is attached to it.
    void SetUp() override {
        EngineTest::SetUp();
        // One definition for each stat that the weapon template in Weapon refers to by its
        // "stats/..." path.
        for (const char* stat : {"Damage", "StoppingPower", "DegradationPerHit", "Durability"})
            WriteFile(
                std::string("definitions/stats/") + stat + ".json",
                std::string(R"({ "type": "ActorStatSO", "m_actorStatType": ")") + stat + "\" }");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        // The zombie's SequencePlayer names this template, so it is written before the zombie is
        // instantiated. Without it the creature would have no sequence with which to receive a
        // takedown.
        WriteFile("templates/SneakAttackReceived.json", R"({ "name": "SneakAttackReceived",
            "components": [ { "type": "SneakAttackReceivedSequence",
              "sequenceType": "SneakAttackReceived", "sequencePriority": "Priority5" } ] })");
        WriteFile("templates/Zombie.json", R"({ "name": "Zombie", "components": [
            { "type": "SequencePlayer", "sequenceTemplates": ["SneakAttackReceived"] },
            { "type": "ActorStateSwitcher" }, { "type": "DeathController", "m_allowedExecution": true } ] })");

        zombie = platform::Instantiate("Zombie");
        ASSERT_NE(zombie, nullptr);
        zombie->transform()->SetPosition(Vector3(0.0f, 0.0f, 5.0f));
        auto* entity = zombie->AddComponent<ServerEntity>();
        entity->RegisterInClient("zombie");
        // The id that the parameter record must carry as its damage target id.
        entity->SetServerId(7);
        entity->SetIsManagedLocally(true);
        health = zombie->AddComponent<BasicDamageTarget>();
        health->Initialize(100.0f);
        brain = zombie->AddComponent<NPCBrain>();
        zombie->GetComponent<ActorStateSwitcher>()->Initialize(zombie);
        source = zombie->AddComponent<ContextualActionSource>();
        // The child keeps a zero local position, so it shares the zombie's place at (0, 0, 5). The
        // offset of -1 along z then puts the executor point at (0, 0, 4).
        GameObject* back = GameObject::Create("Back");
        back->transform()->SetParent(zombie->transform(), false);
        target = back->AddComponent<SneakAttackTarget>();
        target->SetExecutorPositionOffset(Vector3(0.0f, 0.0f, -1.0f));
        // Comes after the brain, switcher and death controller are on the zombie, because this
        // call also picks those up from the object of the damage target.
        target->SetDamageTarget(health);

        // This survivor deliberately gets no ActorStateSwitcher: it is enough for judging the
        // offer, and it lets a later test see PlaySneakAttack refuse.
        survivor = GameObject::Create("Survivor");
        equipment = survivor->AddComponent<EquipmentHelper>();
        user = survivor->AddComponent<ContextualActionUser>();
        machete = Weapon("Machete", R"(["Normal", "Execution"])");
        equipment->EquipPrimaryItem(machete);
    }
    void TearDown() override {
        // The definitions folder is a static setting that outlives the fixture, so it is put back
        // for the tests that follow.
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    // Builds a weapon from a template file named after it, so two weapons in one test need
    // different names. The death types are pasted in as JSON text and must be a complete array,
    // such as ["Normal", "Execution"]. Each weapon has a base damage of 20 and gets its own
    // Attacker component on the survivor as owner. The caller still has to equip it.
    MeleeWeapon* Weapon(const std::string& name, const std::string& deathTypes) {
        WriteFile("templates/" + name + ".json", R"({ "name": ")" + name + R"(", "components": [
          { "type": "ActorStatModule", "m_actorStats": [
              { "m_actorStatSo": "stats/Damage", "m_baseValue": 20 },
              { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 0 },
              { "m_actorStatSo": "stats/DegradationPerHit", "m_baseValue": 0 },
              { "m_actorStatSo": "stats/Durability", "m_baseValue": 10 } ] },
          { "type": "MeleeWeapon", "m_deathType": )" +
                                                     deathTypes + " } ] }");
        platform::LogCapture quiet;
        auto* weapon = platform::Instantiate(name)->GetComponent<MeleeWeapon>();
        weapon->SetOwner(survivor->AddComponent<Attacker>());
        weapon->SetItemData(std::make_shared<InventoryItemData>(&m_macheteSO, 1, Rarity::R1, 1.0f));
        return weapon;
    }

    // Plain pointers to objects of the scene, filled by SetUp for each test; the fixture does not
    // delete them.
    GameObject* zombie = nullptr;
    BasicDamageTarget* health = nullptr;
    NPCBrain* brain = nullptr;
    ContextualActionSource* source = nullptr;
    SneakAttackTarget* target = nullptr;
    GameObject* survivor = nullptr;
    EquipmentHelper* equipment = nullptr;
    ContextualActionUser* user = nullptr;
    MeleeWeapon* machete = nullptr;

private:
    MacheteSO m_macheteSO;
};

// Each case breaks a single condition of the offer and then restores it. The check after the undo
// shows that this condition alone withdrew the offer, and that the next case starts from a
// standing one.
TEST_F(SneakAttackTargetTest, OfferedOnlyForAnUnawareExecutableCreatureAndAnExecutingBlade) {
    ASSERT_TRUE(target->CanBeInteracted(user));
    // Same stats and item id as the machete; only the missing Execution type can make the offer
    // fail.
    MeleeWeapon* club = Weapon("Club", R"(["Normal"])");
    GameObject* stranger = GameObject::Create("Stranger");
    auto* deathController = zombie->GetComponent<DeathController>();
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    } cases[] = {
        {"the creature is chasing someone", [&] { brain->SetTarget(stranger); },
         [&] { brain->SetTarget(nullptr); }},
        {"the creature cannot be executed", [&] { deathController->SetAllowedExecution(false); },
         [&] { deathController->SetAllowedExecution(true); }},
        {"the creature is invulnerable", [&] { health->SetAsInvulnerable(true, false, false); },
         [&] { health->SetAsInvulnerable(false, false, false); }},
        {"the creature is dead", [&] { health->OverrideHealth(0.0f, true); },
         [&] { health->OverrideHealth(100.0f, true); }},
        {"the survivor holds a blade that cannot execute",
         [&] { equipment->EquipPrimaryItem(club); }, [&] { equipment->EquipPrimaryItem(machete); }},
        {"the survivor's hands are empty", [&] { equipment->EquipPrimaryItem(nullptr); },
         [&] { equipment->EquipPrimaryItem(machete); }},
        {"another takedown is under way",
         [&] {
             // Started directly on the creature's switcher, with a default record and no attacker,
             // so that only the state of the creature differs.
             zombie->GetComponent<ActorStateSwitcher>()->TryToChangeState(
                 std::make_shared<SneakAttackReceivedSequenceParam>());
         },
         [&] {
             zombie->GetComponent<ActorStateSwitcher>()->TryToStopState(
                 SequenceTypes::SneakAttackReceived);
         }},
    };
    // The lambdas capture by reference and run here, while the locals they use are still alive.
    for (const Case& c : cases) {
        c.apply();
        EXPECT_FALSE(target->CanBeInteracted(user)) << c.what;
        c.undo();
        EXPECT_TRUE(target->CanBeInteracted(user)) << "after " << c.what;
    }
    EXPECT_FALSE(target->CanBeInteracted(nullptr)) << "no user";
}

// With a predicted damage of 20, a health of 20 is still an instant kill, because the damage only
// has to reach it, while 20.5 leaves the creature alive and gives a critical hit. The last case
// returns to a kill, which shows that the type and the tint are renewed at each sample and do not
// stick at the critical hit.
TEST_F(SneakAttackTargetTest, ThePredictionChoosesTheDeathTypeAndTintsTheIcon) {
    struct Case {
        float health;
        SneakAttackDeathType deathType;
        platform::Color color;
    } cases[] = {
        {20.0f, SneakAttackDeathType::InstantKill, target->InstantKillColor()},  // exactly lethal
        {20.5f, SneakAttackDeathType::CriticalHit, target->CriticalHitColor()},
        {5.0f, SneakAttackDeathType::InstantKill, target->InstantKillColor()},
    };
    for (const Case& c : cases) {
        health->OverrideHealth(c.health, true);
        target->ReadyToStartInteraction(source, user);
        EXPECT_EQ(target->SneakAttackDeathType(), c.deathType) << "health " << c.health;
        EXPECT_EQ(source->IconColor(), c.color) << "health " << c.health;
        // The same 20 in each case: neither the remaining health nor the random value drawn for
        // the sample changes the damage of this weapon.
        EXPECT_FLOAT_EQ(target->Damage().DamageReducedByArmor(), 20.0f);
    }
    // The target was added in code, without deserialized fields, so this is the default of the
    // class.
    EXPECT_EQ(target->CriticalHitColor(),
              platform::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
}

// A health of 15 lies below the 20 damage, so the sampled death type is InstantKill, which the
// record must repeat.
TEST_F(SneakAttackTargetTest, ChoosingTheActionFillsTheTakedownFromTheTarget) {
    health->OverrideHealth(15.0f, true);
    target->ReadyToStartInteraction(source, user);
    EXPECT_EQ(target->GetExecutorPosition(), Vector3(0.0f, 0.0f, 4.0f));
    // From the executor point at z = 4 to the target at z = 5, already of unit length.
    EXPECT_EQ(target->GetExecutorDirection(), Vector3(0.0f, 0.0f, 1.0f));

    const auto param = target->MakeSequenceParam(equipment, source);
    EXPECT_EQ(param->SequenceType(), SequenceTypes::SneakAttack);
    EXPECT_EQ(param->m_executorPosition, Vector3(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(param->m_direction, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(param->m_damageTargetID, 7);
    EXPECT_EQ(param->m_sneakAttackDeathType, SneakAttackDeathType::InstantKill);
    EXPECT_EQ(param->m_weaponId, ItemIds::MeleeSlashOnehandMachete);
    EXPECT_EQ(param->ContextualActionSource(), source);
    // Compares the shared pointers, not the contents: a record handed to a running sequence must
    // not be changed by the next request.
    EXPECT_NE(target->MakeSequenceParam(equipment, source), param) << "a new record each time";
    EXPECT_EQ(target->MakeSequenceParam(nullptr, nullptr)->m_weaponId, ItemIds::None);

    platform::LogCapture quiet;
    // The offer itself still stands here, since the machete is in hand and the zombie is unaware.
    // The missing switcher is what makes the call return false.
    EXPECT_FALSE(target->PlaySneakAttack(*user, source)) << "a survivor without state switcher";
}

TEST_F(SneakAttackTargetTest, ChoosingTheActionPlaysTheTakedownOnTheSurvivor) {
    // A survivor copy that plays no walk keeps the test to the hand-over.
    WriteFile("templates/SneakAttack.json", R"({ "name": "SneakAttack", "components": [
        { "type": "SneakAttackSequence", "sequenceType": "SneakAttack",
          "sequencePriority": "Priority4" } ] })");
    WriteFile("templates/Attacker.json", R"({ "name": "Attacker", "components": [
        { "type": "SequencePlayer", "sequenceTemplates": ["SneakAttack"] },
        { "type": "ActorStateSwitcher" } ] })");
    // A second survivor with a sequence player and a switcher, which the one of the fixture lacks.
    // The switcher is initialized only after the other components have been added.
    GameObject* attacker = platform::Instantiate("Attacker");
    ASSERT_NE(attacker, nullptr);
    attacker->AddComponent<Survivor>();
    attacker->AddComponent<FeetController>();
    attacker->AddComponent<BasicDamageTarget>();
    attacker->AddComponent<InputController>();
    attacker->AddComponent<EquipmentHelper>()->EquipPrimaryItem(machete);
    auto* attackerUser = attacker->AddComponent<ContextualActionUser>();
    auto* switcher = attacker->GetComponent<ActorStateSwitcher>();
    switcher->Initialize(attacker);
    // 50 is more than the 20 damage, so this takedown carries CriticalHit, the opposite outcome to
    // that of the previous test.
    health->OverrideHealth(50.0f, true);
    target->ReadyToStartInteraction(source, attackerUser);

    ASSERT_TRUE(target->PlaySneakAttack(*attackerUser, source));
    // The cast gives null if another kind of sequence is running, so the assertion checks both
    // that something plays and that it is the takedown.
    auto* sneak = dynamic_cast<SneakAttackSequence*>(switcher->RunningSequence());
    ASSERT_NE(sneak, nullptr);
    ASSERT_NE(sneak->Params(), nullptr);
    EXPECT_EQ(sneak->Params()->m_damageTargetID, 7);
    EXPECT_EQ(sneak->Params()->m_sneakAttackDeathType, SneakAttackDeathType::CriticalHit);
    EXPECT_EQ(sneak->Params()->m_weaponId, ItemIds::MeleeSlashOnehandMachete);
    // No frame is advanced between the call and this check, so the creature must enter its
    // receiving state within PlaySneakAttack itself.
    EXPECT_EQ(zombie->GetComponent<ActorStateSwitcher>()->GetCurrentStateType(),
              SequenceTypes::SneakAttackReceived);
    // Asked for the first survivor, whose equipment this test has not touched; the takedown in
    // progress is what withdraws the offer.
    EXPECT_FALSE(target->CanBeInteracted(user)) << "no second takedown meanwhile";
}

// The sets are bit flags and count as available when they have a bit in common. Two None sets are
// equal but share no bit, so the answer is false.
TEST(DeathControllerTest, DeathTypeSetsAreAvailableWhenTheyShareAType) {
    EXPECT_TRUE(DeathController::IsDeathTypeAvailable(DeathType::Normal | DeathType::Execution,
                                                      DeathType::Execution));
    EXPECT_FALSE(DeathController::IsDeathTypeAvailable(DeathType::Normal | DeathType::Ragdoll,
                                                       DeathType::Execution));
    EXPECT_FALSE(DeathController::IsDeathTypeAvailable(DeathType::None, DeathType::None));
}

}  // namespace
}  // namespace game
