#include "platform/object/Object.h"

#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/ObjectArena.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

using Slot = ObjectRegistry::Slot;

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
    int nextInstanceId = 1;
};

// Never destroyed: objects still alive at exit unregister after every static is gone.
Registry& R() {
    static Registry* r = new Registry();
    return *r;
}

}  // namespace

Object::Object() {
    ObjectRegistry::Register(this);
}

Object::~Object() {
    ObjectRegistry::Unregister(this);
}

void* Object::operator new(std::size_t size) {
    return ObjectArena::Allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}

void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    return ObjectArena::Allocate(size, static_cast<std::size_t>(alignment));
}

void Object::operator delete(void* p) noexcept {
    ObjectArena::Release(p, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}

void Object::operator delete(void* p, std::align_val_t alignment) noexcept {
    ObjectArena::Release(p, static_cast<std::size_t>(alignment));
}

void Object::Destroy(Object* obj, float delay) {
    if (obj == nullptr)
        return;
    Lifecycle::QueueDestroy(obj, Time::timeAsDouble() + (delay > 0.0f ? delay : 0.0f));
}

void Object::DestroyImmediate(Object* obj) {
    if (obj == nullptr)
        return;
    Lifecycle::DestroyImmediate(obj);
}

void ObjectRegistry::Register(Object* obj) {
    auto& r = R();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
        s_slots = r.slots.data();
        s_count = static_cast<uint32_t>(r.slots.size());
    }
    r.slots[index].object = obj;
    obj->m_slot = index;
    obj->m_generation = r.slots[index].generation;
    obj->m_instanceId = r.nextInstanceId++;
    ++r.live;
}

void ObjectRegistry::Unregister(Object* obj) {
    auto& r = R();
    if (obj->m_slot == 0 || obj->m_slot >= r.slots.size())
        return;
    Slot& slot = r.slots[obj->m_slot];
    if (slot.object != obj)
        return;
    slot.object = nullptr;
    // Generation 0 means "never bound" in Ref, so it is skipped on wrap-around.
    if (++slot.generation == 0)
        slot.generation = 1;
    r.free.push_back(obj->m_slot);
    obj->m_slot = 0;
    --r.live;
}

size_t ObjectRegistry::LiveCount() {
    return R().live;
}

}  // namespace platform
