#include "core/pools/Pool.h"

#include <algorithm>
#include <limits>

#include "core/pools/IPoolInstance.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace game {

const platform::Vector3 Pool::DEFAULT_POS{-1000.0f, 0.0f, -100.0f};

std::string_view ToString(SearchInstanceResultTypes result) {
    switch (result) {
        case SearchInstanceResultTypes::Success:
            return "Success";
        case SearchInstanceResultTypes::ReturnNull:
            return "ReturnNull";
        case SearchInstanceResultTypes::IncreasedSize:
            return "IncreasedSize";
        case SearchInstanceResultTypes::OldestRecycled:
            return "OldestRecycled";
    }
    return "ReturnNull";
}

Pool::Pool(const ICreatePoolInfo& info, PoolManager* manager, bool isDefaultPool)
    : m_poolId(info.GetPoolId()),
      m_readableName(info.ReadableName()),
      m_poolSize(info.GetPoolSize()),
      m_fullPolicy(info.GetFullPolicy()),
      m_createPoolInfo(&info),
      m_poolManager(manager),
      m_self(std::make_shared<Pool*>(this)),
      m_isReady(false),
      m_isDefault(isDefaultPool) {
    if (auto* component = dynamic_cast<const platform::Component*>(&info)) {
        m_infoIsComponent = true;
        m_createPoolInfoComponent = const_cast<platform::Component*>(component);
    }
    std::weak_ptr<Pool*> self = m_self;
    info.LoadInstance(
        [self](bool success, IPoolInstance* instance) {
            if (auto pool = self.lock())
                (*pool)->OnTemplateLoaded(success, instance);
        },
        false);
}

Pool::~Pool() {
    for (const auto& entry : m_instances) {
        if (IPoolInstance* instance = Resolve(entry))
            instance->SetPool(nullptr);
    }
}

const ICreatePoolInfo* Pool::CreatePoolInfo() const {
    if (m_infoIsComponent && !m_createPoolInfoComponent)
        return nullptr;
    return m_createPoolInfo;
}

std::vector<IPoolInstance*> Pool::Instances() const {
    std::vector<IPoolInstance*> out;
    out.reserve(m_instances.size());
    for (const auto& entry : m_instances)
        out.push_back(Resolve(entry));
    return out;
}

IPoolInstance* Pool::Resolve(const platform::Ref<platform::Component>& entry) const {
    return dynamic_cast<IPoolInstance*>(entry.Get());
}

bool Pool::ApplicationQuitting() {
    // The platform's quitting notice is the engine's quit flag.
    return platform::Engine::quitRequested();
}

void Pool::OnTemplateLoaded(bool success, IPoolInstance* templateInstance) {
    m_isReady = true;
    platform::GameObject* templateObject =
        templateInstance != nullptr ? templateInstance->GetSceneObject() : nullptr;
    // Copies are made from templates, so only a prefab can be a pool's template.
    if (!success || templateObject == nullptr || !Prefabs::IsPrefab(templateObject)) {
        platform::Debug::LogError("[ERROR] Failed to load instance. We can't create a pool for: " +
                                  m_readableName + ":" + m_poolId);
        return;
    }
    m_templateInstance = dynamic_cast<platform::Component*>(templateInstance);
    m_template = templateObject;
    m_instances.clear();
    m_instances.reserve(static_cast<size_t>(std::max(m_poolSize, 0)));
    m_instanceName = templateObject->name();
    for (int i = 0; i < m_poolSize; ++i) {
        if (CreateNewInstance() == nullptr)
            break;
    }
    m_poolCreated = true;
}

IPoolInstance* Pool::CreateNewInstance() {
    platform::GameObject* copy = Prefabs::Instantiate(m_template.Get());
    if (copy == nullptr)
        return nullptr;
    auto* instance = copy->GetComponent<IPoolInstance>();
    auto* component = dynamic_cast<platform::Component*>(instance);
    if (component == nullptr) {
        platform::Debug::LogError("[ERROR] The pool: " + ToString() + " made a copy of " +
                                  copy->name() + " without a component that implements " +
                                  "IPoolInstance; the copy is destroyed.");
        platform::Object::Destroy(copy);
        return nullptr;
    }
    const std::string initialName = copy->name();
    copy->SetName(platform::Format("{0} Pool - {1}", initialName, m_instances.size()));
    instance->SetPool(this);
    copy->SetActive(false);
    PoolManager* manager = m_poolManager.Get();
    if (m_isDefault && manager != nullptr)
        copy->transform()->SetParent(manager->transform(), false);
    copy->transform()->SetPosition(DEFAULT_POS);
    instance->SetOriginalName(initialName);
    m_instances.emplace_back(component);
    return instance;
}

