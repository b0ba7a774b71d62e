// The single registry of object pools, keyed by pool id, alive for the whole
// run: default pools are made once at start-up, level pools by each level and
// destroyed when it is left. Callers take instances here and give them back
// by recycling them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pools/ICreatePoolInfo.h"
#include "core/pools/IPoolInstance.h"
#include "core/pools/Pool.h"
#include "core/util/TypeName.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace platform {
class ObjectTemplate;
class ScriptableObject;
}  // namespace platform

namespace game {

class PoolManager : public platform::Component {
public:
    // The registered manager, or null.
    static PoolManager* Instance();

    // A pool for every configured template (which must carry an
    // ICreatePoolInfo component), then for every configured definition asset
    // (which must be one), each in list order.
    void CreateDefaultPools();
    // Refused, with an error, when a pool of the info's id exists.
    void CreatePool(const ICreatePoolInfo& info, bool isDefaultPool = false);
    bool PoolExist(const ICreatePoolInfo& info) const;
    // Every pool's template has arrived or failed (true without pools).
    bool PoolsAreReady() const;
    void DestroyPool(const ICreatePoolInfo& info);
    // Nothing while the application quits.
    void DestroyNonDefaultPools();
    // Before a scene change, so that no instance is unloaded with the old scene.
    void PrepareForLoading();

    // An instance of the pool's object and its T component. False with no
    // message when there is no such pool (whatever the flag says); false with
    // the pool's error when nothing is free. An instance without T stays taken.
    template <class T>
    bool GetInstance(std::string_view poolId, bool errorIfPoolDoesntExist, T*& instance);
    template <class T>
    bool GetInstance(const ICreatePoolInfo& info, T*& instance) {
        return GetInstance<T>(info.GetPoolId(), true, instance);
    }
    // From the pool of a prefab's ICreatePoolInfo; when that fails, a plain
    // new copy of the prefab (a copy without T is destroyed and gives null).
    template <class T>
    T* GetInstance(const platform::GameObject* prefab);
    // The prefab form, with the object of a prefab's component.
    template <class T>
    T* GetInstance(const platform::Component* prefabComponent) {
        return GetInstance<T>(prefabComponent != nullptr ? prefabComponent->gameObject() : nullptr);
    }
    // The same for the scene object itself.
    bool GetInstance(std::string_view poolId, bool errorIfPoolDoesntExist,
                     platform::GameObject*& instance);
    platform::GameObject* GetInstance(const platform::GameObject* prefab);

    // Recycles the object's IPoolInstance (not its children's).
    void RecycleInstance(platform::GameObject* sceneObject);

    // The pool of that id, or null.
    Pool* GetPool(std::string_view poolId) const;
    bool ShowWarnings() const { return m_showWarnings; }
    void SetShowWarnings(bool showWarnings) { m_showWarnings = showWarnings; }

    // Fields: m_defaultPoolsFromSceneObjects (template ids),
    // m_defaultPoolsFromScriptables (definition keys), m_showWarnings.
    void Deserialize(platform::JsonReader& reader) override;
    // The first manager registers itself; a later one destroys its object.
    void Awake() override;
    // Drops the pools first, so their instances no longer call back.
    void OnDestroy() override;

private:
    // The pool's search with its messages; null when nothing was handed out.
    IPoolInstance* TakeInstance(std::string_view poolId);
    // The prefab's pool info, or null with the message of the first check
    // that failed.
    static const ICreatePoolInfo* PrefabPoolInfo(const platform::GameObject* prefab);
    // The plain copy made when the prefab's pool failed, with its message.
    static platform::GameObject* FallbackCopy(const platform::GameObject* prefab);
    static void LogMissingComponent(std::string_view typeName, std::string_view objectName,
                                    bool fromPool);
    void DestroyPoolById(const std::string& poolId);
    static bool ApplicationIsQuitting();

    std::vector<std::shared_ptr<const platform::ObjectTemplate>> m_defaultPoolsFromSceneObjects;
    std::vector<const platform::ScriptableObject*> m_defaultPoolsFromScriptables;
    bool m_showWarnings = true;
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> m_pools;

    static inline platform::Ref<PoolManager> s_instance;
};

template <class T>
bool PoolManager::GetInstance(std::string_view poolId, bool /*errorIfPoolDoesntExist*/,
                              T*& instance) {
    instance = nullptr;
    IPoolInstance* taken = TakeInstance(poolId);
    if (taken == nullptr)
        return false;
    platform::GameObject* go = taken->GetSceneObject();
    instance = go != nullptr ? go->GetComponent<T>() : nullptr;
    if (instance == nullptr) {
        LogMissingComponent(TypeNameOf<T>(), go != nullptr ? go->name() : "", true);
        return false;
    }
    return true;
}

template <class T>
T* PoolManager::GetInstance(const platform::GameObject* prefab) {
    const ICreatePoolInfo* info = PrefabPoolInfo(prefab);
    if (info == nullptr)
        return nullptr;
    T* instance = nullptr;
    if (GetInstance<T>(*info, instance))
        return instance;
    platform::GameObject* copy = FallbackCopy(prefab);
    if (copy == nullptr)
        return nullptr;
    instance = copy->GetComponent<T>();
    if (instance == nullptr) {
        LogMissingComponent(TypeNameOf<T>(), prefab->name(), false);
        // Nobody would hold the copy: it would stay in the scene for good.
        platform::Object::Destroy(copy);
    }
    return instance;
}

}  // namespace game
