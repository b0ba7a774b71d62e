// Per-weapon pole settings of the aim inverse kinematics: where the pole
// target sits and how the pole axis is turned while a ranged or throwable
// weapon of a given type is aimed.
#pragma once

#include "items/definitions/ItemEnums.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/Vector3.h"

namespace game {

class AimIkWeaponOptionsSO : public platform::ScriptableObject {
public:
    // Fields under their own names; the weapon types by enum name.
    void Deserialize(platform::JsonReader& reader) override;

    game::RangedWeaponType RangedWeaponType() const { return m_rangedWeaponType; }
    game::ThrowableWeaponType ThrowableWeaponType() const { return m_throwableWeaponType; }
    const platform::Vector3& PoleTargetPositionOffset() const { return m_poleTargetPositionOffset; }
    float PoleTargetAngleFix() const { return m_poleTargetAngleFix; }
    const platform::Vector3& PoleTargetAngleFixAxis() const { return m_poleTargetAngleFixAxis; }
    bool ForceUseCustomAxis() const { return m_forceUseCustomAxis; }

    game::RangedWeaponType m_rangedWeaponType = game::RangedWeaponType::None;
    game::ThrowableWeaponType m_throwableWeaponType = game::ThrowableWeaponType::None;
    // The pole target's local position.
    platform::Vector3 m_poleTargetPositionOffset{0.0f, 1.0f, 0.0f};
    // Degrees the custom pole axis is turned about m_poleTargetAngleFixAxis.
    float m_poleTargetAngleFix = 0.0f;
    platform::Vector3 m_poleTargetAngleFixAxis{0.0f, 0.0f, -1.0f};
    // The solver's axes stay the ones taken from the aiming object.
    bool m_forceUseCustomAxis = false;
};

}  // namespace game
