/*
 * Runs one melee swing. Play caches the damage doer, starts the animation and the timer and
 * prepares the trail; Update advances the timer and, inside the damage window, calls DetectHits.
 * That filters the targets by distance and arc, tests the line to each, and passes the reached
 * ones to ApplyDamage and then to AfterHitEffects. These steps share members such as the damage
 * origin, the closest point and the doer, so they rely on being called in this order. The hit
 * registry keeps a target from being struck again in a later frame, until Recycle empties it.
 */
#include "actors/actions/MeleeAttackAction.h"

#include <algorithm>

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimatorHelper.h"
#include "camera_hud/CameraShakeController.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/FXHitColliderMaterial.h"
#include "combat/FXHitLibrary.h"
#include "combat/MeleeAttackAnimationSO.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeWeapon.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/math/EnumMaskUtils.h"
#include "core/pools/Prefabs.h"
#include "platform/animation/Animator.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(MeleeAttackAction);

const int MeleeAttackAction::MELEE_ATTACK_SPEED_HASH =
    platform::Animator::StringToHash("MeleeAttackSpeed");

void MeleeAttackActionParameter::Recycle(bool /*recycleAll*/) {
    Weapon.Reset();
    MeleeAttack = nullptr;
    IsChargedAttack = false;
    ChargedAttackTime = 0.0f;
    AttackAnimationTimeOffset = 0.0f;
}

// A missing weapon or attack gives an empty name, because the check builds its error text from the
// very records that lack them.
std::string MeleeAttackActionParameter::ToString() const {
    const game::MeleeWeapon* weapon = Weapon.Get();
    return platform::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}", "Weapon",
                            weapon != nullptr ? weapon->name() : std::string(), "MeleeAttack",
                            MeleeAttack != nullptr ? MeleeAttack->name() : std::string(),
                            "IsChargedAttack", IsChargedAttack, "ChargedAttackTime",
                            ChargedAttackTime, "AttackAnimationTimeOffset",
                            AttackAnimationTimeOffset);
}

MeleeAttackAction::MeleeAttackAction() {
    m_hitRegistry.reserve(8);
    m_blockedRegistry.reserve(8);
}

game::ErrorRegistry& MeleeAttackAction::GetDependenciesAndCheckErrors(
    const MeleeAttackActionParameter& parameter) {
    game::ErrorRegistry& registry =
        GenericActionController::GetDependenciesAndCheckErrors(parameter);
    // Without these the swing has nothing to play: refused, not a crash.
    if (!registry.HasErrors()) {
        if (!parameter.Weapon)
            registry.AddError(NO_WEAPON_ERROR, true);
        // The animation asset is checked too, since Play, Update and Stop dereference it without a
        // test. Both errors can be added for one record.
        if (parameter.MeleeAttack == nullptr || parameter.MeleeAttack->m_animationSO == nullptr)
            registry.AddError(NO_ATTACK_ERROR, true);
    }
    if (registry.HasErrors())
        SetupCanBePlayedErrorContext(parameter, registry);
    return registry;
}

