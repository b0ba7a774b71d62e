// The local player's melee weapon behaviour: swings, combos, charged attacks
// and throws of the weapon in hand.
#pragma once

namespace game {

// TODO: the sequence and its attack, charge and throw steps, once the melee
// weapons hit through applying damage targets (combat/); so far the switch
// that other behaviours flip to keep the player from attacking.
class PlayerMeleeWeaponSequence {
public:
    // While set, the local player's melee weapon sequence starts no attack.
    static inline bool LockMeleeAttacks = false;
};

}  // namespace game
