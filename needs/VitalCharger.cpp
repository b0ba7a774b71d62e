/*
 * Keeps one station's hold and pays out its refill. A survivor takes the station with Lock, gets
 * the length of the action from Use, and Unlock(true) adds the refill; Use changes no state here,
 * so the caller does the timing. Deserialize stores the offset's path as text and Awake resolves
 * it to a transform. Start lists the station with the manager, and m_manager remembers that
 * listing so that disabling and re-enabling leave and rejoin it.
 */
#include "needs/VitalCharger.h"

#include <cmath>

#include "creatures/SurvivorNPCBrain.h"
#include "needs/VitalChargerManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VitalCharger);

namespace {

std::string NameOf(const SurvivorNPCBrain* survivor) {
    return survivor != nullptr && survivor->gameObject() != nullptr ? survivor->gameObject()->name()
                                                                    : std::string("null");
}

// The range is checked only when Optional returns true. NaN needs the isfinite test, because NaN <
// 0 is false.
void ReadFiniteSeconds(platform::JsonReader& reader, std::string_view key, float& out) {
    if (reader.Optional(key, out) && (!std::isfinite(out) || out < 0.0f))
        reader.Error(key, "must be a finite number of seconds, not negative");
}

}  // namespace

bool VitalCharger::VitalModifier::Deserialize(platform::JsonReader& reader) {
    reader.RequiredEnum("vitalType", vitalType, kVitalStateTypesNames);
    if (reader.Required("quantity", quantity) && !std::isfinite(quantity))
        reader.Error("quantity", "must be a finite number");
    return reader.Ok();
}

VitalCharger::VitalCharger() = default;
VitalCharger::~VitalCharger() = default;

// The holder is refused too if it calls Lock a second time.
bool VitalCharger::Lock(SurvivorNPCBrain* survivor) {
    if (m_locked)
        return false;
    m_locked = true;
    m_whoLockedMe = survivor;
    return true;
}

std::pair<bool, float> VitalCharger::Use(SurvivorNPCBrain* survivor) {
    SurvivorNPCBrain* holder = m_whoLockedMe.Get();
    // The null test matters when the holder has been destroyed: without it, a null caller would
    // match the empty reference and be accepted.
    if (!m_locked || holder == nullptr || holder != survivor) {
        platform::Debug::LogError(
            platform::Format(WRONG_USER_LOG, NameOf(holder), NameOf(survivor)));
        return {false, 0.0f};
    }
    return {true, m_actionTime};
}

void VitalCharger::Unlock(bool completed) {
    // The holder is read before the reference is reset, and the station is already free when
    // AddVital runs. With a refill of 100 and one modifier of -20, the holder gets two calls: +100
    // to m_vitalType, then -20 to the modifier's need.
    SurvivorNPCBrain* holder = m_whoLockedMe.Get();
    m_locked = false;
    m_whoLockedMe.Reset();
    if (!completed || holder == nullptr)
        return;
    holder->AddVital(m_vitalType, m_vitalIncreaseAfterUse);
    for (const VitalModifier& modifier : m_vitalModifiersOnUse)
        holder->AddVital(modifier.vitalType, modifier.quantity);
}

SurvivorNPCBrain* VitalCharger::WhoLockedMe() const {
    return m_whoLockedMe.Get();
}

platform::Transform* VitalCharger::ActionOffset() const {
    return m_actionOffset.Get();
}

void VitalCharger::SetActionOffset(platform::Transform* offset) {
    m_actionOffset = offset;
}

void VitalCharger::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_vitalType", m_vitalType, kVitalStateTypesNames);
    ReadFiniteSeconds(reader, "m_actionTime", m_actionTime);
    ReadFiniteSeconds(reader, "m_additionalAnimationTime", m_additionalAnimationTime);
    reader.Optional("m_survivorAnimatorStateOnUse", m_survivorAnimatorStateOnUse);
    reader.Optional("m_survivorAnimatorStopTrigger", m_survivorAnimatorStopTrigger);
    if (reader.Optional("m_vitalIncreaseAfterUse", m_vitalIncreaseAfterUse) &&
        !std::isfinite(m_vitalIncreaseAfterUse))
        reader.Error("m_vitalIncreaseAfterUse", "must be a finite number");
    reader.Records("m_vitalModifiersOnUse", m_vitalModifiersOnUse, false);
    reader.Optional("m_priority", m_priority);
    reader.Optional("m_actionOffset", m_actionOffsetPath);
}

// An empty path leaves alone an offset given through SetActionOffset.
void VitalCharger::Awake() {
    if (m_actionOffsetPath.empty())
        return;
    m_actionOffset = transform()->Find(m_actionOffsetPath);
    if (!m_actionOffset)
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't find the action offset {0} of {1}", m_actionOffsetPath,
                             gameObject()->name()));
}

void VitalCharger::Start() {
    // Set even when no manager is found, so that a later OnEnable can still register the station.
    m_started = true;
    if (VitalChargerManager* manager = VitalChargerManager::Instance()) {
        manager->RegisterVitalCharger(this);
        m_manager = manager;
    }
}

void VitalCharger::OnEnable() {
    // The first registration is Start's; this one brings back a station
    // that left its manager when it was disabled.
    if (!m_started || m_manager)
        return;
    // Only a stored manager is used, so enabling neither searches the scenes nor logs an error.
    if (VitalChargerManager* manager = VitalChargerManager::InstanceIfAny()) {
        manager->RegisterVitalCharger(this);
        m_manager = manager;
    }
}

void VitalCharger::OnDisable() {
    Unregister();
}

void VitalCharger::OnDestroy() {
    Unregister();
}

void VitalCharger::Unregister() {
    VitalChargerManager* manager = m_manager.Get();
    // Cleared before the manager is called, because that call can run survivor code and Unlock. A
    // second Unregister, as when OnDestroy follows OnDisable, then finds nothing to leave.
    m_manager.Reset();
    if (manager != nullptr)
        manager->UnregisterVitalCharger(this);
}

}  // namespace game
