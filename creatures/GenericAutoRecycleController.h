// Gives a spawned world entity back to its pool: recycles every recyclable
// component of the entity and its children in one sweep, once its pool
// instance says it is free.
#pragma once

#include "core/pools/IEntityRecycler.h"
#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class IPoolInstance;
class ISpawnItem;

class GenericAutoRecycleController : public platform::Component, public IEntityRecycler {
public:
    static constexpr float CHECK_TIME = 1.0f;

    // With the check, an entity whose pool instance is not free (or that has
    // none) logs "[WARNING] Entity: <name> can't be recycled." and stays as it
    // is. Otherwise the check timer restarts and every recyclable component of
    // the entity and its children, inactive ones included, in component
    // order, is recycled with recycleAll set.
    void RecycleEntityNow(bool skipCanBeRecycleCheck) override;
    // The developer's button: recycles without the check.
    void RecycleButton() { RecycleEntityNow(true); }

    // Finds the pool instance and the spawned item on the same object.
    void Awake() override;
    // Once a second, an entity a spawn point placed goes back to its pool
    // when its pool instance says it is free; other entities are left alone.
    void Update() override;

private:
    IPoolInstance* PoolInstance() const;
    ISpawnItem* SpawnItem() const;

    // The pool instance is a component on the same object.
    platform::Ref<platform::Component> m_poolInstance;
    platform::Ref<platform::Component> m_spawnItem;
    Timer m_checkTimer{CHECK_TIME};
};

}  // namespace game
