/*
 * Blends the layers of a human's animator and starts the states played on them. Callers choose an
 * equipment layer, an aim state or a damping pulse; these calls mostly set targets and timers, and
 * Update then advances the timers and writes the layer weights. Equipping uses two timers, one for
 * the layer coming in and one for the layer going out, and the code keeps them in step when a
 * change is reversed midway. Methods that reach the animator fetch it through GetAnimator and
 * check it for null.
 */
#include "player/HumanAnimatorHelper.h"

#include <cmath>

#include "core/math/CurveUtils.h"
#include "core/util/KQZ_Extensions.h"
#include "platform/animation/Animator.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(HumanAnimatorHelper);

namespace {

// Hashed once: the names the helper asks the animator for every time.
struct Hashes {
    int idle = platform::Animator::StringToHash("Idle");
    int locomotion = platform::Animator::StringToHash("Locomotion");
    int moving = platform::Animator::StringToHash("Moving");
    int reloadSpeed = platform::Animator::StringToHash("ReloadSpeed");
    int fullGrip = platform::Animator::StringToHash("Full Grip");
};
const Hashes& H() {
    // Built on the first call and shared by later ones.
    static const Hashes hashes;
    return hashes;
}

// Layers 2, 3, 4, 7, 8, 10, 11 and 13, as bits from layer 2 up.
constexpr int kSynchronizedLayersMask = 2919;

}  // namespace

bool HumanAnimatorHelper::IsLayerSynchronized(int layer) {
    // The range check also keeps the shift below from being negative, which would be undefined.
    if (layer < 2 || layer > 13)
        return false;
    // Layer 7 tests bit 5 (32), which is set in 2919, so it is synchronized; layer 5 tests bit 3
    // (8), which is clear.
    return ((kSynchronizedLayersMask >> (layer - 2)) & 1) != 0;
}

void HumanAnimatorHelper::SetEquipmentAnimatorLayer(PlayerAnimationLayers equipmentLayer,
                                                    PlayerAnimationLayers equipmentBaseLayer) {
    if (equipmentLayer == PlayerAnimationLayers::None) {
        platform::Debug::LogError("equipmentLayer can't be PlayerAnimationLayers.None");
        return;
    }
    const int wanted = static_cast<int>(equipmentLayer);
    const int previous = m_equipLayer;
    float unequipProgress = 0.0f;
    float equipProgress = 0.0f;
    // A negative previous layer means that nothing was equipped, so there is nothing to fade out.
    if (previous >= 0 && previous != wanted) {
        // The layer that is fading out is wanted back: both fades continue
        // from where they are instead of restarting.
        if (m_unequipLayer == wanted && !m_unequipLayerTimer.HasFinished()) {
            // Both progress values must be read before the fade-out layer and its timer are
            // overwritten below.
            unequipProgress = m_unequipLayerTimer.GetProgress();
            equipProgress =
                m_equipLayerTimer.HasFinished() ? 1.0f : m_equipLayerTimer.GetProgress();
        }
        m_unequipLayer = previous;
        m_unequipLayerTimer.SetTime(TRANSITION_LAYER_TIME);
        // Turning the progress round keeps the weight steady. If A was fading in at 0.25 and B out
        // at 0.25, their weights are 0.25 and 0.75. A's fade-out now starts at 0.75, which is
        // weight 0.25, and B's fade-in at 0.75, which is weight 0.75.
        if (equipProgress > 0.0f)
            m_unequipLayerTimer.SetProgress(1.0f - equipProgress);
    }
    if (previous != wanted) {
        m_equipLayer = wanted;
        m_equipLayerTimer.SetTime(TRANSITION_LAYER_TIME);
        if (unequipProgress > 0.0f)
            m_equipLayerTimer.SetProgress(1.0f - unequipProgress);
    }
    const int base = static_cast<int>(equipmentBaseLayer);
    // A synchronized base layer is replaced by the rifle layer; PlaySneakAttackAnim plays on the
    // layer stored here.
    if (base != m_equipBaseLayer)
        m_equipBaseLayer = IsLayerSynchronized(base) ? RIFLE_LAYER : base;
    // One layer must not fade in and out together, as Update would write its weight twice and the
    // fade-out would win. A fade-out at 0.3 becomes a fade-in at 0.7, the same weight.
    if (m_equipLayer == m_unequipLayer && !m_unequipLayerTimer.HasFinished()) {
        m_equipLayerTimer.SetProgress(1.0f - m_unequipLayerTimer.GetProgress());
        m_unequipLayerTimer.Finish();
    }
}