void MeleeAttackAction::Play(ActionControllerPlayer* player,
                             const MeleeAttackActionParameter& parameter) {
    GenericActionController::Play(player, parameter);
    MeleeWeapon& weapon = *parameter.Weapon;
    const MeleeAttackSO& attack = *parameter.MeleeAttack;
    const MeleeAttackAnimationSO& animation = *attack.m_animationSO;
    const float speed = weapon.GetAttackSpeedMultiplier();

    m_isPlayerAttack = player != nullptr && player->gameObject()->CompareTag("Player");
    const int layer = static_cast<int>(weapon.GetEquipableData().m_playerBaseAnimationLayer);
    IDamageDoer* doer = nullptr;
    weapon.GetDamageDoer(doer);
    m_damageDoer = doer;
    m_hasHitSomeEnemy = false;
    m_hasAlreadyUsedFullHitForceInThisAttack = false;

    if (auto* helper = parameter.Executer->GetComponent<AnimatorHelper>()) {
        if (platform::Animator* animator = helper->GetAnimator()) {
            // The weapon's and the animation's factors multiply: 1.5 and 2 play the swing at 3.
            animator->SetFloat(MELEE_ATTACK_SPEED_HASH, speed * animation.m_speedMultiplayer);
            animator->CrossFadeInFixedTime(animation.m_animatorStateName, CROSS_FADE_TIME, layer,
                                           parameter.AttackAnimationTimeOffset);
        }
    }

    // The damage window and the trail keep their times from the action's
    // start; only the end comes earlier by the offset.
    m_timer.SetTime(animation.GetAttackDurationSecs(speed) - parameter.AttackAnimationTimeOffset);
    // With a duration of 1.2 s and an offset of 0.2 s the action lasts 1 s, yet a trail due at 0.3
    // s still starts 0.3 s after the play.
    m_timer.RegisterTimeEvent(TimerEvents::Timer1, animation.GetTrailStartTime(speed));

    // The trail object belongs to the weapon: it is reused while the same weapon swings and
    // replaced when the weapon changes. The weapon is remembered even if no trail could be made,
    // so the prefab is not looked up again on the next swing.
    if (m_lastUsedWeapon.Get() != &weapon) {
        m_lastUsedWeapon = &weapon;
        if (platform::ParticleSystem* trail = m_trailparticle.Get())
            platform::Object::Destroy(trail->gameObject());
        m_trailparticle.Reset();
        if (doer != nullptr && animation.m_useTrail && !attack.m_trailParticleSystem.empty()) {
            platform::GameObject* prefab = Prefabs::Get(attack.m_trailParticleSystem);
            platform::GameObject* doerObject = doer->GetGameObject();
            if (prefab != nullptr && doerObject != nullptr) {
                if (platform::GameObject* trail =
                        Prefabs::Instantiate(prefab, doerObject->transform())) {
                    trail->transform()->SetLocalPositionAndRotation(attack.m_trailLocalPosition,
                                                                    attack.m_trailLocalRotation);
                    m_trailparticle = trail->GetComponent<platform::ParticleSystem>();
                }
            }
        }
    }

    attack.m_attackVoice.PlaySound(weapon.GetDamageOrigin(), DamageGroups::None,
                                   HearingIntensities::None);
    m_hasHittedSomeEnemyOnThisAttack = false;
    m_hasMadeSpecialShake = false;
    m_isChargedAttack = parameter.IsChargedAttack;
    // This is the helper on the doer's object, which need not be the executer's used above. The
    // hit stop and the speed reset in Stop go through it.
    if (doer != nullptr && doer->GetGameObject() != nullptr)
        m_animatorHelper = doer->GetGameObject()->GetComponent<AnimatorHelper>();
    else
        m_animatorHelper.Reset();
}

void MeleeAttackAction::Update() {
    const MeleeAttackActionParameter* parameter = Parameter();
    MeleeWeapon* weapon = parameter != nullptr ? parameter->Weapon.Get() : nullptr;
    // A missing record also yields a null weapon, so the first test guards the use of the record
    // in the second.
    if (weapon == nullptr || !parameter->Executer) {
        Stop(true);  // the weapon or the attacker was destroyed mid-swing
        return;
    }
    const MeleeAttackAnimationSO& animation = *parameter->MeleeAttack->m_animationSO;
    const float speed = weapon->GetAttackSpeedMultiplier();

    m_timer.Update(platform::Time::deltaTime());
    IDamageDoer* doer = m_damageDoer.Get();
    // Refreshed on each frame before DetectHits, which measures distance, angle and line from it.
    // The weapon's own origin stands in when the doer is gone.
    m_damageOrigin = doer != nullptr ? doer->GetDamageOrigin() : weapon->GetDamageOrigin();

    // DetectHits uses the manager instance without a null test, so its presence is settled here.
    if (m_timer.Between(animation.GetDamageStartSecs(speed), animation.GetDamageEndSecs(speed)) &&
        DamageManager::IsAvailable()) {
        if (!DetectHits(*parameter))
            return;
    }

    if (m_timer.TimeEventReached(TimerEvents::Timer1)) {
        weapon->SwingCue().PlaySound(m_damageOrigin, DamageGroups::None, HearingIntensities::None);
        if (platform::ParticleSystem* trail = m_trailparticle.Get();
            trail != nullptr && animation.m_useTrail) {
            trail->gameObject()->SetActive(true);
            trail->Play();
        }
    }

    // Tested last, so the frame that ends the action can still deal damage and start the trail,
    // and a hit stop added by a hit in this same frame is already in the timer.
    if (m_timer.HasFinished())
        Stop(false);
}

