/*
 * Turns physics overlaps into calls on trigger modules: the collider callbacks filter and track
 * the objects inside, then tell each module found in the hierarchy about entries and exits. The
 * modules react by switching a camera, steering a character's gaze or running stored callbacks.
 * Content is read by Deserialize as plain names, which Start resolves to scene objects, so a
 * module has its named camera or target only after Start. Exits are reported just for objects
 * whose entry was accepted, which keeps the two calls paired for a module.
 */
#include "camera_hud/SuperTrigger.h"

#include <algorithm>

#include "core/util/PeltoExtensionMethods.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/CameraRig.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/HumanLookAtIKController.h"

namespace game {

REGISTER_COMPONENT(SuperTrigger);
REGISTER_COMPONENT(ChangeCameraTriggerModule);
REGISTER_COMPONENT(LookAtTriggerModule);
REGISTER_COMPONENT(EventsTriggerModule);

namespace {

// A scene object named in content; warns when the scene has none.
platform::GameObject* FindSceneObject(const platform::Component& owner, const std::string& name) {
    // An empty name means nothing was configured and returns null silently; only a name that finds
    // no object is logged. Callers get null in both cases.
    if (name.empty())
        return nullptr;
    platform::GameObject* found = platform::GameObject::Find(name);
    if (found == nullptr)
        platform::Debug::LogWarning("[WARNING] " + owner.gameObject()->name() +
                                    ": no scene object '" + name + "'");
    return found;
}

}  // namespace

// --- SuperTrigger -------------------------------------------------------------

void SuperTrigger::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_includeLayers", m_includeLayers);
    reader.Optional("m_triggerOnce", m_triggerOnce);
    reader.Optional("m_color", m_color);
    reader.Optional("m_onlyAffectTags", m_onlyAffectTags);
}

void SuperTrigger::Awake() {
    m_objectsInTrigger.reserve(1);
    CollectModules();
    PeltoExtensionMethods::GetRequiredComponent(this, m_collider);
}

void SuperTrigger::CollectModules() {
    // Emptied first so that collecting again rebuilds the list instead of notifying each module
    // twice.
    m_triggerModules.clear();
    std::vector<platform::Component*> components;
    gameObject()->GetComponentsInChildren(components, true);
    for (platform::Component* component : components) {
        // Modules are kept as component references and cast back to the interface at each
        // dispatch, so any component that implements ITriggerModule takes part without being
        // registered here.
        if (dynamic_cast<ITriggerModule*>(component) != nullptr)
            m_triggerModules.emplace_back(component);
    }
}

void SuperTrigger::OnTriggerEnter(platform::Collider* other) {
    // With m_triggerOnce set, the first accepted object closes the trigger to later entries, even
    // while it is still inside. Exits don't test this flag, so that first object's departure still
    // reaches the modules.
    if (other == nullptr || (m_alreadyTriggered && m_triggerOnce))
        return;
    platform::GameObject* who = other->gameObject();
    if (!platform::LayerMask::Contains(m_includeLayers, who->layer()) ||
        !who->CompareTag(m_onlyAffectTags))
        return;
    // Set only after the layer and tag tests, so an object that fails them doesn't use up a
    // one-shot trigger.
    m_alreadyTriggered = true;
    // Objects destroyed inside never leave; their entries read empty.
    std::erase_if(m_objectsInTrigger, [](const auto& ref) { return !ref; });
    // An object with several colliders enters once.
    const auto listed = std::find_if(m_objectsInTrigger.begin(), m_objectsInTrigger.end(),
                                     [who](const auto& ref) { return ref.Get() == who; });
    if (listed != m_objectsInTrigger.end())
        return;
    // Listed before the modules run, so a module that causes another entry of the same object
    // finds it here and isn't notified again.
    m_objectsInTrigger.emplace_back(who);
    // Copied: a module may switch objects of this hierarchy off or on.
    const std::vector<platform::Ref<platform::Component>> modules = m_triggerModules;
    for (const platform::Ref<platform::Component>& module : modules) {
        // A reference that has become empty casts to null and is skipped, which covers a module
        // destroyed by an earlier one in this loop.
        if (auto* trigger = dynamic_cast<ITriggerModule*>(module.Get()))
            trigger->ObjectEnteredInTrigger(who);
    }
}

void SuperTrigger::OnTriggerExit(platform::Collider* other) {
    if (other == nullptr)
        return;
    platform::GameObject* who = other->gameObject();
    const auto listed = std::find_if(m_objectsInTrigger.begin(), m_objectsInTrigger.end(),
                                     [who](const auto& ref) { return ref.Get() == who; });
    // No filters are repeated here: being listed already proves that the entry passed them.
    // Objects turned away on entry end at this return.
    if (listed == m_objectsInTrigger.end())
        return;
    // Removed before the modules are told, so the object already counts as outside while they
    // react. The iterator isn't used after this.
    m_objectsInTrigger.erase(listed);
    const std::vector<platform::Ref<platform::Component>> modules = m_triggerModules;
    for (const platform::Ref<platform::Component>& module : modules) {
        if (auto* trigger = dynamic_cast<ITriggerModule*>(module.Get()))
            trigger->ObjectExitFromTrigger(who);
    }
}