void HumanAnimatorHelper::ToggleUpperBodyWeight(bool toggle) {
    m_upperBodyTargetWeight = toggle ? 1.0f : 0.0f;
    platform::Animator* animator = GetAnimator();
    // Without an animator the current weight counts as 0.
    const float current =
        animator != nullptr ? animator->GetLayerWeight(UPPER_BODY_LAYER_INT) : 0.0f;
    const float distance = std::abs(m_upperBodyTargetWeight - current);
    if (distance > 0.01f) {
        if (!m_upperBodyTransitionTimer.HasFinished())
            m_upperBodyTransitionTimer.Finish();
        // The time shrinks with the gap: a gap of 0.75 takes three quarters of the full transition
        // time. A gap of 0.01 or less starts no transition.
        m_upperBodyTransitionTimer.SetTime(distance * TRANSITION_LAYER_TIME);
    }
}

void HumanAnimatorHelper::SelectAimState(std::optional<std::string_view> state) {
    // Asking again for the current state does nothing, so repeated calls do not restart its
    // cross-fade.
    if (!state || (m_currentAimStateName && *m_currentAimStateName == *state))
        return;
    m_currentAimStateName = std::string(*state);
    if (platform::Animator* animator = GetAnimator())
        animator->CrossFadeInFixedTime(*state, CROSS_FADE_LENGTH_FAST, UPPER_BODY_LAYER_INT);
}

void HumanAnimatorHelper::ToggleUpperBodyForRangeWeapons(bool toggle, RangedWeaponType type) {
    ToggleUpperBodyWeight(toggle);
    if (!toggle) {
        // Forgetting the name lets the next toggle fade into the aim state again, even for the
        // same weapon.
        m_currentAimStateName.reset();
        return;
    }
    std::optional<std::string_view> state;
    switch (type) {
        case RangedWeaponType::Bow:
            state = AIM_BOW;
            break;
        case RangedWeaponType::Pistol:
            state = AIM_PISTOL;
            break;
        case RangedWeaponType::SubMachineGun:
        case RangedWeaponType::Assault:
        case RangedWeaponType::MachineGun:
        case RangedWeaponType::SniperRifle:
        case RangedWeaponType::Crossbow:
            state = AIM_RIFLE;
            break;
        case RangedWeaponType::Shotgun:
            state = AIM_SHOTGUN;
            break;
        default:
            // The state stays empty after this error, so SelectAimState does nothing, though the
            // upper body weight has already been toggled.
            platform::Debug::LogError(platform::Format(
                "[ERROR] No case defined for RangedWeaponType {0}", KQZ_Extensions::NameOf(type)));
            break;
    }
    SelectAimState(state);
}

void HumanAnimatorHelper::ToggleUpperBodyForThrowableWeapons(bool toggle,
                                                             ThrowableWeaponType type) {
    ToggleUpperBodyWeight(toggle);
    if (!toggle) {
        m_currentAimStateName.reset();
        return;
    }
    std::optional<std::string_view> state;
    // Grenades and specials share one aim state; other types are logged and start none.
    if (type == ThrowableWeaponType::Grenade || type == ThrowableWeaponType::Special) {
        state = AIM_THROWABLE;
    } else {
        platform::Debug::LogError(platform::Format(
            "[ERROR] No case defined for ThrowableWeaponType {0}", KQZ_Extensions::NameOf(type)));
    }
    SelectAimState(state);
}

void HumanAnimatorHelper::ToggleUpperBody(bool toggle) {
    // Changes the weight alone and leaves the remembered aim state as it is.
    ToggleUpperBodyWeight(toggle);
}

void HumanAnimatorHelper::Reload(std::string_view reloadStateName) {
    if (platform::Animator* animator = GetAnimator())
        animator->CrossFadeInFixedTime(reloadStateName, CROSS_FADE_LENGTH, UPPER_BODY_LAYER_INT);
}

void HumanAnimatorHelper::PostShootAnimation(std::string_view shootStateName) {
    if (platform::Animator* animator = GetAnimator())
        animator->CrossFadeInFixedTime(shootStateName, CROSS_FADE_LENGTH, UPPER_BODY_LAYER_INT);
}

void HumanAnimatorHelper::PlayThrowWeaponAnim(std::string_view throwName) {
    if (platform::Animator* animator = GetAnimator())
        animator->CrossFadeInFixedTime(throwName, CROSS_FADE_LENGTH, UPPER_BODY_LAYER_INT);
}

void HumanAnimatorHelper::PlaySneakAttackAnim(std::string_view sneakAttackName) {
    // Plays on the equipment's base layer, unlike the reload, shoot and throw animations, which
    // use the upper body layer.
    if (platform::Animator* animator = GetAnimator())
        animator->CrossFadeInFixedTime(sneakAttackName, CROSS_FADE_LENGTH, m_equipBaseLayer);
}

void HumanAnimatorHelper::Recoil(std::string_view recoilName) {
    // Starts at time 0 without a cross-fade, so each shot in quick succession begins its recoil
    // afresh.
    if (platform::Animator* animator = GetAnimator())
        animator->Play(recoilName, UPPER_BODY_LAYER_INT, 0.0f);
}