// Returns false only when a target passes the distance and arc tests but there is no doer to
// credit; the caller then leaves its update at once. An empty target list returns true.
bool MeleeAttackAction::DetectHits(const MeleeAttackActionParameter& parameter) {
    MeleeWeapon& weapon = *parameter.Weapon;
    const MeleeAttackSO& attack = *parameter.MeleeAttack;
    const MeleeAttackAnimationSO& animation = *attack.m_animationSO;
    platform::GameObject* executer = parameter.Executer.Get();
    IDamageDoer* doer = m_damageDoer.Get();
    DamageManager* manager = DamageManager::Instance();

    m_attackDir = executer->transform()->forward();
    const std::vector<DamageTarget*>* targets = nullptr;
    DamageTarget* nearest = nullptr;
    manager->GetDamageTargetsInArea(
        m_damageOrigin, attack.m_maxAttackDistance, weapon.GetDamageGroup(), targets, nearest,
        doer != nullptr ? doer->GetGameObject() : nullptr, m_isPlayerAttack, false);
    // One id is asked for per call, so targets struck in the same frame share it, while a later
    // frame of the same swing asks for another.
    int attackId = -1;
    if (doer != nullptr) {
        attackId = DamageManager::NewAttackId(doer->GetEntityId());
    } else {
        platform::Debug::LogError(
            "[ERROR] Something really wrong happened. Melee attacks are instant so the "
            "DamageDoer should exist: Weapon: " +
            weapon.name() + " Attack: " + attack.name());
    }

    // The targets are the manager's reusable list: nothing below queries it again.
    for (DamageTarget* target : *targets) {
        // The flag is reset only in Play, so an attack limited to one enemy stays limited over all
        // frames of the swing. Which target is struck first depends on the order of the manager's
        // list.
        if (m_hasHittedSomeEnemyOnThisAttack && !attack.m_canHitMultipleEnemies)
            break;
        // Only struck targets are skipped. One whose line was blocked is tested again in the next
        // frame and can still be hit once the way is clear.
        if (target->gameObject() == executer || TargetAlreadyHit(target))
            continue;
        const platform::Collider* collider = target->Collider();
        if (collider == nullptr)
            continue;

        // Reach is measured to the collider's nearest point, so a large target counts by its
        // surface, not its centre. The point is kept in a member because ApplyDamage emits the hit
        // particles there.
        m_closestPointToAttack = collider->ClosestPoint(m_damageOrigin);
        const float distance = platform::Vector3::Distance(m_closestPointToAttack, m_damageOrigin);
        if (!(distance < attack.m_maxAttackDistance))
            continue;
        platform::Vector3 flat = m_closestPointToAttack - m_damageOrigin;
        // The arc is judged on the horizontal plane, so a target higher or lower than the origin
        // is not ruled out by its height.
        flat.y = 0.0f;
        const float angle = platform::Vector3::Angle(flat, m_attackDir);
        const float halfArc = attack.m_damageArc * 0.5f;
        // The curve widens or narrows the allowed angle with distance. With an arc of 90 the half
        // is 45; with a near angle of 90, a blend of 0 allows 45, 0.5 allows 45 + 45 * 0.5 = 67.5,
        // and 1 allows 90. The clamp keeps the limit between those two angles.
        const float blend = platform::Mathf::Clamp01(attack.m_angleDistanceModifier.Evaluate(
            distance / attack.m_distanceForAngleModification));
        if (!(angle <= halfArc + (attack.m_nearAngle - halfArc) * blend))
            continue;

        if (doer == nullptr)
            return false;

        const MeleeLineCastResult line =
            manager->DoMeleeLineCast(doer->GetGameObject()->transform(), m_damageOrigin, *target,
                                     attack.m_maxAttackDistance);

        platform::Vector3 offset = target->GetDamageCenter() - m_damageOrigin;
        offset.y = 0.0f;
        platform::Vector3 direction = offset;
        // Only a reached target gets a slanted direction. A blocked line keeps the flat offset
        // with its full length, as does a Center attack.
        if (line.reached) {
            const platform::Vector3 n = offset.normalized();
            // For a target straight ahead, n = (0, 0, 1), Left adds (1, 0, 0) and Right adds (-1,
            // 0, 0) to n times the modifier, so the hit is carried across in the direction of the
            // swing. The sum is not normalized.
            switch (animation.m_attackDir) {
                case AttackDirections::Left:
                    direction = n * PARTICLE_HIT_DIRECTION_MODIFIER +
                                platform::Quaternion::AngleAxis(90.0f, platform::Vector3::up()) * n;
                    break;
                case AttackDirections::Right:
                    direction =
                        n * PARTICLE_HIT_DIRECTION_MODIFIER +
                        platform::Quaternion::AngleAxis(-90.0f, platform::Vector3::up()) * n;
                    break;
                case AttackDirections::Center:
                    break;
                default: {
                    std::string_view directionName = "None";
                    for (const auto& [candidate, value] : EnumNames(AttackDirections{})) {
                        if (value == animation.m_attackDir)
                            directionName = candidate;
                    }
                    platform::Debug::LogError(platform::Format(
                        "[ERROR[ Unrecognized attack direction {0}", directionName));
                } break;
            }
        }

        bool fullyCharged = false;
        bool effectsDue = true;
        if (line.reached) {
            // The target is noted before its damage is worked out, so it counts as struck even if
            // armor takes the damage away.
            m_hasHitSomeEnemy = true;
            m_hasHittedSomeEnemyOnThisAttack = true;
            RegisterTarget(target);
            fullyCharged = ApplyDamage(parameter, *target, attackId, line.hitPoint, direction);
        } else {
            // A blocked target matters only after some target has been struck in this swing. It is
            // then noted and brings the after-hit effects once; in later frames it is found in the
            // registry and brings none.
            const bool handled =
                std::any_of(m_blockedRegistry.begin(), m_blockedRegistry.end(),
                            [target](const platform::Ref<DamageTarget>& r) { return r == target; });
            effectsDue = !handled;
            if (!handled && m_hasHittedSomeEnemyOnThisAttack)
                m_blockedRegistry.emplace_back(target);
        }
        if (m_hasHittedSomeEnemyOnThisAttack && effectsDue)
            AfterHitEffects(parameter, fullyCharged);

        // Whatever stopped the line shows an impact of its own, if it carries a material. This
        // does not depend on the registries or on an earlier hit.
        if (!line.reached && line.hitObject != nullptr) {
            if (auto* material = line.hitObject->GetComponent<FXHitColliderMaterial>()) {
                if (FXHitLibrary* library = FXHitLibrary::Instance()) {
                    library->PlayFX(line.hitObject, weapon.HitType(), attack.m_fxHitIntensity,
                                    weapon.FxHitMaterial(), material->FXMaterial(), line.hitPoint,
                                    direction, doer->GetMyDamageGroup());
                }
            }
        }
    }
    return true;
}

