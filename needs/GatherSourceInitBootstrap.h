// The initialiser and pool instance of every gather source's template: a
// gather-source spawn point creates its source through it (from the pool, or
// by loading the template), it registers the source's networked entity under
// the point's local id once no scene loading runs, and later returns the
// source to its pool once no survivor is near.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/errors/IRecyclable.h"
#include "core/pools/IPoolInstance.h"
#include "core/timing/Timer.h"
#include "creatures/BaseSpawnPoint.h"
#include "flow/InitBootstrap.h"
#include "needs/ToolItemSO.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace game {

class InventoryItemSO;

class GatherSourceInitBootstrap : public InitBootstrap, public IPoolInstance {
public:
    static constexpr float RECYCLE_CHECK_TIME = 2.0f;

    // A free pooled instance of the template (the pool may grow) is placed,
    // activated and started at once; otherwise the template is loaded and
    // the instance started when it arrives (a failed load does nothing). An
    // invalid reference logs "[ERROR] Invalid runtime key!" and never calls
    // back. The callback is StartInit's.
    static void CreateGatherSource(const platform::AssetReference& assetReference,
                                   std::string_view localId, const platform::Vector3& position,
                                   const platform::Quaternion& rotation, BaseSpawnPoint* spawnPoint,
                                   InitCallback callback);

    // Locked: never; in a survivor's near zone: only when inactive; else yes.
    bool CanBeRecycled() const override;
    // Recycles now when CanBeRecycled(); nothing calls it.
    void CheckRecycleCondition();
    void Recycle(bool recycleAll) override;

    const std::string& LocalId() const { return m_localId; }
    BaseSpawnPoint* SpawnPoint() const { return m_spawnPoint.Get(); }

    // IPoolInstance.
    float LastUsedTimeStamp() const override { return m_lastUsedTimeStamp; }
    void SetLastUsedTimeStamp(float timeStamp) override { m_lastUsedTimeStamp = timeStamp; }
    int RecycleLock() const override { return m_recycleLock; }
    void SetRecycleLock(int recycleLock) override { m_recycleLock = recycleLock; }
    bool AutoActivate() const override { return false; }
    bool UsePool() const override { return m_enablePool; }
    void SetOriginalName(std::string_view originalName) override { m_originalName = originalName; }
    void ResetToOriginalName() override;
    void SetPool(Pool* /*pool*/) override {}
    void InstanceDestroyed() override {}
    platform::GameObject* GetSceneObject() const override { return gameObject(); }

    // A source placed in a scene starts itself (without a callback).
    void Start() override;
    // The recycle test every 2 s once set up; a source without a spawn point
    // stops its per-frame work for good.
    void Update() override;
    // "m_enablePool", optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    platform::Routine StartInitRoutine() override;
    // The base recycling, then local id and spawn point cleared, the timer
    // restarted and the object deactivated (which frees it in its pool).
    void InitBootstrapRecycle(bool recycleAllCall) override;

private:
    static void SetupInstance(GatherSourceInitBootstrap* instance, const std::string& localId,
                              const platform::Vector3& position,
                              const platform::Quaternion& rotation, BaseSpawnPoint* spawnPoint,
                              InitCallback callback);

    bool m_enablePool = true;
    std::string m_localId;
    platform::Ref<BaseSpawnPoint> m_spawnPoint;
    Timer m_recycleCheckTimer{RECYCLE_CHECK_TIME};
    std::string m_originalName;
    float m_lastUsedTimeStamp = 0.0f;
    int m_recycleLock = 0;
};

// A definition of a gather source's content; the running game does not read
// it.
class GatherSourceSO : public platform::ScriptableObject {
public:
    const InventoryItemSO* Result() const { return m_result; }
    const std::string& IconLabel() const { return m_iconLabel; }
    int MaxQuantity() const { return m_maxQuantity; }
    float Life() const { return m_life; }
    ToolFamilyTypes ToolFamilyType() const { return m_toolFamilyType; }

    // "m_result" (an item definition key), "m_iconLabel", "m_maxQuantity",
    // "m_life", "m_toolFamilyType"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    const InventoryItemSO* m_result = nullptr;
    std::string m_iconLabel;
    int m_maxQuantity = 0;
    float m_life = 50.0f;
    ToolFamilyTypes m_toolFamilyType = ToolFamilyTypes::None;
};

}  // namespace game
