/*
 * Adds a lying pose to the base station's hold. Use freezes the holder and moves it to the action
 * offset, and Unlock reverses those steps before the base class frees the station and pays the
 * refill. m_holderLaidDown links the two, so Unlock only undoes what Use did.
 */
#include "needs/VitalChargerBed.h"

#include "actors/actions/BaseMovementController.h"
#include "creatures/SurvivorNPCBrain.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VitalChargerBed);

namespace {

// The body's pose is its transform's; setting it through the body keeps the
// simulation in step.
void PlaceAt(platform::GameObject* survivor, const platform::Vector3& position,
             const platform::Quaternion* rotation) {
    // A null rotation keeps the current facing; Unlock passes null when it moves the holder back.
    if (auto* body = survivor->GetComponent<platform::Rigidbody>()) {
        body->SetPosition(position);
        if (rotation != nullptr)
            body->SetRotation(*rotation);
        return;
    }
    survivor->transform()->SetPosition(position);
    if (rotation != nullptr)
        survivor->transform()->SetRotation(*rotation);
}

}  // namespace

std::pair<bool, float> VitalChargerBed::Use(SurvivorNPCBrain* survivor) {
    // Refused before anything is touched: a caller that does not hold the
    // bed must not be left locked in place.
    if (survivor == nullptr || !Locked() || WhoLockedMe() != survivor)
        return VitalCharger::Use(survivor);
    platform::GameObject* body = survivor->gameObject();
    // A repeated Use by the same holder only returns the time again, so the movement lock is taken
    // once per hold.
    if (m_holderLaidDown)
        return VitalCharger::Use(survivor);
    m_holderLaidDown = true;
    if (auto* movement = body->GetComponent<BaseMovementController>())
        movement->ToggleAll(BaseMovementController::LockAction::Lock);
    // Made kinematic before the move, so gravity and contacts do not push the sleeper off the
    // offset.
    if (auto* rigidbody = body->GetComponent<platform::Rigidbody>())
        rigidbody->SetIsKinematic(true);
    // Without an offset the survivor is held still where it stands.
    if (platform::Transform* offset = ActionOffset()) {
        const platform::Quaternion rotation = offset->rotation();
        PlaceAt(body, offset->position(), m_rotateToActionOffset ? &rotation : nullptr);
    }
    return VitalCharger::Use(survivor);
}

void VitalChargerBed::Unlock(bool completed) {
    // Must be read before the base Unlock, which clears the holder.
    SurvivorNPCBrain* holder = WhoLockedMe();
    const bool laidDown = m_holderLaidDown;
    // Reset even if the holder is gone; otherwise the next survivor's Use would skip laying it
    // down.
    m_holderLaidDown = false;
    if (laidDown && holder != nullptr && holder->gameObject() != nullptr) {
        platform::GameObject* body = holder->gameObject();
        if (ActionOffset() != nullptr)
            PlaceAt(body, transform()->position(), nullptr);
        if (auto* rigidbody = body->GetComponent<platform::Rigidbody>())
            rigidbody->SetIsKinematic(false);
        if (auto* movement = body->GetComponent<BaseMovementController>())
            movement->ToggleAll(BaseMovementController::LockAction::Unlock);
    }
    VitalCharger::Unlock(completed);
}

void VitalChargerBed::Deserialize(platform::JsonReader& reader) {
    VitalCharger::Deserialize(reader);
    reader.Optional("m_rotateToActionOffset", m_rotateToActionOffset);
}

}  // namespace game