// Deals one target's damage; the doer must exist, which the caller has tested. The raw amount is
// raised for a perfect hit, then reduced by armor, then scaled for further targets. The result
// tells AfterHitEffects whether the charge was full.
bool MeleeAttackAction::ApplyDamage(const MeleeAttackActionParameter& parameter,
                                    DamageTarget& target, int attackId,
                                    const platform::Vector3& hitPoint,
                                    const platform::Vector3& direction) {
    MeleeWeapon& weapon = *parameter.Weapon;
    const MeleeAttackSO& attack = *parameter.MeleeAttack;
    IDamageDoer& doer = *m_damageDoer.Get();
    const game::DamageTypes damageType = weapon.DamageType();

    float raw = 0.0f;
    float stopping = 0.0f;
    bool perfect = false;
    bool fullyCharged = false;
    if (m_isChargedAttack) {
        const MeleeWeapon::ChargedDamage charged =
            weapon.CalculateDamageQuantityForChargedAttack(parameter.ChargedAttackTime, target);
        raw = charged.damage;
        perfect = charged.perfectHit;
        stopping = charged.stoppingPower;
        fullyCharged = charged.normalizedCharge >= 1.0f;
    } else {
        const MeleeWeapon::ComboDamage combo = weapon.CalculatePartialDamageForCombo(attack);
        raw = combo.damage;
        stopping = combo.stoppingPower;
    }

    if (!weapon.HitParticles().empty()) {
        ParticleSystemManager* particles = ParticleSystemManager::Instance();
        platform::GameObject* prefab = Prefabs::Get(weapon.HitParticles());
        if (particles != nullptr && prefab != nullptr)
            particles->Emit(prefab, m_closestPointToAttack, true);
    }

    // A perfect hit never deals less than the plain combo: 30 charged against 45 combo gives 45,
    // while 60 stays 60. This comes before the armor step so that the reduction starts from the
    // raised amount.
    if (perfect)
        raw = std::max(raw, weapon.CalculatePartialDamageForCombo(attack).damage);
    const float reduced = target.GetDamageQuantityReducedByArmor(
        raw, damageType, weapon.GetArmorPiercingNormalizedValue());

    HitForceTypes hitForce = attack.m_hitForce;
    if (EnumMaskUtils::HasMoreThanOneHitForceTypeEnabled(hitForce)) {
        // Of several allowed forces one is chosen by the target's heat: 1 or more takes the
        // highest, 0.9 the lowest.
        hitForce = target.CurrentDamageHeat() >= 1.0f
                       ? EnumMaskUtils::GetHighestHitForceType(hitForce)
                       : EnumMaskUtils::GetLowestHitForceType(hitForce);
    }
    float multiplier = 1.0f;
    // From the second target of the swing on, the force chosen above is replaced and both amounts
    // shrink: with a factor of 0.5, raw 40 and reduced 30 become 20 and 15.
    if (m_hasAlreadyUsedFullHitForceInThisAttack) {
        hitForce = HitForceTypes::LightAdditive;
        multiplier = attack.m_damageMultiplierWhenHittingMultipleEnemies;
    }

    const Damage damage(attackId, doer.GetEntityId(), doer.GetDamageDoerType(), weapon, &target,
                        hitPoint, direction, reduced * multiplier, raw * multiplier,
                        attack.m_animationSO->m_attackDir, hitForce, attack.m_fxHitIntensity,
                        damageType, attack.m_deathHitPresetTypes, perfect, stopping,
                        platform::Random::value());
    target.AccumulateDamage(damage);
    // Set after the damage is built, so the first target takes the full force.
    m_hasAlreadyUsedFullHitForceInThisAttack = true;
    return fullyCharged;
}

