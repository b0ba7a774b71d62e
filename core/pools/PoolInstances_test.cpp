#include "core/pools/PoolInstances.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/pools/IEntityRecycler.h"
#include "core/pools/PoolTestTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Engine.h"

namespace game {
namespace {

using pools_test::PoolFixture;

class PoolInstancesTest : public PoolFixture {};

TEST_F(PoolInstancesTest, SceneObjectIsFreeOnlyWhenSwitchedOffAndUnlocked) {
    platform::GameObject* go = platform::GameObject::Create("Crate");
    auto* instance = go->AddComponent<SceneObjectPoolInstance>();
    EXPECT_FALSE(instance->CanBeRecycled());
    instance->Recycle(false);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(instance->CanBeRecycled());
    instance->SetRecycleLock(2);
    EXPECT_FALSE(instance->CanBeRecycled());
    instance->SetRecycleLock(0);
    EXPECT_TRUE(instance->CanBeRecycled());
}

TEST_F(PoolInstancesTest, ResetToOriginalNameRestoresTheStoredName) {
    platform::GameObject* go = platform::GameObject::Create("Crate");
    auto* instance = go->AddComponent<SceneObjectPoolInstance>();
    instance->SetOriginalName("Crate");
    go->SetName("Crate(Clone)");
    instance->ResetToOriginalName();
    EXPECT_EQ(go->name(), "Crate");
    EXPECT_EQ(instance->GetSceneObject(), go);
    EXPECT_TRUE(instance->AutoActivate());
    EXPECT_TRUE(instance->UsePool());
}

TEST_F(PoolInstancesTest, ParticleIsFreeOnceItStopsEmittingWhileStillActive) {
    platform::GameObject* go = platform::GameObject::Create("Smoke");
    auto* system = go->AddComponent<platform::ParticleSystem>();
    auto* instance = go->AddComponent<ParticlePoolInstance>();
    system->Play();
    Frames(1);
    ASSERT_TRUE(system->isEmitting());
    EXPECT_FALSE(instance->CanBeRecycled());

    system->Stop(true);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(instance->CanBeRecycled());
    instance->SetRecycleLock(1);
    EXPECT_FALSE(instance->CanBeRecycled());
}

TEST_F(PoolInstancesTest, ParticleRecycleStopsTheSystemAndSwitchesItOff) {
    platform::GameObject* go = platform::GameObject::Create("Smoke");
    auto* system = go->AddComponent<platform::ParticleSystem>();
    auto* instance = go->AddComponent<ParticlePoolInstance>();
    system->Play();
    instance->Recycle(false);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(PoolInstancesTest, ParticleWithoutSystemIsLoggedAndRecycleDoesNothing) {
    platform::LogCapture log;
    platform::GameObject* go = platform::GameObject::Create("Smoke");
    auto* instance = go->AddComponent<ParticlePoolInstance>();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "You need the component"));
    instance->Recycle(false);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(PoolInstancesTest, DestroyingAPooledInstanceRefillsItsPool) {
    WriteFile("templates/Crate.json", R"({ "name": "Crate", "components": [
                { "type": "SceneObjectPoolInstance" },
                { "type": "SceneObjectCreatePoolInfo", "m_defaultPoolSize": 1 } ] })");
    platform::GameObject* prefab = Prefabs::Get("Crate");
    ASSERT_NE(prefab, nullptr);
    manager->CreatePool(*prefab->GetComponent<SceneObjectCreatePoolInfo>(), false);
    Pool* pool = manager->GetPool("Crate");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Instances().size(), 1u);
    IPoolInstance* first = pool->Instances()[0];

    platform::Object::Destroy(first->GetSceneObject());
    Frames(1);
    ASSERT_EQ(pool->Instances().size(), 1u);
    EXPECT_NE(pool->Instances()[0], nullptr);
    EXPECT_NE(pool->Instances()[0], first);
}

TEST_F(PoolInstancesTest, DestroyingAnInstanceNoPoolMadeDoesNothingFurther) {
    platform::GameObject* go = platform::GameObject::Create("Loose");
    auto* instance = go->AddComponent<SceneObjectPoolInstance>();
    instance->InstanceDestroyed();
    platform::Object::Destroy(go);
    Frames(1);
    SUCCEED();
}

// A world entity on the grid, and a survivor whose near zone can reach it.
class GenericEntityPoolInstanceTest : public platform::testkit::EngineTest {
protected:
    // Counts the sweeps of the entity's recyclable components.
    class Sweep : public platform::Component, public IRecyclable {
    public:
        void Recycle(bool recycleAll) override { calls.push_back(recycleAll); }
        std::vector<bool> calls;
    };
    // Sweeps the entity as creatures' GenericAutoRecycleController does once
    // its pool instance is free: every recyclable part, with recycleAll.
    class Sweeper : public platform::Component, public IEntityRecycler {
    public:
        void RecycleEntityNow(bool /*skipCanBeRecycleCheck*/) override {
            for (IRecyclable* part : gameObject()->GetComponentsInChildren<IRecyclable>(true))
                part->Recycle(true);
        }
    };

