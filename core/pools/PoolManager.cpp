#include "core/pools/PoolManager.h"

#include "core/pools/Prefabs.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"

namespace game {

REGISTER_COMPONENT(PoolManager);

PoolManager* PoolManager::Instance() {
    return s_instance.Get();
}

bool PoolManager::ApplicationIsQuitting() {
    // The platform's quitting notice is the engine's quit flag.
    return platform::Engine::quitRequested();
}

void PoolManager::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> templateIds;
    if (reader.Optional("m_defaultPoolsFromSceneObjects", templateIds)) {
        for (const std::string& id : templateIds) {
            auto tmpl = platform::ObjectTemplate::Load(id, &reader.Errors());
            if (!tmpl) {
                reader.Error("m_defaultPoolsFromSceneObjects", "cannot load template '" + id + "'");
                continue;
            }
            m_defaultPoolsFromSceneObjects.push_back(std::move(tmpl));
        }
    }
    std::vector<std::string> assetKeys;
    if (reader.Optional("m_defaultPoolsFromScriptables", assetKeys)) {
        for (const std::string& key : assetKeys) {
            const platform::ScriptableObject* asset =
                platform::AssetDatabase::LoadAny(key, &reader.Errors());
            if (asset == nullptr) {
                reader.Error("m_defaultPoolsFromScriptables", "cannot load asset '" + key + "'");
                continue;
            }
            m_defaultPoolsFromScriptables.push_back(asset);
        }
    }
    reader.Optional("m_showWarnings", m_showWarnings);
}

void PoolManager::Awake() {
    if (!s_instance) {
        s_instance = this;
        if (transform()->parent() == nullptr)
            platform::GameObject::DontDestroyOnLoad(gameObject());
    } else if (s_instance.Get() != this) {
        platform::Object::Destroy(gameObject());
    }
}

void PoolManager::OnDestroy() {
    m_pools.clear();
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void PoolManager::CreateDefaultPools() {
    for (const auto& tmpl : m_defaultPoolsFromSceneObjects) {
        platform::GameObject* prefab = Prefabs::Get(tmpl);
        const ICreatePoolInfo* info =
            prefab != nullptr ? prefab->GetComponent<ICreatePoolInfo>() : nullptr;
        if (info == nullptr) {
            platform::Debug::LogError("[ERROR] The default pool game object: " +
                                      (prefab != nullptr ? prefab->name() : tmpl->id()) +
                                      " doesn't have a component that implements ICreatePoolInfo");
            continue;
        }
        CreatePool(*info, true);
    }
    for (const platform::ScriptableObject* asset : m_defaultPoolsFromScriptables) {
        const auto* info = dynamic_cast<const ICreatePoolInfo*>(asset);
        if (info == nullptr) {
            platform::Debug::LogError("[ERROR] The default pool scriptable object: " +
                                      asset->name() + " doesn't implement ICreatePoolInfo");
            continue;
        }
        CreatePool(*info, true);
    }
}

void PoolManager::CreatePool(const ICreatePoolInfo& info, bool isDefaultPool) {
    std::string id = info.GetPoolId();
    if (m_pools.find(id) != m_pools.end()) {
        platform::Debug::LogError("[ERROR] A pool already exist with the same id: " + id + " " +
                                  info.ReadableName());
        return;
    }
    auto pool = std::make_unique<Pool>(info, this, isDefaultPool);
    m_pools.try_emplace(std::move(id), std::move(pool));
}

bool PoolManager::PoolExist(const ICreatePoolInfo& info) const {
    return m_pools.find(info.GetPoolId()) != m_pools.end();
}

bool PoolManager::PoolsAreReady() const {
    for (const auto& [id, pool] : m_pools) {
        if (!pool->IsReady())
            return false;
    }
    return true;
}

Pool* PoolManager::GetPool(std::string_view poolId) const {
    auto it = m_pools.find(poolId);
    return it != m_pools.end() ? it->second.get() : nullptr;
}

void PoolManager::DestroyPool(const ICreatePoolInfo& info) {
    DestroyPoolById(info.GetPoolId());
}

void PoolManager::DestroyPoolById(const std::string& poolId) {
    Pool* pool = GetPool(poolId);
    if (pool == nullptr) {
        platform::Debug::LogWarning("[WARNING] Can't find pool with id: " + poolId);
        return;
    }
    if (pool->DestroyPool()) {
        // Looked up again: recycling the instances ran their code.
        if (auto it = m_pools.find(poolId); it != m_pools.end() && it->second.get() == pool)
            m_pools.erase(it);
    }
}

void PoolManager::DestroyNonDefaultPools() {
    if (ApplicationIsQuitting())
        return;
    std::vector<std::string> ids;
    for (const auto& [id, pool] : m_pools) {
        if (!pool->IsDefault())
            ids.push_back(id);
    }
    // By id: a pool whose info component is gone is destroyed all the same.
    for (const std::string& id : ids) {
        Pool* pool = GetPool(id);
        if (pool == nullptr)
            continue;
        platform::Debug::Log(platform::Format("Destroy pool {0}", pool->ToString()));
        DestroyPoolById(id);
    }
}

void PoolManager::PrepareForLoading() {
    std::vector<std::string> ids;
    for (const auto& [id, pool] : m_pools)
        ids.push_back(id);
    for (const std::string& id : ids) {
        if (Pool* pool = GetPool(id))
            pool->PrepareForLoading();
    }
}

IPoolInstance* PoolManager::TakeInstance(std::string_view poolId) {
    Pool* pool = GetPool(poolId);
    if (pool == nullptr)
        return nullptr;
    IPoolInstance* instance = nullptr;
    const SearchInstanceResultTypes result = pool->SearchFreeInstance(instance);
    // Looked up again: handing an instance out ran its code.
    pool = GetPool(poolId);
    if (result == SearchInstanceResultTypes::ReturnNull) {
        if (pool != nullptr) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] There isn't available instances in the pool: {0}. Original Quantity: {1}. "
                "Change the FullPolicy from: {2}",
                pool->ToString(), pool->PoolSize(), "ReturnNull"));
        }
        return nullptr;
    }
    if (m_showWarnings && pool != nullptr &&
        (result == SearchInstanceResultTypes::IncreasedSize ||
         result == SearchInstanceResultTypes::OldestRecycled)) {
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] The pool: {0} doesn't have enough space. Original Quantity: {1} result "
            "type: {2}",
            pool->ToString(), pool->PoolSize(), ToString(result)));
    }
    return instance;
}

