/*
 * Answers the Pickup action for a source taken by hand, plays its sound and takes its object out
 * of play once it is consumed.
 */
#include "needs/PickupSource.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(PickupSource);

bool PickupSource::BindWithContextualActionSource(ContextualActionTypes type) const {
    return type == ContextualActionTypes::Pickup;
}

void PickupSource::PlayConsumeFxs(ServerEntity* /*userEntity*/) {
    // With no cue set up the pickup is silent.
    if (m_pickupFx.GetAudioCueSO() != nullptr)
        m_pickupFx.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

void PickupSource::SetAsConsumed(bool fromSaveGame) {
    // The base runs first, while the object is still active and before its destruction is
    // requested.
    BaseGatherSource::SetAsConsumed(fromSaveGame);
    if (m_destroyOnConsume)
        platform::Object::Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

void PickupSource::Deserialize(platform::JsonReader& reader) {
    BaseGatherSource::Deserialize(reader);
    m_pickupFx.Deserialize(reader, "m_pickupFx");
    // Absent keys leave the defaults: deactivated rather than destroyed, not wall-mounted, no
    // experience.
    reader.Optional("m_destroyOnConsume", m_destroyOnConsume);
    reader.Optional("m_isWallMounted", m_isWallMounted);
    reader.Optional("m_experienceToAdd", m_experienceToAdd);
}

}  // namespace game
