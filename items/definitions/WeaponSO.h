// Weapon definitions: what kind of weapon it is (which actor behaviour handles
// it), whether its use can be cancelled or used by autoplay, and the sub-type
// of melee, ranged and throwable weapons. Placed weapons (traps, mines) are
// AttachableItemSO.
#pragma once

#include "actors/sequences/SequenceTypes.h"
#include "items/definitions/EquipableItemSO.h"

namespace game {

class WeaponSO : public EquipableItemSO {
public:
    void Init() const override;
    void Deserialize(platform::JsonReader& reader) override;

    game::WeaponType WeaponType() const { return m_weaponType; }
    bool IsCancelable() const { return m_isCancelable; }
    bool CanBeUsedByAutoplay() const { return m_canBeUsedByAutoplay; }
    // The behaviour that handles the weapon; None for an unknown type.
    SequenceTypes GetSequenceType() const;

protected:
    game::WeaponType m_weaponType = game::WeaponType::None;
    bool m_isCancelable = false;
    bool m_canBeUsedByAutoplay = true;
};

class MeleeWeaponSO : public WeaponSO {
public:
    void Init() const override;
    void Deserialize(platform::JsonReader& reader) override;

    MeleeWeaponType SubType() const { return m_subType; }
    bool CanSneakAttack() const { return m_canSneakAttack; }

protected:
    MeleeWeaponType m_subType = MeleeWeaponType::None;
    bool m_canSneakAttack = false;
};

class RangeWeaponSO : public WeaponSO {
public:
    void Init() const override;
    void Deserialize(platform::JsonReader& reader) override;

    RangedWeaponType SubType() const { return m_subType; }

protected:
    RangedWeaponType m_subType = RangedWeaponType::None;
};

class ThrowableWeaponSO : public WeaponSO {
public:
    void Init() const override;
    void Deserialize(platform::JsonReader& reader) override;

    ThrowableWeaponType SubType() const { return m_subType; }

protected:
    ThrowableWeaponType m_subType = ThrowableWeaponType::None;
};

class AttachableItemSO : public WeaponSO {};

}  // namespace game
