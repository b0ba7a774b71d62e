#include "core/pools/PoolInstances.h"

#include <gtest/gtest.h>

#include "core/pools/PoolTestTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/ParticleSystem.h"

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

}  // namespace
}  // namespace game
