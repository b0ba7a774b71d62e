// The description of one object pool: its key, its size, what it does when it
// runs out, and where its template comes from. Object templates carry it as a
// component (SceneObjectCreatePoolInfo); spawnable item definitions are one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

class IPoolInstance;

// What a pool does when no instance is free.
enum class PoolFullPolicies { None = 0, IncreasePool = 1, RecycleOlder = 2, ReturnNull = 3 };

// The policies by name, as templates and definition files write them.
inline constexpr std::pair<std::string_view, PoolFullPolicies> kPoolFullPolicyNames[] = {
    {"None", PoolFullPolicies::None},
    {"IncreasePool", PoolFullPolicies::IncreasePool},
    {"RecycleOlder", PoolFullPolicies::RecycleOlder},
    {"ReturnNull", PoolFullPolicies::ReturnNull},
};

// Definition assets are shared read-only, so every operation is const.
class ICreatePoolInfo {
public:
    // success, and the pool-instance component of the template (a prefab,
    // see Prefabs) from which the pool makes its copies.
    using InstanceLoaded = std::function<void(bool success, IPoolInstance* instance)>;

    virtual ~ICreatePoolInfo() = default;
    // The key of the pool in the manager.
    virtual std::string GetPoolId() const = 0;
    virtual std::string ReadableName() const = 0;
    // Instances made when the pool is created, and the level that destroyed
    // instances are refilled to.
    virtual int GetPoolSize() const = 0;
    virtual PoolFullPolicies GetFullPolicy() const = 0;
    // Delivers the template at once or in a later frame; pools pass
    // instantiate = false.
    virtual void LoadInstance(InstanceLoaded instanceLoaded, bool instantiate) const = 0;
};

}  // namespace game
