#include "items/definitions/WeaponSO.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(WeaponSO);
REGISTER_ASSET(MeleeWeaponSO);
REGISTER_ASSET(RangeWeaponSO);
REGISTER_ASSET(ThrowableWeaponSO);
REGISTER_ASSET(AttachableItemSO);

void WeaponSO::Init() const {
    AddKeyword(m_weaponType);
}

void WeaponSO::Deserialize(platform::JsonReader& reader) {
    EquipableItemSO::Deserialize(reader);
    ReadEnumField(reader, "m_weaponType", m_weaponType, true);
    reader.Optional("m_isCancelable", m_isCancelable);
    reader.Optional("m_canBeUsedByAutoplay", m_canBeUsedByAutoplay);
}

SequenceTypes WeaponSO::GetSequenceType() const {
    switch (m_weaponType) {
        case game::WeaponType::Ranged:
            return SequenceTypes::RangeWeapon;
        case game::WeaponType::Melee:
            return SequenceTypes::MeleeWeapon;
        case game::WeaponType::Throwable:
            return SequenceTypes::ThrowGrenade;
        case game::WeaponType::Trap:
            return SequenceTypes::Attach;
        default:
            return SequenceTypes::None;
    }
}

void MeleeWeaponSO::Init() const {
    WeaponSO::Init();
    AddKeyword(m_subType);
}

void MeleeWeaponSO::Deserialize(platform::JsonReader& reader) {
    WeaponSO::Deserialize(reader);
    ReadEnumField(reader, "m_subType", m_subType, true);
    reader.Optional("m_canSneakAttack", m_canSneakAttack);
}

void RangeWeaponSO::Init() const {
    WeaponSO::Init();
    AddKeyword(m_subType);
}

void RangeWeaponSO::Deserialize(platform::JsonReader& reader) {
    WeaponSO::Deserialize(reader);
    ReadEnumField(reader, "m_subType", m_subType, true);
}

void ThrowableWeaponSO::Init() const {
    WeaponSO::Init();
    AddKeyword(m_subType);
}

void ThrowableWeaponSO::Deserialize(platform::JsonReader& reader) {
    WeaponSO::Deserialize(reader);
    ReadEnumField(reader, "m_subType", m_subType, true);
}

}  // namespace game
