// The condition types an actor is immune to for good: its conditions of
// those types still queue (with their stat modifiers and particles), but
// they deal no damage and show no reactions.
#pragma once

#include <vector>

#include "needs/NeedsTypes.h"
#include "platform/object/Component.h"

namespace game {

class Immunities : public platform::Component {
public:
    // Never for None.
    bool IsImmuneTo(ConditionTypes type) const;

    // "m_immuneTo": condition type names.
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<ConditionTypes> m_immuneTo;
};

}  // namespace game