// Runs per target, not per swing: three struck targets degrade the weapon three times and add
// three hit stops to the timer. Only the close-up is held to one per swing, by its flag.
void MeleeAttackAction::AfterHitEffects(const MeleeAttackActionParameter& parameter,
                                        bool fullyCharged) {
    MeleeWeapon& weapon = *parameter.Weapon;
    const MeleeAttackSO& attack = *parameter.MeleeAttack;
    const MeleeAttackAnimationSO& animation = *attack.m_animationSO;
    platform::GameObject* executer = parameter.Executer.Get();
    IDamageDoer& doer = *m_damageDoer.Get();

    m_hasHitSomething = true;
    weapon.DegradeItemPerHit(true, 0.0f);
    if (fullyCharged && !m_hasMadeSpecialShake && animation.m_useCameraEffect) {
        if (CameraShakeController* shake = CameraShakeController::Instance())
            shake->DoCloseUp();
        m_hasMadeSpecialShake = true;
    }
    if (AnimatorHelper* helper = m_animatorHelper.Get()) {
        helper->DoHitStop(animation.m_hitStopTime, animation.m_hitStopTimeDelay);
        // The timer receives the same hit-stop time as the animator, so the action does not end
        // ahead of the paused animation.
        m_timer.IncrementTimerWithoutReset(animation.m_hitStopTime);
    } else {
        platform::Debug::LogError("[ERROR] There is no Animatorhelper in " + executer->name() +
                                  " No hitstop animation will be played");
    }
    const platform::Vector3 position = executer->transform()->position();
    // The impulse is kept to attacks of the local doer, so hits dealt by others do not shake this
    // camera.
    if (doer.GetDamageDoerType() == DamageDoerTypes::LocalDamageDoer) {
        if (CameraShakeController* shake = CameraShakeController::Instance())
            shake->DoImpulse(position, platform::Vector3::zero(), attack.m_shakeImpulseType,
                             attack.m_shakeForce);
    }
    if (attack.m_additionalHitSound.GetAudioCueSO() != nullptr)
        attack.m_additionalHitSound.PlaySound(position, doer.GetMyDamageGroup(),
                                              HearingIntensities::None);
}

