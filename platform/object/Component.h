// Base of every piece of game logic attached to a game object. The engine
// calls the lifecycle methods: Awake once when the object first becomes
// active, OnEnable/OnDisable as it turns on and off, Start before its first
// Update, Update and LateUpdate every frame, FixedUpdate at every fixed step,
// OnDestroy when it is destroyed; contacts and application events as they
// happen. Components also host frame-stepped routines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Object.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
class Collision;
class JsonReader;
class Routine;

// Handle of a routine started on a component; empty when the start failed.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const { return m_ownTransform; }
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait, then once per frame
    // after Update. Refused (empty handle, error logged) when the component
    // is not active and enabled. Routines stop when the component is
    // disabled or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine handle);
    void StopAllCoroutines();
    bool IsCoroutineRunning(Coroutine handle) const;

    template <class T>
    T* GetComponent() const;

    // Reads the component's serialized fields from a template or scene. The
    // default accepts no field; unknown fields are reported by the loader.
    virtual void Deserialize(JsonReader& reader);

    // The registered type name ("" for types that are not registered).
    const std::string& TypeName() const { return m_typeName; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    virtual void OnTransformParentChanged() {}

    // A renderer on the object came into view of some camera, or left the
    // view of every camera (see platform/render/Visibility.h).
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

protected:
    Component();

    // A component with nothing to do for a while leaves the Update loop
    // until it wakes itself again, when work arrives: a crowd's idle
    // components then cost the frame nothing. Only Update sleeps.
    void SetUpdateSleeping(bool sleeping);
    bool IsUpdateSleeping() const { return m_updateSleeping; }

private:
    // Every frame, after every fixed step, and after every Update. Overrides
    // may be public; the empty base methods are private, so that an override
    // can only call its own base class's method when that class has one:
    // the base method marks the phase idle, and the loops stop calling a
    // phase the component does not override.
    virtual void Update() { m_idlePhases |= kIdleUpdate; }
    virtual void LateUpdate() { m_idlePhases |= kIdleLateUpdate; }
    virtual void FixedUpdate() { m_idlePhases |= kIdleFixedUpdate; }
    static constexpr uint8_t kIdleUpdate = 1;
    static constexpr uint8_t kIdleLateUpdate = 2;
    static constexpr uint8_t kIdleFixedUpdate = 4;

    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class ComponentRegistry;
    GameObject* m_gameObject = nullptr;
    // The owner's transform, which never changes: read on every frame path.
    Transform* m_ownTransform = nullptr;
    std::string m_typeName;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledCalled = false;  // between OnEnable and OnDisable
    bool m_started = false;
    bool m_startQueued = false;
    bool m_behaviour = true;   // false for the transform: no lifecycle calls
    uint8_t m_idlePhases = 0;  // phases whose base method ran
    bool m_updateSleeping = false;
};

}  // namespace platform
