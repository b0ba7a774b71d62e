/*
 * Drives a fade of an arm solver's position and rotation weights, so the left hand moves onto or
 * off a weapon's grip. Initialize hands in the solver and animator helper, SetWeapon stores the
 * grip to follow, and Toggle sets the wanted state and target weight. An instant Toggle writes the
 * weights itself; a gradual one starts a delay timer and leaves the rest to LateUpdate, which
 * steps the weights each frame. m_finishedIKTransition is the handover between the two: while it
 * is true, LateUpdate does nothing. Enabling needs SetWeapon first, since it requires a grip.
 */
#include "player/ToggleGrabWeaponIK.h"

#include <algorithm>
#include <cmath>

#include "combat/RangedWeapon.h"
#include "platform/animation/Animator.h"
#include "platform/animation/IKSolvers.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipableItem.h"
#include "player/HumanAnimatorHelper.h"

namespace game {

REGISTER_COMPONENT(ToggleGrabWeaponIK);

namespace {

// The solver weights never exceed what the upper-body layers let through.
constexpr int kCapLayerA = 5;
constexpr int kCapLayerB = 1;
// A weight nearer to its target than this counts as arrived: 0.9995 snaps to 1, while 0.998 takes
// another step.
constexpr float kGrabLandingDistance = 0.001f;

}  // namespace

void ToggleGrabWeaponIK::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    reader.Optional("m_speed", m_speed);
    reader.Optional("m_delayToGrabWeapon", m_delayToGrabWeapon);
}

void ToggleGrabWeaponIK::Initialize(platform::ArmIK* armIk, HumanAnimatorHelper* animatorHelper) {
    m_armIk = armIk;
    m_animatorHelper = animatorHelper;
    m_currentState = false;
    // A repeated call keeps the anchor it already has, so no second child object piles up under
    // this one.
    if (!m_auxAnchorForUnequipingState) {
        platform::GameObject* anchor = platform::GameObject::Create("Follow IK");
        anchor->transform()->SetParent(transform(), false);
        m_auxAnchorForUnequipingState = anchor->transform();
    }
    if (armIk != nullptr)
        armIk->SetEnabled(false);
    SetEnabled(false);
    m_initialized = true;
}

// Retargets the solver at once, even in the middle of a fade, but leaves weights and state alone.
// A null weapon clears both the grip and the target, after which Toggle(true, ...) is refused
// until a weapon with a grip is set.
void ToggleGrabWeaponIK::SetWeapon(EquipableItem* weapon) {
    platform::Transform* grip = nullptr;
    if (weapon != nullptr)
        weapon->GetEquipableData().GetLeftHandGrabPoint(grip);
    m_anchorToFollowIK = grip;
    if (platform::ArmIK* arm = m_armIk.Get())
        arm->SetTarget(grip);
    m_rangedWeapon = weapon;
}

platform::ArmIK* ToggleGrabWeaponIK::ArmIk() const {
    return m_armIk.Get();
}

EquipableItem* ToggleGrabWeaponIK::Weapon() const {
    return m_rangedWeapon.Get();
}

void ToggleGrabWeaponIK::Toggle(bool enable, bool instant) {
    // The lock blocks switching off as well as on, and instant calls too. Code in this class that
    // must toggle regardless has to lift the flag first, as LateUpdate does.
    if (m_lock.IsLocked()) {
        platform::Debug::LogWarning(platform::Format("{0} {1} is locked. Can Toggle: {2}",
                                                     "ToggleGrabWeaponIK", gameObject()->name(),
                                                     enable ? "True" : "False"));
        return;
    }
    platform::Transform* follow = m_anchorToFollowIK.Get();
    if (enable && follow == nullptr) {
        platform::Debug::LogError(
            "You must call SetWeapon before calling Toggle in ToggleGrabWeaponIK in " +
            gameObject()->name() + ".");
        return;
    }
    m_currentState = enable;
    m_targetWeight = enable ? 1.0f : 0.0f;
    platform::ArmIK* arm = m_armIk.Get();
    if (instant) {
        if (arm != nullptr) {
            arm->SetEnabled(enable);
            arm->SetPositionWeight(m_targetWeight);
            arm->SetRotationWeight(m_targetWeight);
            arm->SetTarget(enable ? follow : nullptr);
        }
        // The weights are already final, so LateUpdate has nothing to ease.
        m_finishedIKTransition = true;
        SetEnabled(false);
    } else {
        if (arm != nullptr) {
            platform::Transform* aux = m_auxAnchorForUnequipingState.Get();
            // Released mid-hold, the hand eases out from where it held the
            // grip rather than following a weapon being put away.
            if (!enable && follow != nullptr && arm->Target() == follow && aux != nullptr) {
                // The anchor takes the grip's pose once, then moves with this object as its child,
                // so the hand eases out relative to the survivor.
                aux->SetPositionAndRotation(follow->position(), follow->rotation());
                arm->SetTarget(aux);
            } else {
                arm->SetTarget(follow);
            }
        }
        // A release waits for the same delay as a grab, and the weights stay as they are
        // meanwhile. With the default 0.5 s delay and speed 5, a full fade ends about 0.7 s after
        // the call.
        m_delayTimer.SetTime(m_delayToGrabWeapon);
        SetEnabled(true);
        if (arm != nullptr)
            arm->SetEnabled(true);
        m_finishedIKTransition = false;
    }
    // The animator hears of the new grip state right away on both paths, not when the fade ends. A
    // weapon that is not a RangedWeapon gets the under grip.
    if (EquipableItem* weapon = m_rangedWeapon.Get()) {
        if (HumanAnimatorHelper* helper = m_animatorHelper.Get()) {
            const auto* ranged = dynamic_cast<const RangedWeapon*>(weapon);
            helper->ToggleLeftHandGrip(
                ranged != nullptr ? ranged->GripPosition() : LeftHandGripPositions::UNDER_GRIP,
                m_currentState);
        }
    }
}

