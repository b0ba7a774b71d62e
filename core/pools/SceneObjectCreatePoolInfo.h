// The pool description placed on an object template: the pool is keyed by
// the template object's name and made from the template itself.
#pragma once

#include "core/pools/ICreatePoolInfo.h"
#include "platform/object/Component.h"

namespace game {

class SceneObjectCreatePoolInfo : public platform::Component, public ICreatePoolInfo {
public:
    // The template object's name, for both.
    std::string GetPoolId() const override;
    std::string ReadableName() const override;
    int GetPoolSize() const override { return m_defaultPoolSize; }
    PoolFullPolicies GetFullPolicy() const override { return m_poolFullPolicy; }
    // Delivers at once the IPoolInstance of its own object (failure without one).
    void LoadInstance(InstanceLoaded instanceLoaded, bool instantiate) const override;

    // Fields: m_defaultPoolSize, m_poolFullPolicy (a PoolFullPolicies name).
    void Deserialize(platform::JsonReader& reader) override;

private:
    int m_defaultPoolSize = 0;
    PoolFullPolicies m_poolFullPolicy = PoolFullPolicies::IncreasePool;
};

}  // namespace game
