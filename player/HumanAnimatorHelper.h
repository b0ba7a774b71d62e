// The human's animator helper: the actor framework's helper extended with the
// human animator's layers. It cross-fades the equipment layer of the held
// item, fades the upper-body aiming layers, plays the aim, reload, shot,
// throw, sneak-attack and recoil states, dips the equipment layer for a
// shoulder roll and switches the left-hand grip layer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/PlayerAnimationLayers.h"
#include "core/timing/Timer.h"
#include "items/definitions/ItemEnums.h"

namespace game {

// How the left hand holds a ranged weapon.
enum class LeftHandGripPositions : int32_t { UNDER_GRIP = 0, FULL_GRIP = 1 };

inline constexpr std::pair<std::string_view, LeftHandGripPositions> kLeftHandGripPositionsNames[] =
    {
        {"UNDER_GRIP", LeftHandGripPositions::UNDER_GRIP},
        {"FULL_GRIP", LeftHandGripPositions::FULL_GRIP},
};
constexpr std::span<const std::pair<std::string_view, LeftHandGripPositions>> EnumNames(
    LeftHandGripPositions) {
    return kLeftHandGripPositionsNames;
}

class HumanAnimatorHelper : public AnimatorHelper {
public:
    // The upper-body aim states of the ranged and throwable weapon families.
    static constexpr std::string_view AIM_RIFLE = "Aim Rifle";
    static constexpr std::string_view AIM_PISTOL = "Aim Pistol";
    static constexpr std::string_view AIM_THROWABLE = "Aim Throwable";
    static constexpr std::string_view AIM_BOW = "Aim Bow";
    static constexpr std::string_view AIM_SHOTGUN = "Aim Shotgun";
    static constexpr float CROSS_FADE_LENGTH_FAST = 0.1f;
    static constexpr float CROSS_FADE_LENGTH = 0.25f;
    static constexpr float TRANSITION_LAYER_TIME = 0.25f;
    static constexpr int RIFLE_LAYER = 1;
    static constexpr int UPPER_BODY_LAYER_INT = 5;
    static constexpr int UPPER_BODY_ALL_BONES_LAYER_INT = 13;

    // Layers 2, 3, 4, 7, 8, 10, 11 and 13 follow another layer's states, so
    // a cross-fade meant for one of them as a base layer is made on layer 1.
    static bool IsLayerSynchronized(int layer);
    static bool IsLayerSynchronized(PlayerAnimationLayers layer) {
        return IsLayerSynchronized(static_cast<int>(layer));
    }

    // Switches the held item's equipment layer, fading the new one in and the
    // old one out over 0.25 s; a layer still fading out that is wanted again
    // fades back in from where it was. A synchronized base layer is kept as
    // layer 1. None is refused with an error and nothing changes.
    void SetEquipmentAnimatorLayer(PlayerAnimationLayers equipmentLayer,
                                   PlayerAnimationLayers equipmentBaseLayer);
    int EquipLayer() const { return m_equipLayer; }
    int EquipBaseLayer() const { return m_equipBaseLayer; }
    // The layer fading out, and whether it still fades.
    int UnequipLayer() const { return m_unequipLayer; }

    // Fade the upper-body layers (5 and 13) in or out over the share of
    // 0.25 s they have to travel. On, the weapon family's aim state is
    // cross-faded in 0.1 s on layer 5 when it is not the current one; off
    // forgets the aim state. A family without an aim state is logged and only
    // the fade runs.
    void ToggleUpperBodyForRangeWeapons(bool toggle, RangedWeaponType type);
    void ToggleUpperBodyForThrowableWeapons(bool toggle, ThrowableWeaponType type);
    // The same fade, leaving the aim state alone: for generic animations that
    // mask the upper body.
    void ToggleUpperBody(bool toggle);
    // The aim state last cross-faded in; none while the upper body is off.
    const std::optional<std::string>& CurrentAimStateName() const { return m_currentAimStateName; }

    // Cross-fades in 0.25 s of fixed time on the upper-body layer (5).
    void Reload(std::string_view reloadStateName);
    void PostShootAnimation(std::string_view shootStateName);
    void PlayThrowWeaponAnim(std::string_view throwName);
    // Cross-fades in 0.25 s on the equipment base layer.
    void PlaySneakAttackAnim(std::string_view sneakAttackName);
    // Plays the state on layer 5 from its start.
    void Recoil(std::string_view recoilName);
    // Sets the "ReloadSpeed" parameter.
    void SetReloadSpeedMultiplier(float multiplier);
    static int GetUpperBodyRangeWeaponsLayerIndex() { return UPPER_BODY_LAYER_INT; }

    // Dips the equipment layer's weight by a pulse over `duration` seconds
    // (to 1 - amplitude at its peak; 1 - 0.65 x amplitude on the rifle
    // layer). Ignored for a duration of 0 or less or on the Base layer; a
    // running dip is finished first.
    void DampEquipmentLayer(float duration, float amplitude);
    // FULL_GRIP sets the left-hand layer (12) to 1 (option on) or 0 and plays
    // "Full Grip" there; UNDER_GRIP sets it to 0.
    void ToggleLeftHandGrip(LeftHandGripPositions grip, bool option);
    // Cross-fades `layer` in `duration` seconds to "Locomotion" while the
    // animator's "Moving" is set, else to "Idle"; nothing when the layer has
    // no such state.
    void ToIdleOrLocomotion(float duration, int layer);

    // The base's step of layer resets and hit stops, then the damp, the
    // equipment layer fades and the upper-body fade.
    void Update() override;

private:
    void ToggleUpperBodyWeight(bool toggle);
    void SelectAimState(std::optional<std::string_view> state);
    // The layer's weight along a fade toward `target`, skipping layers the
    // animator does not have.
    void Transition(int layer, const Timer& timer, float target);

    int LEFT_HAND_LAYER_INDEX = 12;
    int m_equipLayer = 0;
    int m_equipBaseLayer = 0;
    int m_unequipLayer = 0;
    Timer m_equipLayerTimer;
    Timer m_unequipLayerTimer;
    Timer m_upperBodyTransitionTimer;
    Timer m_dampEquipmentTimer;
    float m_upperBodyTargetWeight = 0.0f;
    float m_dampAmount = 1.0f;
    std::optional<std::string> m_currentAimStateName;
};

}  // namespace game