void HumanAnimatorHelper::SetReloadSpeedMultiplier(float multiplier) {
    if (platform::Animator* animator = GetAnimator())
        animator->SetFloat(H().reloadSpeed, multiplier);
}

void HumanAnimatorHelper::DampEquipmentLayer(float duration, float amplitude) {
    // The base layer is never damped, and a duration of zero or less is ignored.
    if (duration <= 0.0f || m_equipLayer == static_cast<int>(PlayerAnimationLayers::Base))
        return;
    if (!m_dampEquipmentTimer.HasFinished())
        m_dampEquipmentTimer.Finish();
    // A new pulse replaces the one in progress, amplitude included; the two do not add up.
    m_dampAmount = amplitude;
    m_dampEquipmentTimer.SetTime(duration);
}

void HumanAnimatorHelper::ToggleLeftHandGrip(LeftHandGripPositions grip, bool option) {
    platform::Animator* animator = GetAnimator();
    if (animator == nullptr || LEFT_HAND_LAYER_INDEX >= animator->layerCount())
        return;
    if (grip == LeftHandGripPositions::FULL_GRIP) {
        animator->SetLayerWeight(LEFT_HAND_LAYER_INDEX, option ? 1.0f : 0.0f);
        animator->Play(H().fullGrip, LEFT_HAND_LAYER_INDEX);
    } else {
        // Any grip other than the full one hides the layer, whatever the option says.
        animator->SetLayerWeight(LEFT_HAND_LAYER_INDEX, 0.0f);
    }
}

void HumanAnimatorHelper::ToIdleOrLocomotion(float duration, int layer) {
    platform::Animator* animator = GetAnimator();
    if (animator == nullptr || animator->runtimeAnimatorController() == nullptr)
        return;
    // The parameter is looked up before its value is read, so a controller without "Moving" falls
    // back to idle.
    const bool moving = animator->runtimeAnimatorController()->FindParameter(H().moving) >= 0 &&
                        animator->GetBool(H().moving);
    const int state = moving ? H().locomotion : H().idle;
    if (animator->HasState(layer, state))
        animator->CrossFadeInFixedTime(state, duration, layer);
}

// Fades a layer from the opposite of its target, so target must be 0 or 1. At progress 0.25 a
// target of 1 gives weight 0.25 and a target of 0 gives 0.75. A negative layer stands for none and
// is skipped.
void HumanAnimatorHelper::Transition(int layer, const Timer& timer, float target) {
    platform::Animator* animator = GetAnimator();
    if (animator == nullptr || layer < 0 || layer >= animator->layerCount())
        return;
    const float weight = timer.HasFinished()
                             ? target
                             : (1.0f - target) + (target - (1.0f - target)) *
                                                     platform::Mathf::Clamp01(timer.GetProgress());
    animator->SetLayerWeight(layer, weight);
}

void HumanAnimatorHelper::Update() {
    AnimatorHelper::Update();
    const float dt = platform::Time::deltaTime();

    // Damping and the equip fade write the weight of the same layer, so only one runs in a frame.
    // The equip timer stands still until the pulse is over.
    if (!m_dampEquipmentTimer.HasFinished()) {
        const bool finished = m_dampEquipmentTimer.Update(dt);
        platform::Animator* animator = GetAnimator();
        if (animator != nullptr && m_equipLayer >= 0 && m_equipLayer < animator->layerCount()) {
            // The rifle layer takes a weaker pulse: an amplitude of 0.4 becomes 0.26.
            const float amount = m_equipLayer == RIFLE_LAYER ? m_dampAmount * 0.65f : m_dampAmount;
            const float weight =
                finished
                    ? 1.0f
                    : 1.0f - CurveUtils::Pulse(m_dampEquipmentTimer.GetProgress(), 0.3f) * amount;
            animator->SetLayerWeight(m_equipLayer, weight);
        }
    } else if (!m_equipLayerTimer.HasFinished()) {
        // Advanced before the weight is written, so the frame in which the timer finishes sets the
        // exact target. The branch is not entered after that.
        m_equipLayerTimer.Update(dt);
        Transition(m_equipLayer, m_equipLayerTimer, 1.0f);
    }
    // Not tied to the branches above, so the old layer keeps fading out during a damping pulse.
    if (!m_unequipLayerTimer.HasFinished()) {
        m_unequipLayerTimer.Update(dt);
        Transition(m_unequipLayer, m_unequipLayerTimer, 0.0f);
    }
    if (!m_upperBodyTransitionTimer.HasFinished()) {
        m_upperBodyTransitionTimer.Update(dt);
        // Both upper body layers follow the same timer and target, which keeps their weights equal
        // where the animator has both.
        Transition(UPPER_BODY_LAYER_INT, m_upperBodyTransitionTimer, m_upperBodyTargetWeight);
        Transition(UPPER_BODY_ALL_BONES_LAYER_INT, m_upperBodyTransitionTimer,
                   m_upperBodyTargetWeight);
    }
}

}  // namespace game
