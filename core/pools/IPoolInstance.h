// The pooled object's side of the object pools: the one component of a pooled
// object that its pool stamps, hands out and recycles.
#pragma once

#include <string_view>

#include "core/errors/IRecyclable.h"

namespace platform {
class GameObject;
}

namespace game {

class Pool;

// The scene object behind a component.
class ISceneObject {
public:
    virtual ~ISceneObject() = default;
    virtual platform::GameObject* GetSceneObject() const = 0;
};

class IPoolInstance : public ISceneObject, public IRecyclable {
public:
    // Free to be handed out; never while RecycleLock is above 0.
    virtual bool CanBeRecycled() const = 0;
    // Real time since start-up at which the pool last handed it out; 0 when never.
    virtual float LastUsedTimeStamp() const = 0;
    virtual void SetLastUsedTimeStamp(float timeStamp) = 0;
    virtual int RecycleLock() const = 0;
    virtual void SetRecycleLock(int recycleLock) = 0;
    // The pool activates the object when it hands it out.
    virtual bool AutoActivate() const = 0;
    // May serve as a pool's instance component.
    virtual bool UsePool() const = 0;
    virtual void SetOriginalName(std::string_view originalName) = 0;
    virtual void ResetToOriginalName() = 0;
    // The owning pool, or null. A pool sets null on every instance it still
    // lists before it goes away, so a pool that is set is alive.
    virtual void SetPool(Pool* pool) = 0;
    // Tells the owning pool that the object is being destroyed.
    virtual void InstanceDestroyed() = 0;
};

}  // namespace game
