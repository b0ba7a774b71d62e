#include "creatures/NPCBrain.h"

#include <gtest/gtest.h>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/MeleeAttackAction.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeWeapon.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

class StandingTarget : public DamageTarget {
public:
    bool IsDead() const override { return false; }
    bool IsReady() const override { return true; }
    Vector3 GetDamageCenter() const override { return transform()->position() + Vector3::up(); }
    float GetHealth() const override { return 100.0f; }
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float raw, DamageTypes, float) const override {
        return raw;
    }
    // Keeps its queue for the checks: no per-frame merge.
    void Update() override {}
};

constexpr const char* kDefinitions[][2] = {
    {"stats/Damage", R"({ "type": "ActorStatSO", "m_actorStatType": "Damage" })"},
    {"stats/StoppingPower", R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower" })"},
    {"stats/DegradationPerHit",
     R"({ "type": "ActorStatSO", "m_actorStatType": "DegradationPerHit" })"},
    {"stats/Durability", R"({ "type": "ActorStatSO", "m_actorStatType": "Durability" })"},
    {"stats/MeleeAttackSpeed",
     R"({ "type": "ActorStatSO", "m_actorStatType": "MeleeAttackSpeed" })"},
    {"attacks/BiteAnim", R"({ "type": "MeleeAttackAnimationSO", "m_attackDurationSecs": 1,
        "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.4, "m_attackDir": "Center" })"},
    {"attacks/Bite", R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/BiteAnim",
        "m_damageArc": 90, "m_maxAttackDistance": 2, "m_damageMultiplier": 1.2 })"},
};

class NPCBrainTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const auto& d : kDefinitions)
            WriteFile(std::string("definitions/") + d[0] + ".json", d[1]);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("templates/Claws.json", R"({ "name": "Claws", "components": [
          { "type": "ActorStatModule", "m_actorStats": [
              { "m_actorStatSo": "stats/Damage", "m_baseValue": 20 },
              { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 10 },
              { "m_actorStatSo": "stats/DegradationPerHit", "m_baseValue": 2 },
              { "m_actorStatSo": "stats/Durability", "m_baseValue": 40 } ] },
          { "type": "MeleeWeapon", "m_canBeDestroyed": true, "m_damageType": "Melee" } ] })");
        // A zombie that deals 5 more damage than its weapon and hits players.
        WriteFile("templates/Zombie.json", R"({ "name": "Zombie", "components": [
          { "type": "ServerEntity" },
          { "type": "ActorStatModule", "m_actorStats": [
              { "m_actorStatSo": "stats/Damage", "m_baseValue": 5 },
              { "m_actorStatSo": "stats/MeleeAttackSpeed", "m_baseValue": 1 } ] },
          { "type": "NPCBrain", "m_doDamageTo": ["Player"] },
          { "type": "ActionControllerPlayer" } ] })");
        auto* managers = GameObject::Create("Managers");
        managers->AddComponent<ActionContainer>();
        managers->AddComponent<DamageManager>();
    }
    void TearDown() override {
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }
};

TEST_F(NPCBrainTest, AZombieBiteCarriesItsIdAndDamageAndWearsOnlyOnItsOwnDevice) {
    struct Case {
        bool managedLocally;
        DamageDoerTypes doerType;
        float durabilityAfter;
    };
    const Case cases[] = {
        {true, DamageDoerTypes::LocalDamageDoer, 0.95f},
        {false, DamageDoerTypes::RemoteDamageDoer, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.managedLocally);
        platform::LogCapture log;  // no hit-stop helper, no camera
        GameObject* zombie = platform::Instantiate("Zombie");
        zombie->GetComponent<ServerEntity>()->SetServerId(42);
        zombie->GetComponent<ServerEntity>()->SetIsManagedLocally(c.managedLocally);
        zombie->AddComponent<StandingTarget>()->SetDamageGroup(DamageGroups::Zombie);
        auto* brain = zombie->GetComponent<NPCBrain>();
        ASSERT_TRUE(brain->IsAlive());
        EXPECT_EQ(brain->GetMyDamageGroup(), DamageGroups::Zombie);
        EXPECT_EQ(brain->GetDamageOrigin(), Vector3(0.0f, 1.5f, 0.0f));

        auto* weapon = platform::Instantiate("Claws")->GetComponent<MeleeWeapon>();
        weapon->SetOwner(brain);

        GameObject* survivor = GameObject::Create("Survivor");
        survivor->transform()->SetPosition(Vector3(0.0f, 0.0f, 1.5f));
        auto* capsule = survivor->AddComponent<platform::CapsuleCollider>();
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        auto* target = survivor->AddComponent<StandingTarget>();
        target->SetCollider(capsule);
        target->SetDamageGroup(DamageGroups::Player);
        target->Initialize(100.0f);

        auto* player = zombie->GetComponent<ActionControllerPlayer>();
        auto* bite = zombie->AddComponent<MeleeAttackAction>();
        MeleeAttackActionParameter parameter;
        parameter.Executer = zombie;
        parameter.Weapon = weapon;
        parameter.MeleeAttack = platform::AssetDatabase::Load<MeleeAttackSO>("attacks/Bite");
        ASSERT_FALSE(player->PlayAction(bite, parameter).HasErrors());
        Frames(30, 0.05f);

        ASSERT_EQ(target->DamageBuffer().size(), 1u);
        const Damage& d = target->DamageBuffer()[0];
        EXPECT_FLOAT_EQ(d.RawDamageQuantity(), 30.0f) << "(20 + 5) x 1.2";
        EXPECT_EQ(d.DamageDoerId(), 42);
        EXPECT_EQ(d.AttackId() / DamageManager::ATTACK_ID_PLAYER_OFFSET, 42);
        EXPECT_EQ(d.DamageDoerType(), c.doerType);
        EXPECT_EQ(d.DamageGroups(), DamageGroups::Player);
        EXPECT_NEAR(weapon->DurabilityNormalized(), c.durabilityAfter, 1e-6f);
        EXPECT_FLOAT_EQ(target->CurrentDamageHeat(), c.managedLocally ? 0.5f : 0.0f);

        platform::Object::DestroyImmediate(zombie);
        platform::Object::DestroyImmediate(survivor);
        platform::Object::DestroyImmediate(weapon->gameObject());
    }
}

}  // namespace
