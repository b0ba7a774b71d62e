#include "player/HumanAnimatorHelper.h"

#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(HumanAnimatorHelper);

void HumanAnimatorHelper::SetEquipmentAnimatorLayer(PlayerAnimationLayers equipmentLayer,
                                                    PlayerAnimationLayers equipmentBaseLayer) {
    if (equipmentLayer == PlayerAnimationLayers::None) {
        platform::Debug::LogError("equipmentLayer can't be PlayerAnimationLayers.None");
        return;
    }
    m_equipLayer = static_cast<int>(equipmentLayer);
    m_equipBaseLayer = static_cast<int>(equipmentBaseLayer);
}

void HumanAnimatorHelper::PlayThrowWeaponAnim(std::string_view throwName) {
    if (platform::Animator* animator = GetAnimator())
        animator->CrossFadeInFixedTime(throwName, CROSS_FADE_LENGTH, UPPER_BODY_LAYER_INT);
}

void HumanAnimatorHelper::ToggleUpperBody(bool toggle) {
    if (platform::Animator* animator = GetAnimator())
        animator->SetLayerWeight(UPPER_BODY_LAYER_INT, toggle ? 1.0f : 0.0f);
}

void HumanAnimatorHelper::ToIdleOrLocomotion(float duration, int layer) {
    platform::Animator* animator = GetAnimator();
    if (animator != nullptr && animator->HasState(layer, "Idle"))
        animator->CrossFadeInFixedTime("Idle", duration, layer);
}

}  // namespace game
