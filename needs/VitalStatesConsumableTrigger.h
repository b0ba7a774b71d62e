// A one-shot pickup zone: the player's survivor entering it takes every need
// effect of the zone once, and the zone's object goes away.
#pragma once

#include <vector>

#include "needs/Condition.h"
#include "platform/object/Component.h"

namespace game {

class VitalStatesController;

class VitalStatesConsumableTrigger : public platform::Component {
public:
    const std::vector<VitalStateConsumable>& VitalStateConsumables() const {
        return m_vitalStateConsumables;
    }
    void SetVitalStateConsumables(std::vector<VitalStateConsumable> consumables) {
        m_vitalStateConsumables = std::move(consumables);
    }

    // Only the player's survivor counts (PlayerVitalStatesController); any
    // other collider leaves the zone in place.
    void OnTriggerEnter(platform::Collider* other) override;
    // "m_vitalStateConsumables": the effects, in order.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<VitalStateConsumable> m_vitalStateConsumables;
    // Applied once; the object goes at the end of the frame.
    bool m_consumed = false;
};

// The needs controller of the player's survivor behind a collider: tagged
// "Player" with a modifiers listener. Null for any other collider.
VitalStatesController* PlayerVitalStatesController(const platform::Collider* other);

}  // namespace game
