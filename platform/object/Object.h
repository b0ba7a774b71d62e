// Base of every engine object (game objects and their components): a name,
// an instance id and a slot that weak handles (Ref<T>) resolve through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    int GetInstanceID() const { return m_instanceId; }

    // True while the object is being destroyed. Destroy waits for the end of
    // the frame (the object stays usable and found until then); then the
    // object goes and every Ref to it empties.
    bool IsPendingDestroy() const { return m_pendingDestroy; }

    // Destroys the object at the end of the frame, or after `delay` seconds
    // of scaled time. A game object takes its components and children along.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys at once; meant for tools and tests, never during a lifecycle
    // call of the object itself.
    static void DestroyImmediate(Object* obj);

    uint32_t SlotIndex() const { return m_slot; }
    uint32_t SlotGeneration() const { return m_generation; }

    // Engine objects are made through the object arena: an instance being
    // built cuts its objects from shared blocks (ObjectArena.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, std::align_val_t alignment) noexcept;

protected:
    Object();

private:
    friend class ObjectRegistry;
    friend class Engine;
    friend class Lifecycle;
    std::string m_name;
    int m_instanceId = 0;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
    bool m_pendingDestroy = false;
};

// Slot table behind Ref<T>: slot plus generation, so a handle to a destroyed
// object reads empty even after its slot is reused.
class ObjectRegistry {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

    // Inline: every Ref resolves through here, many times a frame.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot >= s_count)
            return nullptr;
        const Slot& s = s_slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static size_t LiveCount();

private:
    friend class Object;
    static void Register(Object* obj);
    static void Unregister(Object* obj);
    // The slot table as of its last growth (slot 0 is never used).
    static inline const Slot* s_slots = nullptr;
    static inline uint32_t s_count = 0;
};

// A weak handle: empty once its object is destroyed. Never keep a raw pointer
// to an object you do not own; keep a Ref and resolve it on every use.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {  // NOLINT: converting on purpose, like the engine's references
        if (obj != nullptr) {
            m_slot = static_cast<const Object*>(obj)->SlotIndex();
            m_generation = static_cast<const Object*>(obj)->SlotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (m_generation == 0)
            return nullptr;
        return static_cast<T*>(ObjectRegistry::Resolve(m_slot, m_generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { m_slot = m_generation = 0; }

private:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;  // 0: never bound
};

}  // namespace platform