    static platform::Vector3 CellCentre(int i, int j) {
        return {-26.0f + 2.0f * static_cast<float>(i), 0.0f, -26.0f + 2.0f * static_cast<float>(j)};
    }

    // A fresh engine with the grid, the entity and the survivor far away.
    void Build() {
        platform::Engine::Reset();
        m_grid = platform::GameObject::Create("Grid")->AddComponent<GridManager>();
        m_entity = platform::GameObject::Create("Zombie");
        m_entity->SetActive(false);
        m_entity->transform()->SetPosition(CellCentre(20, 10));
        m_entity->AddComponent<GridEntity>();
        m_entity->AddComponent<Sweeper>();
        m_instance = m_entity->AddComponent<GenericEntityPoolInstance>();
        m_sweep = m_entity->AddComponent<Sweep>();
        m_entity->SetActive(true);

        platform::GameObject* survivor = platform::GameObject::Create("Survivor");
        survivor->SetActive(false);
        survivor->transform()->SetPosition(CellCentre(5, 10));
        m_owner = survivor->AddComponent<GridEntity>();
        m_owner->SetType(EntityType::Player);
        survivor->SetActive(true);
        Frames(1);
        m_grid->RegisterNearZoneOwner(m_owner);
        Frames(1);
    }

    // The survivor's zone covers the entity's cell.
    void OwnerComesNear() {
        m_owner->transform()->SetPosition(CellCentre(12, 10));
        m_owner->CheckGridPosition();
        Frames(1);
    }

    GridManager* m_grid = nullptr;
    platform::GameObject* m_entity = nullptr;
    GenericEntityPoolInstance* m_instance = nullptr;
    Sweep* m_sweep = nullptr;
    GridEntity* m_owner = nullptr;
};

TEST_F(GenericEntityPoolInstanceTest, FreeWhenSwitchedOffOrActiveOutsideEveryNearZone) {
    struct Case {
        const char* name;
        bool ownerNear;
        bool switchedOff;
        int recycleLock;
        bool destroyGrid;
        bool free;
    };
    const Case cases[] = {
        {"active, nobody near", false, false, 0, false, true},
        {"active, in a near zone", true, false, 0, false, false},
        {"switched off in a near zone", true, true, 0, false, true},
        {"switched off but locked", false, true, 2, false, false},
        {"active without a grid", false, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        if (c.ownerNear)
            OwnerComesNear();
        if (c.switchedOff)
            m_entity->SetActive(false);
        m_instance->SetRecycleLock(c.recycleLock);
        if (c.destroyGrid) {
            platform::Object::Destroy(m_grid->gameObject());
            Frames(1);
        }
        EXPECT_EQ(m_instance->CanBeRecycled(), c.free);
    }
}

TEST_F(GenericEntityPoolInstanceTest,
       RecycleSweepsTheEntityUnlessRecyclingAllAndRefusesWhenNotFree) {
    struct Case {
        const char* name;
        bool ownerNear;
        bool recycleAll;
        std::vector<bool> sweeps;  // what the entity's other components received
        bool switchedOff;
    };
    const Case cases[] = {
        {"free, alone", false, false, {true}, true},
        {"free, inside a sweep", false, true, {}, true},
        {"in a near zone", true, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        if (c.ownerNear)
            OwnerComesNear();
        platform::LogCapture log;

        m_instance->Recycle(c.recycleAll);

        EXPECT_EQ(m_sweep->calls, c.sweeps);
        EXPECT_EQ(!m_entity->activeSelf(), c.switchedOff);
        EXPECT_EQ(
            log.Contains(platform::LogType::Warning, "[WARNING] Entity: Zombie can't be recycled."),
            !c.switchedOff);
    }
}

TEST_F(GenericEntityPoolInstanceTest, MissingEntityComponentsAreLoggedAndTheEntityIsNeverFree) {
    platform::LogCapture log;
    platform::GameObject* loose = platform::GameObject::Create("Loose");
    auto* instance = loose->AddComponent<GenericEntityPoolInstance>();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "GenericAutoRecycleController"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "GridEntity"));
    EXPECT_FALSE(instance->CanBeRecycled());
    instance->Recycle(false);
    EXPECT_TRUE(loose->activeSelf());
}

}  // namespace
}  // namespace game
