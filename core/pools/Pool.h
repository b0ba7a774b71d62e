// One object pool: a fixed number of copies of one template made ahead of
// time, parked inactive far outside the playable area, handed out by a linear
// scan and given back by recycling. Owned by the PoolManager; it owns its
// instance objects for its whole life.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/pools/ICreatePoolInfo.h"
#include "core/util/LoadTimeHook.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace game {

class IPoolInstance;
class PoolManager;

// The outcome of a search for an instance.
enum class SearchInstanceResultTypes {
    Success = 0,
    ReturnNull = 1,
    IncreasedSize = 2,
    OldestRecycled = 3
};

std::string_view ToString(SearchInstanceResultTypes result);

class Pool {
public:
    // Where every new instance is parked.
    static const platform::Vector3 DEFAULT_POS;
    // Whether the game's controller (flow's GameController) is destroyed:
    // the game is coming down, and instances destroyed now refill no pool.
    static inline LoadTimeHook<bool()> GameControllerDestroyedHook;

    // Asks the info for its template at once; the pool is ready when the
    // template has arrived (or failed to). `info` must outlive the pool unless
    // it is a component, which the pool notices going away.
    Pool(const ICreatePoolInfo& info, PoolManager* manager, bool isDefaultPool);
    // Detaches the instances it still lists, so none calls back into it.
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Null once dropped by DestroyPool, or when the info component is gone.
    const ICreatePoolInfo* CreatePoolInfo() const;
    // The info's pool id, kept from construction.
    const std::string& PoolId() const { return m_poolId; }
    // The info's pool size, kept from construction.
    int PoolSize() const { return m_poolSize; }
    bool IsReady() const { return m_isReady; }
    bool IsDefault() const { return m_isDefault; }
    void SetIsDefault(bool isDefault) { m_isDefault = isDefault; }
    // The instances in search order; null where an object was destroyed
    // without the pool being told.
    std::vector<IPoolInstance*> Instances() const;

    // The pool policy: the first free instance, else what the full policy
    // allows. The instance taken is recycled when it was handed out before,
    // renamed back, activated when it asks to be, and stamped.
    SearchInstanceResultTypes SearchFreeInstance(IPoolInstance*& instance);
    // A new parked instance at the end of the list; null when the template is
    // gone or its copy has no IPoolInstance.
    IPoolInstance* CreateNewInstance();
    // Called by instance components when their object is being destroyed:
    // the pool forgets it and refills to its size.
    void InstanceDestroyed(IPoolInstance* instance);
    // Recycles and destroys every instance; refused for a default pool.
    bool DestroyPool();
    // Before a scene change: every instance is recycled and moved under the
    // manager, so none is unloaded with the old scene.
    void PrepareForLoading();
    std::string ToString() const;

private:
    void OnTemplateLoaded(bool success, IPoolInstance* templateInstance);
    IPoolInstance* Resolve(const platform::Ref<platform::Component>& entry) const;
    static bool ApplicationQuitting();

    std::vector<platform::Ref<platform::Component>> m_instances;
    std::string m_instanceName;
    std::string m_poolId;
    std::string m_readableName;
    int m_poolSize = 0;
    PoolFullPolicies m_fullPolicy = PoolFullPolicies::None;
    bool m_poolCreated = false;
    bool m_poolDestroyed = false;
    const ICreatePoolInfo* m_createPoolInfo = nullptr;
    // Set when the info is a component, whose going away empties the info.
    platform::Ref<platform::Component> m_createPoolInfoComponent;
    bool m_infoIsComponent = false;
    platform::Ref<PoolManager> m_poolManager;
    platform::Ref<platform::Component> m_templateInstance;
    platform::Ref<platform::GameObject> m_template;
    // Expires with the pool, so a template that arrives late finds it gone.
    std::shared_ptr<Pool*> m_self;
    bool m_isReady = false;
    bool m_isDefault = false;
};

}  // namespace game
