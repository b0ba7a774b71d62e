// The definition of what is spawned into the world rather than owned:
// creatures, interaction sources, loot points. Each describes the object pool
// of its in-world template.
#pragma once

#include "core/pools/ICreatePoolInfo.h"
#include "items/definitions/GameItemSO.h"

namespace game {

class SpawnItemSO : public GameItemSO, public ICreatePoolInfo {
public:
    void Deserialize(platform::JsonReader& reader) override;

    // The template reference's GUID.
    std::string GetPoolId() const override;
    // "{0} {1}": asset name and id name.
    std::string ReadableName() const override;
    int GetPoolSize() const override { return m_defaultPoolSize; }
    PoolFullPolicies GetFullPolicy() const override { return m_poolFullPolicy; }
    bool HasToCreatePool() const { return GetPoolSize() > 0; }
    // Loads the template through the asset loader and answers with its first
    // pool-instance component that allows pooling, or (false, null) with an
    // error log.
    void LoadInstance(InstanceLoaded instanceLoaded, bool instantiate) const override;

protected:
    int m_defaultPoolSize = 0;
    PoolFullPolicies m_poolFullPolicy = PoolFullPolicies::IncreasePool;
};

}  // namespace game
