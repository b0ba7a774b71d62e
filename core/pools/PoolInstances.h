// Ready-made pool-instance components, so an object template can take part in
// a pool without code of its own: plain scene objects, spawned world entities
// on the grid and particle effects. They differ only in when they count as
// free and what recycling does.
#pragma once

#include <string>
#include <string_view>

#include "core/pools/IPoolInstance.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class GridEntity;

// The behaviour the instance components share: the stored pool values, the
// name restore and telling the owning pool when the object goes away.
class PoolInstanceComponent : public platform::Component, public IPoolInstance {
public:
    platform::GameObject* GetSceneObject() const override { return gameObject(); }
    float LastUsedTimeStamp() const override { return m_lastUsedTimeStamp; }
    void SetLastUsedTimeStamp(float timeStamp) override { m_lastUsedTimeStamp = timeStamp; }
    int RecycleLock() const override { return m_recycleLock; }
    void SetRecycleLock(int recycleLock) override { m_recycleLock = recycleLock; }
    bool AutoActivate() const override { return true; }
    bool UsePool() const override { return true; }
    void SetOriginalName(std::string_view originalName) override;
    void ResetToOriginalName() override;
    void SetPool(Pool* pool) override { m_pool = pool; }
    // Nothing for a copy that no pool made.
    void InstanceDestroyed() override;
    void OnDestroy() override;

    // Never free while RecycleLock is above 0; otherwise the kind's test.
    bool CanBeRecycled() const final;

protected:
    virtual bool IsFree() const = 0;

    std::string m_originalName;
    Pool* m_pool = nullptr;

private:
    float m_lastUsedTimeStamp = 0.0f;
    int m_recycleLock = 0;
};

// Free once its object's own active flag is off; recycling switches it off.
class SceneObjectPoolInstance : public PoolInstanceComponent {
public:
    void Recycle(bool recycleAll) override;

protected:
    bool IsFree() const override;
};

// A spawned world entity (creature, gather source, loot): free once switched
// off, or while switched on in a real, occupied grid cell outside every near
// zone, where nobody can see it. An active entity outside the grid, or with no
// grid, is never free.
class GenericEntityPoolInstance : public PoolInstanceComponent {
public:
    // Looks up the entity's recycler (its GenericAutoRecycleController) and
    // the grid entity on the same object (each logged when missing).
    void Awake() override;
    // Not free: a warning and nothing else, the object stays active. Free:
    // without recycleAll the whole entity is first swept through its
    // recycler (which reaches this component again with recycleAll set);
    // then the object is switched off.
    void Recycle(bool recycleAll) override;

protected:
    bool IsFree() const override;

private:
    // An IEntityRecycler.
    platform::Ref<platform::Component> m_autoRecycleController;
    platform::Ref<GridEntity> m_gridEntity;
};

// Free once the effect no longer runs: its object is inactive in the
// hierarchy, or the system stopped emitting or playing, even though the object
// may still be switched on.
class ParticlePoolInstance : public PoolInstanceComponent {
public:
    // Looks up the particle system on the same object (logged when missing).
    void Awake() override;
    // Stops the system and its children and switches the system's object off;
    // nothing once the system is gone.
    void Recycle(bool recycleAll) override;

protected:
    bool IsFree() const override;

private:
    platform::Ref<platform::ParticleSystem> m_particleSystem;
};

}  // namespace game