void ToggleGrabWeaponIK::ToggleAim(bool option) {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(m_rangedWeapon.Get()))
        ranged->ToggleAim(option);
}

float ToggleGrabWeaponIK::GetProgress() const {
    const platform::ArmIK* arm = m_armIk.Get();
    const float weight = arm != nullptr ? arm->PositionWeight() : 0.0f;
    // Avoids dividing by a target of 0. Fading in, the result climbs towards 1; fading out, it is
    // the remaining weight and falls towards 0.
    return m_targetWeight != 0.0f ? weight / m_targetWeight : weight;
}

void ToggleGrabWeaponIK::LateUpdate() {
    if (!m_initialized || m_finishedIKTransition)
        return;
    platform::ArmIK* arm = m_armIk.Get();
    if (arm == nullptr)
        return;
    const float dt = platform::Time::deltaTime();
    if (!m_delayTimer.Update(dt))
        return;
    if (arm->Target() == nullptr) {
        // The grip went away during the delay: nothing to ease toward.
        const bool wasLocked = m_lock.IsLocked();
        // Toggle refuses to run while locked, so the flag is lifted for this one call and then put
        // back as it was.
        m_lock.SetLockedFlag(false);
        Toggle(false, true);
        m_lock.SetLockedFlag(wasLocked);
        return;
    }
    // The step starts from the solver's current weight, which the cap below may have cut last
    // frame. With a cap of 0.5 and a step of 0.1, the weight reaches 0.6, is cut back to 0.5, and
    // the fade-in stays unfinished.
    float weight =
        platform::Mathf::MoveTowards(arm->PositionWeight(), m_targetWeight, dt * m_speed);
    arm->SetPositionWeight(weight);
    arm->SetRotationWeight(weight);
    if (std::fabs(weight - m_targetWeight) < kGrabLandingDistance) {
        arm->SetPositionWeight(m_targetWeight);
        arm->SetRotationWeight(m_targetWeight);
        m_finishedIKTransition = true;
        // After a grab the solver stays on to hold the hand; after a release it is switched off.
        arm->SetEnabled(m_currentState);
    }
    // The stronger of the two layers sets the limit, so weights of 0.2 and 0.7 give a cap of 0.7.
    // Without a helper or animator the cap stays 1 and cuts nothing.
    float cap = 1.0f;
    if (HumanAnimatorHelper* helper = m_animatorHelper.Get()) {
        if (const platform::Animator* animator = helper->GetAnimator())
            cap = std::max(animator->GetLayerWeight(kCapLayerA),
                           animator->GetLayerWeight(kCapLayerB));
    }
    arm->SetPositionWeight(std::max(0.0f, std::min(arm->PositionWeight(), cap)));
    arm->SetRotationWeight(std::max(0.0f, std::min(arm->RotationWeight(), cap)));
}

// Locking does not touch the solver. A fade already under way carries on, because LateUpdate steps
// it without asking the lock.
void ToggleGrabWeaponIK::Lock(const void* locker, const std::string& lockerName) {
    m_lock.Lock("ToggleGrabWeaponIK", gameObject()->name(), locker, lockerName);
}

void ToggleGrabWeaponIK::Unlock(const void* locker, const std::string& lockerName) {
    m_lock.Unlock("ToggleGrabWeaponIK", gameObject()->name(), locker, lockerName);
}

}  // namespace game
