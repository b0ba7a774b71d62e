// The base of thrown weapons: what the throw animation plays and when in it
// the object leaves the hand.
#pragma once

#include <string>

#include "combat/Weapon.h"

namespace game {

class ThrowableObject : public Weapon {
public:
    // The animator state of the throw.
    std::string m_throwStateName;

    // The time of the throw animation the throw step hands to the throw action.
    // TODO: the throwables' own timing (trajectories and launch), with the
    // throw steps of the player's weapon sequences (combat/); the shoot ratio
    // time is a template setting so far.
    float GetShootRatioTime() const { return m_shootRatioTime; }

    // The weapon's fields, then "m_throwStateName" and "m_shootRatioTime".
    void Deserialize(platform::JsonReader& reader) override;

private:
    float m_shootRatioTime = 1.0f;
};

}  // namespace game
