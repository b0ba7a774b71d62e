// Test doubles shared by the pool and asset-loader tests: a pool-instance
// component that is free while its object is switched off, marker components,
// and the fixture that writes pooled templates.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/pools/IPoolInstance.h"
#include "core/pools/Pool.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "core/pools/SceneObjectCreatePoolInfo.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/testing/EngineFixture.h"

namespace game::pools_test {

class PoolTestInstance : public platform::Component, public IPoolInstance {
public:
    platform::GameObject* GetSceneObject() const override { return gameObject(); }
    bool CanBeRecycled() const override {
        return m_recycleLock <= 0 && !gameObject()->activeSelf();
    }
    float LastUsedTimeStamp() const override { return m_lastUsed; }
    void SetLastUsedTimeStamp(float timeStamp) override { m_lastUsed = timeStamp; }
    int RecycleLock() const override { return m_recycleLock; }
    void SetRecycleLock(int recycleLock) override { m_recycleLock = recycleLock; }
    bool AutoActivate() const override { return true; }
    bool UsePool() const override { return true; }
    void SetOriginalName(std::string_view originalName) override { m_originalName = originalName; }
    void ResetToOriginalName() override { gameObject()->SetName(m_originalName); }
    void SetPool(Pool* pool) override { m_pool = pool; }
    void InstanceDestroyed() override {
        if (m_pool != nullptr)
            m_pool->InstanceDestroyed(this);
    }
    void OnDestroy() override { InstanceDestroyed(); }
    void Recycle(bool /*recycleAll*/) override {
        ++recycles;
        gameObject()->SetActive(false);
    }

    Pool* pool() const { return m_pool; }
    int recycles = 0;

private:
    std::string m_originalName;
    Pool* m_pool = nullptr;
    float m_lastUsed = 0.0f;
    int m_recycleLock = 0;
};
REGISTER_COMPONENT(PoolTestInstance);

// A component the pooled templates carry, and one they never carry.
class PoolTestMarker : public platform::Component {};
REGISTER_COMPONENT(PoolTestMarker);
class PoolTestMissing : public platform::Component {};
REGISTER_COMPONENT(PoolTestMissing);

// An engine with a registered pool manager, and templates to pool.
class PoolFixture : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        s_gameControllerDestroyed = false;
        managerObject = platform::GameObject::Create("PoolManager");
        manager = managerObject->AddComponent<PoolManager>();
        // Stamps are real time since start-up: let it be above 0.
        Frames(1);
    }
    void TearDown() override {
        m_gameControllerDestroyed.reset();
        s_gameControllerDestroyed = false;
        EngineTest::TearDown();
        platform::AssetDatabase::Reset();
    }

    // A template whose root carries the pool instance, a marker and its pool
    // description; the prefab made from it.
    platform::GameObject* PooledPrefab(const std::string& name, int size, std::string_view policy) {
        WriteFile("templates/" + name + ".json", R"({ "name": ")" + name + R"(", "components": [
                    { "type": "PoolTestInstance" }, { "type": "PoolTestMarker" },
                    { "type": "SceneObjectCreatePoolInfo", "m_defaultPoolSize": )" +
                                                     std::to_string(size) +
                                                     R"(, "m_poolFullPolicy": ")" +
                                                     std::string(policy) + R"(" } ] })");
        return Prefabs::Get(name);
    }
    // Creates the pool of a pooled prefab.
    Pool* MakePool(const std::string& name, int size, std::string_view policy,
                   bool isDefault = false) {
        platform::GameObject* prefab = PooledPrefab(name, size, policy);
        if (prefab == nullptr)
            return nullptr;
        manager->CreatePool(*prefab->GetComponent<SceneObjectCreatePoolInfo>(), isDefault);
        return manager->GetPool(name);
    }
    // What the pools hear, from here to the end of the test, when they ask
    // whether the game's controller is destroyed (the game is coming down).
    void SetGameControllerDestroyed(bool destroyed) {
        s_gameControllerDestroyed = destroyed;
        if (!m_gameControllerDestroyed)
            m_gameControllerDestroyed.emplace(Pool::GameControllerDestroyedHook,
                                              [] { return s_gameControllerDestroyed; });
    }
    static PoolTestInstance* Take(PoolManager* manager, std::string_view poolId) {
        PoolTestInstance* instance = nullptr;
        manager->GetInstance(poolId, true, instance);
        return instance;
    }

    platform::GameObject* managerObject = nullptr;
    PoolManager* manager = nullptr;

private:
    static inline bool s_gameControllerDestroyed = false;
    std::optional<LoadTimeHook<bool()>::ScopedOverride> m_gameControllerDestroyed;
};

}  // namespace game::pools_test