bool PoolManager::GetInstance(std::string_view poolId, bool errorIfPoolDoesntExist,
                              platform::GameObject*& instance) {
    instance = nullptr;
    platform::Transform* t = nullptr;
    if (!GetInstance<platform::Transform>(poolId, errorIfPoolDoesntExist, t))
        return false;
    instance = t->gameObject();
    return true;
}

platform::GameObject* PoolManager::GetInstance(const platform::GameObject* prefab) {
    platform::Transform* t = GetInstance<platform::Transform>(prefab);
    return t != nullptr ? t->gameObject() : nullptr;
}

const ICreatePoolInfo* PoolManager::PrefabPoolInfo(const platform::GameObject* prefab) {
    if (prefab == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Can't get instance from pool if the given prefab is null.");
        return nullptr;
    }
    if (!Prefabs::IsPrefab(prefab)) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] {0} isn't a prefab. Make sure you pass a prefab as parameter to get a new "
            "instance.",
            prefab->name()));
        return nullptr;
    }
    const ICreatePoolInfo* info = prefab->GetComponent<ICreatePoolInfo>();
    if (info == nullptr) {
        platform::Debug::LogError("[ERROR] The prefab: " + prefab->name() +
                                  " should have a component that implement: ICreatePoolInfo");
    }
    return info;
}

platform::GameObject* PoolManager::FallbackCopy(const platform::GameObject* prefab) {
    platform::Debug::LogError("[ERROR] Pool for prefab: " + prefab->name() +
                              " doesn't exist. We will instantiate a new instance. This may "
                              "impact performance");
    return Prefabs::Instantiate(prefab);
}

void PoolManager::LogMissingComponent(std::string_view typeName, std::string_view objectName,
                                      bool fromPool) {
    platform::Debug::LogError(platform::Format(fromPool ? "[ERROR] Can't use pool instance. "
                                                          "Component {0} doesn't exist in "
                                                          "GameObject: {1}"
                                                        : "[ERROR] Component {0} doesn't exist in "
                                                          "GameObject: {1}",
                                               typeName, objectName));
}

void PoolManager::RecycleInstance(platform::GameObject* sceneObject) {
    if (sceneObject == nullptr)
        return;
    if (auto* instance = sceneObject->GetComponent<IPoolInstance>()) {
        instance->Recycle(false);
        return;
    }
    platform::Debug::LogError("[ERROR] The object: " + sceneObject->name() +
                              " can't be recycled because it doesn't have a component that "
                              "implements: IPoolInstance");
}

}  // namespace game
