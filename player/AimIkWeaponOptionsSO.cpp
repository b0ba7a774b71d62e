/*
 * Fills one weapon type's pole settings from JSON, asking for each field as optional under its own
 * member name and for the two weapon types through the name tables of their enums.
 */
#include "player/AimIkWeaponOptionsSO.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(AimIkWeaponOptionsSO);

void AimIkWeaponOptionsSO::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_rangedWeaponType", m_rangedWeaponType, EnumNames(m_rangedWeaponType));
    reader.OptionalEnum("m_throwableWeaponType", m_throwableWeaponType,
                        EnumNames(m_throwableWeaponType));
    reader.Optional("m_poleTargetPositionOffset", m_poleTargetPositionOffset);
    reader.Optional("m_poleTargetAngleFix", m_poleTargetAngleFix);
    reader.Optional("m_poleTargetAngleFixAxis", m_poleTargetAngleFixAxis);
    reader.Optional("m_forceUseCustomAxis", m_forceUseCustomAxis);
}

}  // namespace game
