// Trigger volumes of level design: a SuperTrigger reacts to the player (by tag
// and layer) entering and leaving its collider and hands each event, in
// hierarchy order, to the modules on its object and its children. The modules
// switch a camera, turn the entering human's head toward a point or a moving
// transform, or raise scene-configured events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "camera_hud/CameraManager.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Collider;
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace platform

namespace game {

// What a trigger volume hands its events to; `who` is the object that
// entered or left.
class ITriggerModule {
public:
    virtual ~ITriggerModule() = default;
    virtual void ObjectEnteredInTrigger(platform::GameObject* who) = 0;
    virtual void ObjectExitFromTrigger(platform::GameObject* who) = 0;
};

class SuperTrigger : public platform::Component {
public:
    // An object counts when its layer is in the mask and it carries the tag.
    int IncludeLayers() const { return m_includeLayers; }
    void SetIncludeLayers(int mask) { m_includeLayers = mask; }
    bool TriggerOnce() const { return m_triggerOnce; }
    void SetTriggerOnce(bool once) { m_triggerOnce = once; }
    const std::string& OnlyAffectTags() const { return m_onlyAffectTags; }
    void SetOnlyAffectTags(std::string tag) { m_onlyAffectTags = std::move(tag); }
    const platform::Color& OutlineColor() const { return m_color; }
    bool AlreadyTriggered() const { return m_alreadyTriggered; }
    // The counted objects inside; an object destroyed inside reads as empty.
    const std::vector<platform::Ref<platform::GameObject>>& ObjectsInTrigger() const {
        return m_objectsInTrigger;
    }
    size_t ModuleCount() const { return m_triggerModules.size(); }

    // Fields "m_includeLayers" (a layer mask; every layer when left out),
    // "m_triggerOnce", "m_color", "m_onlyAffectTags", all optional.
    void Deserialize(platform::JsonReader& reader) override;
    // Collects the modules on this object and its children, in hierarchy
    // order, and requires a collider (logged when there is none).
    void Awake() override;
    // A counted object that is not inside yet is listed and every module
    // hears of it; once fired, a once-only trigger ignores later entries.
    void OnTriggerEnter(platform::Collider* other) override;
    // A listed object is taken out and every module hears of it, also on a
    // once-only trigger.
    void OnTriggerExit(platform::Collider* other) override;

private:
    void CollectModules();

    int m_includeLayers = ~0;
    bool m_triggerOnce = false;
    platform::Color m_color{127.0f / 255.0f, 127.0f / 255.0f, 127.0f / 255.0f, 0.2f};
    std::string m_onlyAffectTags = "Player";
    std::vector<platform::Ref<platform::GameObject>> m_objectsInTrigger;
    // Components that implement ITriggerModule, held by handle.
    std::vector<platform::Ref<platform::Component>> m_triggerModules;
    bool m_alreadyTriggered = false;
    platform::Ref<platform::Collider> m_collider;
};

// Switches a camera of the camera manager, or a custom virtual camera, when
// the player enters and, when asked, back off when it leaves.
class ChangeCameraTriggerModule : public platform::Component, public ITriggerModule {
public:
    void SetSetDefaults(bool value) { m_setDefaults = value; }
    void SetToggleOffOnTriggerExit(bool value) { m_toggleOffOnTriggerExit = value; }
    void SetUseCameraManagerCameras(bool value) { m_useCameraManagerCameras = value; }
    void SetCameraToChange(CamerasTypes type) { m_cameraToChange = type; }
    void SetUseCustomCamera(bool value) { m_useCustomCamera = value; }
    void SetVirtualCamera(platform::VirtualCamera* camera);

    void ObjectEnteredInTrigger(platform::GameObject* who) override;
    void ObjectExitFromTrigger(platform::GameObject* who) override;

    // Fields "m_setDefaults", "m_toggleOffOnTriggerExit",
    // "m_useCameraManagerCameras", "m_cameraToChange" (a camera type name),
    // "m_useCustomCamera", "m_virtualCamera" (the name of a scene object
    // with a virtual camera, resolved at start), all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;

private:
    void ToggleManagerCamera(bool toggle) const;
    void ToggleCustomCamera(bool toggle) const;

    bool m_setDefaults = false;
    bool m_toggleOffOnTriggerExit = false;
    bool m_useCameraManagerCameras = true;
    CamerasTypes m_cameraToChange = CamerasTypes::CinematicOverTheShoulder;
    bool m_useCustomCamera = false;
    std::string m_virtualCameraName;
    platform::Ref<platform::VirtualCamera> m_virtualCamera;
};

// Makes the entering human look at a point (the target's position at entry)
// or follow a moving transform, and returns the look to its default on exit.
class LookAtTriggerModule : public platform::Component, public ITriggerModule {
public:
    void SetLookAtTarget(platform::Transform* target) { m_lookAtTarget = target; }
    void SetIsTargetGoingToMove(bool value) { m_isTargetGoingToMove = value; }
    void SetSetLookAtOffOnExit(bool value) { m_setLookAtOffOnExit = value; }

    // Nothing for an object without a look-at controller.
    void ObjectEnteredInTrigger(platform::GameObject* who) override;
    void ObjectExitFromTrigger(platform::GameObject* who) override;

    // Fields "m_setLookAtOffOnExit", "m_lookAtTarget" (the name of a scene
    // object, resolved at start), "m_isTargetGoingToMove", all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;

private:
    bool m_setLookAtOffOnExit = true;
    std::string m_lookAtTargetName;
    platform::Ref<platform::Transform> m_lookAtTarget;
    bool m_isTargetGoingToMove = false;
};

// Raises its events, in order, when the player enters; leaving raises
// nothing. The scene set-up adds the events.
class EventsTriggerModule : public platform::Component, public ITriggerModule {
public:
    using TriggerEvent = std::function<void()>;
    void AddEvent(TriggerEvent event) { m_events.push_back(std::move(event)); }

    void ObjectEnteredInTrigger(platform::GameObject* who) override;
    void ObjectExitFromTrigger(platform::GameObject* /*who*/) override {}

private:
    std::vector<TriggerEvent> m_events;
};

}  // namespace game
