// The base of firearms and bows: a weapon that hits from afar, and whose
// auto-aim reach lets simple controls aim at targets around the survivor.
#pragma once

#include "combat/Weapon.h"
#include "platform/codec/JsonReader.h"

namespace game {

// TODO: shooting, ammunition, spread and reloading, with the player's weapon
// sequences (combat/); only the auto-aim reach is here so far.
class RangedWeapon : public Weapon {
public:
    // Metres around the owner in which targets are aimed at by themselves.
    float AutoAimDistance() const { return m_autoAimDistance; }
    void SetAutoAimDistance(float distance) { m_autoAimDistance = distance; }

    // The weapon's fields, then "m_autoAimDistance".
    void Deserialize(platform::JsonReader& reader) override {
        Weapon::Deserialize(reader);
        reader.Optional("m_autoAimDistance", m_autoAimDistance);
    }

private:
    float m_autoAimDistance = 0.0f;
};

}  // namespace game
