// The human's animator helper: the actor framework's helper extended with the
// human animator's layers (the held item's equipment layer, the upper body)
// and the human's own states (throws, reloads, shots).
#pragma once

#include <string_view>

#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/PlayerAnimationLayers.h"

namespace game {

class HumanAnimatorHelper : public AnimatorHelper {
public:
    static constexpr float CROSS_FADE_LENGTH = 0.25f;
    static constexpr int UPPER_BODY_LAYER_INT = 5;

    // Switches the equipment layer of the held item (Base 0 is the plain
    // body); None is refused with an error and nothing changes.
    // TODO: the 0.25 s cross-fades of the layer weights between the old and
    // the new equipment layer, once the animator fades layer weights
    // (platform/animation); only the layers in use are kept so far.
    void SetEquipmentAnimatorLayer(PlayerAnimationLayers equipmentLayer,
                                   PlayerAnimationLayers equipmentBaseLayer);
    int EquipLayer() const { return m_equipLayer; }
    int EquipBaseLayer() const { return m_equipBaseLayer; }

    // Cross-fades to the throw state in 0.25 s of fixed time on the upper
    // body layer (5).
    void PlayThrowWeaponAnim(std::string_view throwName);

    // Brings the upper-body layer (5) in or out.
    // TODO: the fade of the layer weight, with the cross-fades above; the
    // weight is set at once so far.
    void ToggleUpperBody(bool toggle);
    // Cross-fades `layer` back to the idle state over `duration` seconds.
    // TODO: locomotion instead of idle while the human moves, once the
    // survivor's movement sets its speed (HumanController, player/).
    void ToIdleOrLocomotion(float duration, int layer);

private:
    int m_equipLayer = 0;
    int m_equipBaseLayer = 0;
};

}  // namespace game
