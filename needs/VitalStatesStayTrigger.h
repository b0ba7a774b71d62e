// An exposure zone (cold, heat, contamination): while the player's survivor
// stays inside without enough protection for a need the zone names, that need
// runs; leaving the zone pauses it again and fills it.
#pragma once

#include <vector>

#include "needs/Condition.h"
#include "platform/object/Component.h"

namespace game {

class VitalStatesStayTrigger : public platform::Component {
public:
    const std::vector<VitalStateConsumable>& VitalStateConsumables() const {
        return m_vitalStateConsumables;
    }
    void SetVitalStateConsumables(std::vector<VitalStateConsumable> consumables) {
        m_vitalStateConsumables = std::move(consumables);
    }

    // Entering: every need whose protection level is below the entry's level
    // is unpaused and takes the entry's value at once; a protected need is
    // left alone. Leaving: every named need is paused and refilled to full.
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
    // "m_vitalStateConsumables": the effects, in order.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<VitalStateConsumable> m_vitalStateConsumables;
};

}  // namespace game