SearchInstanceResultTypes Pool::SearchFreeInstance(IPoolInstance*& instance) {
    instance = nullptr;
    if (!m_poolCreated)
        return SearchInstanceResultTypes::ReturnNull;

    SearchInstanceResultTypes result = SearchInstanceResultTypes::ReturnNull;
    IPoolInstance* oldest = nullptr;
    float oldestStamp = std::numeric_limits<float>::max();
    for (const auto& entry : m_instances) {
        IPoolInstance* candidate = Resolve(entry);
        if (candidate == nullptr) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] You have null instances in the pool: {0}. Other class is destroying "
                "GameObjects without recycling them. ",
                ToString()));
            continue;
        }
        if (candidate->CanBeRecycled()) {
            instance = candidate;
            result = SearchInstanceResultTypes::Success;
            break;
        }
        if (candidate->LastUsedTimeStamp() < oldestStamp) {
            oldestStamp = candidate->LastUsedTimeStamp();
            oldest = candidate;
        }
    }
    if (instance == nullptr) {
        if (m_fullPolicy == PoolFullPolicies::IncreasePool) {
            instance = CreateNewInstance();
            if (instance != nullptr)
                result = SearchInstanceResultTypes::IncreasedSize;
        } else if (m_fullPolicy == PoolFullPolicies::RecycleOlder && oldest != nullptr) {
            instance = oldest;
            result = SearchInstanceResultTypes::OldestRecycled;
        }
    }
    if (instance == nullptr)
        return SearchInstanceResultTypes::ReturnNull;

    if (instance->LastUsedTimeStamp() > 0.0f)
        instance->Recycle(false);
    instance->ResetToOriginalName();
    if (instance->AutoActivate()) {
        if (platform::GameObject* go = instance->GetSceneObject())
            go->SetActive(true);
    }
    instance->SetLastUsedTimeStamp(platform::Time::realtimeSinceStartup());
    return result;
}

void Pool::InstanceDestroyed(IPoolInstance* instance) {
    if (ApplicationQuitting() || GameControllerDestroyedHook() || m_poolDestroyed)
        return;
    auto* component = dynamic_cast<platform::Component*>(instance);
    auto it = std::find_if(m_instances.begin(), m_instances.end(),
                           [component](const auto& entry) { return entry.Get() == component; });
    if (it == m_instances.end())
        return;
    m_instances.erase(it);
    instance->SetPool(nullptr);
    // Stops short when the template is gone, rather than trying for ever.
    while (static_cast<int>(m_instances.size()) < m_poolSize) {
        if (CreateNewInstance() == nullptr)
            break;
    }
}

bool Pool::DestroyPool() {
    if (m_isDefault) {
        platform::Debug::LogError("[ERROR] You can't destroy a <b>default</b> pool.");
        return false;
    }
    m_poolDestroyed = true;
    std::vector<platform::Ref<platform::Component>> instances;
    instances.swap(m_instances);
    for (const auto& entry : instances) {
        IPoolInstance* instance = Resolve(entry);
        if (instance == nullptr)
            continue;
        instance->Recycle(false);
        instance->SetPool(nullptr);
        if (platform::GameObject* go = instance->GetSceneObject())
            platform::Object::Destroy(go);
    }
    m_createPoolInfo = nullptr;
    m_createPoolInfoComponent.Reset();
    m_infoIsComponent = false;
    m_templateInstance.Reset();
    m_template.Reset();
    m_poolCreated = false;
    m_isReady = false;
    return true;
}

void Pool::PrepareForLoading() {
    PoolManager* manager = m_poolManager.Get();
    if (!m_poolCreated || manager == nullptr)
        return;
    // A recycle may change the list (an instance destroyed on the way).
    std::vector<platform::Ref<platform::Component>> instances = m_instances;
    for (const auto& entry : instances) {
        IPoolInstance* instance = Resolve(entry);
        if (instance == nullptr)
            continue;
        instance->Recycle(false);
        if (platform::GameObject* go = instance->GetSceneObject())
            go->transform()->SetParent(manager->transform(), false);
    }
}

std::string Pool::ToString() const {
    if (!m_poolCreated)
        return "Failed to create pool. Pool Id: " + m_poolId;
    return platform::Format("{0}: {1} Pool Id: {2} Default: {3}", "m_instanceName", m_instanceName,
                            m_poolId, m_isDefault ? "True" : "False");
}

}  // namespace game
