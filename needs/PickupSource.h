// A gather source picked up by hand in one go (a log on the ground, a placed
// trap): the target of a Pickup contextual source.
#pragma once

#include "needs/BaseGatherSource.h"
#include "presentation/AudioCue.h"

namespace game {

class PickupSource : public BaseGatherSource {
public:
    bool BindWithContextualActionSource(ContextualActionTypes type) const override;
    // The pickup sound at the source, heard by no creature.
    void PlayConsumeFxs(ServerEntity* userEntity) override;
    // Then destroys the object when asked to, else deactivates it.
    void SetAsConsumed(bool fromSaveGame) override;
    void SendAnalyticEvent(const InventoryItemSO* /*item*/, int /*quantity*/) override {}

    bool IsWallMounted() const { return m_isWallMounted; }
    void SetIsWallMounted(bool wallMounted) { m_isWallMounted = wallMounted; }
    // The experience the pickup step grants.
    float ExperienceToAdd() const { return m_experienceToAdd; }
    void SetDestroyOnConsume(bool destroy) { m_destroyOnConsume = destroy; }

    // Fields of the base, and "m_pickupFx", "m_destroyOnConsume",
    // "m_isWallMounted", "m_experienceToAdd"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    AudioCue m_pickupFx;
    bool m_destroyOnConsume = false;
    bool m_isWallMounted = false;
    float m_experienceToAdd = 0.0f;
};

}  // namespace game
