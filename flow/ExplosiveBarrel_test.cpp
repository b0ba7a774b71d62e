#include "flow/ExplosiveBarrel.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "combat/ExplosionController.h"
#include "creatures/GenericAutoRecycleController.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "flow/LevelInitBootstrap.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

class ExplosiveBarrelTest : public platform::testkit::EngineTest {
protected:
    static LevelInitBootstrap* MakeLevel() {
        platform::GameObject* go = platform::GameObject::Create("Level");
        go->AddComponent<RandomSpawnPointGenerator>();
        return go->AddComponent<LevelInitBootstrap>();
    }
    static ExplosiveBarrel* MakeBarrel(const std::string& localId) {
        platform::GameObject* go = platform::GameObject::Create("Barrel");
        go->SetActive(false);
        auto* entity = go->AddComponent<ServerEntity>();
        entity->SetType(ItemIds::ExplosiveBarrel);
        entity->SetLocalId(localId);
        go->AddComponent<BasicDamageTarget>();
        // The barrel switches itself off and goes back to its pool itself.
        go->AddComponent<ExplosionController>()->SetHandlesDestruction(false);
        go->AddComponent<GenericAutoRecycleController>();
        auto* barrel = go->AddComponent<ExplosiveBarrel>();
        go->SetActive(true);
        Frames(1);
        return barrel;
    }
    static void Kill(ExplosiveBarrel* barrel) {
        auto* target = barrel->gameObject()->GetComponent<BasicDamageTarget>();
        target->OverrideHealth(0.0f, false);
        target->Kill(Damage());
    }
};

TEST_F(ExplosiveBarrelTest, AKilledBarrelExplodesAndStaysDestroyedWhenTheLevelReloads) {
    LevelInitBootstrap* level = MakeLevel();
    ExplosiveBarrel* barrel = MakeBarrel("barrel_1");
    ASSERT_TRUE(barrel->gameObject()->activeSelf());
    EXPECT_FALSE(barrel->StateHasChanged());
    auto* explosion = barrel->gameObject()->GetComponent<ExplosionController>();

    Kill(barrel);
    EXPECT_TRUE(explosion->HasExploded());
    EXPECT_FLOAT_EQ(explosion->PartialDamage().RawDamageQuantity, 100.0f);
    EXPECT_EQ(explosion->PartialDamage().DamageSourceType, DamageSourceTypes::Scenario);
    EXPECT_EQ(explosion->PartialDamage().DamageType, DamageTypes::Explosion);
    EXPECT_FALSE(barrel->gameObject()->activeSelf());

    MatchEntityData saved;
    ASSERT_TRUE(level->LevelData()->GetEntity("barrel_1", saved));
    EXPECT_TRUE(barrel->IsConsumed(saved));

    // The level is loaded again: the same barrel reads its saved record.
    platform::Object::DestroyImmediate(barrel->gameObject());
    ExplosiveBarrel* reloaded = MakeBarrel("barrel_1");
    EXPECT_FALSE(reloaded->gameObject()->activeSelf());
    ExplosiveBarrel* other = MakeBarrel("barrel_2");
    EXPECT_TRUE(other->gameObject()->activeSelf()) << "no record, no change";
}

TEST_F(ExplosiveBarrelTest, ABarrelKilledOutsideAMissionLevelExplodesWithoutSaving) {
    LevelConfigData store;
    ServerEntities::SetLocalEntityStorage(&store);
    ExplosiveBarrel* barrel = MakeBarrel("barrel_1");
    Kill(barrel);
    EXPECT_TRUE(barrel->gameObject()->GetComponent<ExplosionController>()->HasExploded());
    EXPECT_TRUE(store.Entities().empty());
    ServerEntities::SetLocalEntityStorage(nullptr);
}

TEST_F(ExplosiveBarrelTest, ASavedRecordOfADestroyedBarrelDeactivatesIt) {
    struct Case {
        float savedHealth;
        bool active;
    };
    const Case cases[] = {{-1.0f, false}, {0.0f, false}, {1.0f, true}};
    LevelInitBootstrap* level = MakeLevel();
    int index = 0;
    for (const Case& c : cases) {
        const std::string id = "barrel_" + std::to_string(index++);
        MatchEntityData record;
        record.localId = id;
        record.type = ItemIds::ExplosiveBarrel;
        record.health = c.savedHealth;
        level->LevelData()->CreateOrUpdateEntity(record);
        EXPECT_EQ(MakeBarrel(id)->gameObject()->activeSelf(), c.active) << c.savedHealth;
    }
}

TEST_F(ExplosiveBarrelTest, ARecordIsConsumedByItsZeroHealthUntilTheTargetIsReady) {
    platform::LogCapture log;  // the other required components are missing
    platform::GameObject* go = platform::GameObject::Create("Barrel");
    go->AddComponent<BasicDamageTarget>();
    auto* barrel = go->AddComponent<ExplosiveBarrel>();
    MatchEntityData record;
    record.health = 0.0f;
    EXPECT_FALSE(barrel->IsConsumed(record)) << "no local id";
    record.localId = "barrel_1";
    EXPECT_TRUE(barrel->IsConsumed(record));
    record.health = 0.5f;
    EXPECT_FALSE(barrel->IsConsumed(record));
}

}  // namespace
}  // namespace game