void MeleeAttackAction::Stop(bool cancelled) {
    if (!IsRunning())
        return;
    const MeleeAttackActionParameter* parameter = Parameter();
    if (parameter != nullptr && parameter->MeleeAttack != nullptr) {
        // Writes the animation's own factor without the weapon's, so a swing played at 1.5 * 2 = 3
        // leaves 2 behind.
        if (AnimatorHelper* helper = m_animatorHelper.Get()) {
            if (platform::Animator* animator = helper->GetAnimator())
                animator->SetFloat(MELEE_ATTACK_SPEED_HASH,
                                   parameter->MeleeAttack->m_animationSO->m_speedMultiplayer);
        }
    }
    GenericActionController::Stop(cancelled);
}

// Emptying the registries lets the same targets be struck by the next swing. The trail and the
// last weapon are kept on purpose of reuse, as Play replaces them when the weapon changes.
void MeleeAttackAction::Recycle(bool recycleAll) {
    GenericActionController::Recycle(recycleAll);
    m_hitRegistry.clear();
    m_blockedRegistry.clear();
    m_hasHitSomething = false;
    m_attackDir = platform::Vector3::zero();
    m_closestPointToAttack = platform::Vector3::zero();
    m_damageOrigin = platform::Vector3::zero();
    m_timer.Reset();
    m_isChargedAttack = false;
}

bool MeleeAttackAction::TargetAlreadyHit(const DamageTarget* target) const {
    // A reference whose target was destroyed gives null and so matches no live target.
    return std::any_of(
        m_hitRegistry.begin(), m_hitRegistry.end(),
        [target](const platform::Ref<DamageTarget>& r) { return r.Get() == target; });
}

void MeleeAttackAction::RegisterTarget(DamageTarget* target) {
    m_hitRegistry.emplace_back(target);
}

}  // namespace game