// --- ChangeCameraTriggerModule ---------------------------------------------------

void ChangeCameraTriggerModule::SetVirtualCamera(platform::VirtualCamera* camera) {
    m_virtualCamera = camera;
}

void ChangeCameraTriggerModule::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_setDefaults", m_setDefaults);
    reader.Optional("m_toggleOffOnTriggerExit", m_toggleOffOnTriggerExit);
    reader.Optional("m_useCameraManagerCameras", m_useCameraManagerCameras);
    reader.OptionalEnum("m_cameraToChange", m_cameraToChange, kCamerasTypesNames);
    reader.Optional("m_useCustomCamera", m_useCustomCamera);
    // The key holds an object name, not a camera; Start looks it up.
    reader.Optional("m_virtualCamera", m_virtualCameraName);
}

void ChangeCameraTriggerModule::Start() {
    // A camera assigned through SetVirtualCamera before Start wins over the configured name.
    if (m_virtualCamera)
        return;
    if (platform::GameObject* found = FindSceneObject(*this, m_virtualCameraName))
        m_virtualCamera = found->GetComponent<platform::VirtualCamera>();
}

void ChangeCameraTriggerModule::ToggleManagerCamera(bool toggle) const {
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->ToggleCamera(m_cameraToChange, toggle);
}

void ChangeCameraTriggerModule::ToggleCustomCamera(bool toggle) const {
    // The rig picks the switched-on camera by its own priority.
    if (platform::VirtualCamera* camera = m_virtualCamera.Get())
        camera->gameObject()->SetActive(toggle);
}

// At most one branch acts, in this order of precedence. With m_setDefaults and
// m_useCameraManagerCameras both true, entering switches m_cameraToChange off, not on.
void ChangeCameraTriggerModule::ObjectEnteredInTrigger(platform::GameObject* /*who*/) {
    if (m_setDefaults)
        ToggleManagerCamera(false);
    else if (m_useCameraManagerCameras)
        ToggleManagerCamera(true);
    else if (m_useCustomCamera)
        ToggleCustomCamera(true);
}

// m_setDefaults isn't consulted here, so with that flag alone leaving changes nothing.
void ChangeCameraTriggerModule::ObjectExitFromTrigger(platform::GameObject* /*who*/) {
    if (!m_toggleOffOnTriggerExit)
        return;
    if (m_useCameraManagerCameras)
        ToggleManagerCamera(false);
    else if (m_useCustomCamera)
        ToggleCustomCamera(false);
}

// --- LookAtTriggerModule -------------------------------------------------------

void LookAtTriggerModule::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_setLookAtOffOnExit", m_setLookAtOffOnExit);
    reader.Optional("m_lookAtTarget", m_lookAtTargetName);
    reader.Optional("m_isTargetGoingToMove", m_isTargetGoingToMove);
}

void LookAtTriggerModule::Start() {
    if (m_lookAtTarget)
        return;
    if (platform::GameObject* found = FindSceneObject(*this, m_lookAtTargetName))
        m_lookAtTarget = found->transform();
}

// Objects without a HumanLookAtIKController are ignored, as is every entry while the target is
// unresolved. A moving target is handed over as a transform; otherwise its position is read once,
// at entry.
void LookAtTriggerModule::ObjectEnteredInTrigger(platform::GameObject* who) {
    HumanLookAtIKController* lookAt =
        who != nullptr ? who->GetComponent<HumanLookAtIKController>() : nullptr;
    platform::Transform* target = m_lookAtTarget.Get();
    if (lookAt == nullptr || target == nullptr)
        return;
    if (m_isTargetGoingToMove)
        lookAt->SetLookAtTransform(target);
    else
        lookAt->SetLookAtPoint(target->position());
}

// Needs no target, so the gaze is released even if the target has gone since the entry.
void LookAtTriggerModule::ObjectExitFromTrigger(platform::GameObject* who) {
    if (!m_setLookAtOffOnExit || who == nullptr)
        return;
    if (HumanLookAtIKController* lookAt = who->GetComponent<HumanLookAtIKController>())
        lookAt->ToggleOff(false);
}

// --- EventsTriggerModule -------------------------------------------------------

void EventsTriggerModule::ObjectEnteredInTrigger(platform::GameObject* /*who*/) {
    // Copied: an event may add events.
    const std::vector<TriggerEvent> events = m_events;
    // Runs in list order on the copy, so events added by a callback first run at the next entry.
    // Empty entries are skipped.
    for (const TriggerEvent& event : events) {
        if (event)
            event();
    }
}

}  // namespace game
