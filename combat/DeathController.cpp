#include "combat/DeathController.h"

#include <algorithm>
#include <cmath>

#include "actors/actions/AnimatorHelper.h"
#include "combat/LimbModule.h"
#include "combat/RagdollController.h"
#include "core/pools/PoolManager.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(DeathController);

namespace {

std::string VectorText(const platform::Vector3& v) {
    return platform::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z);
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

bool SameVector(const platform::Vector3& a, const platform::Vector3& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

}  // namespace

std::string DeathOptions::ToString() const {
    return platform::Format(
        "{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}, {14}: {15}, "
        "{16}: {17}",
        "DamageReceived", m_damageReceived, "ReceiverTotalLife", m_receiverTotalLife,
        "SourceDeathTypes", static_cast<int32_t>(m_sourceDeathTypes), "AttackPosition",
        VectorText(m_attackPosition), "DeathHitPresetType",
        static_cast<int32_t>(m_deathHitPresetType), "RandomDeathNumber", m_randomDeathNumber,
        "AmputableOptionTypes", static_cast<int32_t>(m_amputableOptionTypes), "DirectionOfAttack",
        VectorText(m_directionOfAttack), "IsExecution", m_isExecution);
}

bool DeathOptions::IsEqualTo(const DeathOptions& other) const {
    return Near(m_damageReceived, other.m_damageReceived) &&
           Near(m_receiverTotalLife, other.m_receiverTotalLife) &&
           Near(m_randomDeathNumber, other.m_randomDeathNumber) &&
           SameVector(m_attackPosition, other.m_attackPosition) &&
           SameVector(m_directionOfAttack, other.m_directionOfAttack) &&
           m_sourceDeathTypes == other.m_sourceDeathTypes &&
           m_deathHitPresetType == other.m_deathHitPresetType &&
           m_amputableOptionTypes == other.m_amputableOptionTypes &&
           m_isExecution == other.m_isExecution;
}

void DeathController::Awake() {
    platform::GameObject* owner = gameObject();
    m_animatorHelper = owner->GetComponent<AnimatorHelper>();
    m_ragdollController = owner->GetComponent<RagdollController>();
    m_collider = owner->GetComponent<platform::Collider>();
    m_rigidbody = owner->GetComponent<platform::Rigidbody>();
    if (m_rigidbody)
        m_isKinematicByDefault = m_rigidbody->isKinematic();
    if (m_collider)
        m_colliderEnabledByDefault = m_collider->enabled();
}

DeathType DeathController::ChooseDeathType(const DeathOptions& deathOptions) const {
    const float received = deathOptions.DamageReceived() / 100.0f;
    DeathType type = DeathType::Normal;
    int chosen = 0;
    for (size_t i = 0; i < m_allowedDeaths.size(); ++i) {
        if (m_allowedDeaths[i].lifeRange <= received) {
            type = m_allowedDeaths[i].deathType;
            chosen = static_cast<int>(i);
        }
    }
    if (m_forceExplode) {
        type = DeathType::Explode;
        for (size_t i = 0; i < m_allowedDeaths.size(); ++i) {
            if (m_allowedDeaths[i].deathType == DeathType::Explode) {
                chosen = static_cast<int>(i);
                break;
            }
        }
    }
    if (m_showLogs) {
        platform::Debug::Log(platform::Format(
            "Death Received: {0} {1}% Death {2} :: {3}", deathOptions.ToString(),
            static_cast<int>(std::nearbyint(received * 100.0f)),
            static_cast<int32_t>(deathOptions.SourceDeathTypes()), static_cast<int32_t>(type)));
    }
    if (deathOptions.RandomDeathNumber() < CHANCES_OF_EXTRA_DEATH_INTENSITY &&
        !m_allowedDeaths.empty()) {
        const size_t next = std::min(static_cast<size_t>(chosen) + 1, m_allowedDeaths.size() - 1);
        type = m_allowedDeaths[next].deathType;
    }
    if (!IsDeathTypeAvailable(type, deathOptions.SourceDeathTypes()) && !m_forceExplode) {
        platform::Debug::LogWarning(platform::Format("[WARNING] Unsupported death {0} {1}",
                                                     static_cast<int32_t>(type),
                                                     deathOptions.ToString()));
        DeathType fallback = m_defaultDeath;
        for (auto it = m_allowedDeaths.rbegin(); it != m_allowedDeaths.rend(); ++it) {
            if (IsDeathTypeAvailable(it->deathType, deathOptions.SourceDeathTypes())) {
                fallback = it->deathType;
                break;
            }
        }
        type = fallback;
    }
    return type;
}

void DeathController::Die(const DeathOptions& deathOptions) {
    const DeathType type = ChooseDeathType(deathOptions);
    // Seeded from the options, so every device plays the same death for the
    // same options; the game's own stream continues afterwards.
    const platform::Random::State saved = platform::Random::state();
    platform::Random::InitState(
        static_cast<int32_t>(std::nearbyint(deathOptions.RandomDeathNumber() * 100.0f)));
    DieWithSelectedType(deathOptions, deathOptions.IsExecution() ? DeathType::Execution : type);
    platform::Random::SetState(saved);
}

void DeathController::DieWithSelectedType(const DeathOptions& deathOptions,
                                          DeathType selectedDeathType) {
    if (m_death) {
        platform::Debug::Log(gameObject()->name() + "Already dead ");
        return;
    }
    m_death = true;
    m_lastDeathType = selectedDeathType;
    platform::Animator* animator = m_animatorHelper ? m_animatorHelper->GetAnimator() : nullptr;
    if (animator == nullptr) {
        platform::Debug::LogError("[ERROR] Can't find animator in " + gameObject()->name());
        return;
    }
    if (selectedDeathType != DeathType::Execution) {
        m_animatorHelper->ResetAnimatorLayers(0.1f);
        animator->SetTrigger(DIE_ANIMATOR_PARAMETER);
    }
    if (m_specificDeath) {
        animator->SetInteger(DEATH_INDEX_ANIMATOR_PARAMETER, FIXED_DEATH_ANIMATION_INDEX);
        return;
    }
    // The animated deaths fall first and go limp later; the others go limp
    // at once, or play as the animated death without a ragdoll.
    if (selectedDeathType == DeathType::Normal || selectedDeathType == DeathType::Execution) {
        PlayNormalDeath(deathOptions, animator);
        PlayRagdollDeath(deathOptions, selectedDeathType);
    } else if (!PlayRagdollDeath(deathOptions, selectedDeathType)) {
        PlayNormalDeath(deathOptions, animator);
    }
    AmputateLimbs(deathOptions, selectedDeathType);
}

void DeathController::AmputateLimbs(const DeathOptions& deathOptions, DeathType selectedDeathType) {
    const bool explode = selectedDeathType == DeathType::Explode;
    if (!explode && (selectedDeathType != DeathType::Ragdoll_Amputations ||
                     static_cast<int32_t>(deathOptions.GetAmputableOptionTypes()) == 0))
        return;
    const std::vector<AmputableLimb*> limbs =
        gameObject()->GetComponentsInChildren<AmputableLimb>();
    if (limbs.empty())
        return;
    std::vector<AmputableLimb*> cut;
    if (explode) {
        cut = limbs;
    } else {
        // The same random number cuts the same limb on every device.
        const auto start = static_cast<size_t>(
            std::nearbyint(std::clamp(deathOptions.RandomDeathNumber(), 0.0f, 1.0f) *
                           static_cast<float>(limbs.size())));
        cut.push_back(limbs[start % limbs.size()]);
    }
    PoolManager* pools = PoolManager::Instance();
    for (AmputableLimb* limb : cut) {
        const auto& prefabs = limb->LimbModulesPrefabs();
        if (!prefabs.empty()) {
            if (pools == nullptr) {
                platform::Debug::LogWarning("[WARNING] No pool manager for the limbs of " +
                                            gameObject()->name());
            } else {
                const int pick = platform::Random::Range(0, static_cast<int>(prefabs.size()));
                if (LimbModule* piece = pools->GetInstance<LimbModule>(prefabs[pick].Get())) {
                    piece->UseLimb(*limb);
                    m_usedLimbModules.emplace_back(piece);
                }
            }
        }
        if (platform::Transform* joint = limb->Joint()) {
            m_cutJoints.emplace_back(joint, joint->localScale());
            joint->SetLocalScale(platform::Vector3::zero());
        }
    }
}

void DeathController::RestoreLimbs() {
    for (const auto& piece : m_usedLimbModules) {
        if (LimbModule* limb = piece.Get())
            limb->Recycle(true);
    }
    m_usedLimbModules.clear();
    for (const auto& [joint, scale] : m_cutJoints) {
        if (platform::Transform* t = joint.Get())
            t->SetLocalScale(scale);
    }
    m_cutJoints.clear();
}

bool DeathController::PlayRagdollDeath(const DeathOptions& deathOptions,
                                       DeathType selectedDeathType) {
    RagdollController* ragdoll = m_ragdollController.Get();
    if (ragdoll == nullptr || m_ragDollLock)
        return false;
    switch (selectedDeathType) {
        case DeathType::Normal:
            ragdoll->AnimToRagdollBlend(1.0f);
            return true;
        case DeathType::Execution:
            ragdoll->AnimToRagdollBlend(platform::Random::Range(2.0f, 2.4f));
            return true;
        default:
            break;
    }
    const RagdollHitPresetSO* preset =
        m_ragdollHitPresetLibrary != nullptr
            ? m_ragdollHitPresetLibrary->GetRagdollHitPresetSO(deathOptions.DeathHitPresetType())
            : nullptr;
    if (preset == nullptr) {
        // Still limp, only without the hit's push.
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] No ragdoll hit preset {0} for {1}",
            static_cast<int32_t>(deathOptions.DeathHitPresetType()), gameObject()->name()));
        ragdoll->ToggleRagdoll(true, false);
        return true;
    }
    ragdoll->ApplyPresetForce(*preset, deathOptions.AttackPosition(),
                              deathOptions.DirectionOfAttack());
    return true;
}

void DeathController::PlayNormalDeath(const DeathOptions& deathOptions,
                                      platform::Animator* animator) {
    platform::Transform* self = transform();
    const platform::Vector3 local = self->InverseTransformPoint(deathOptions.AttackPosition());
    animator->SetInteger(DEATH_INDEX_ANIMATOR_PARAMETER, local.z > 0.1f
                                                             ? NORMAL_DEATH_BACK_ANIMATION_INDEX
                                                             : NORMAL_DEATH_FRONT_ANIMATION_INDEX);
    // Without a ragdoll the body stays where it fell and stops colliding.
    if (m_rigidbody)
        m_rigidbody->SetIsKinematic(true);
    if (m_collider)
        m_collider->SetEnabled(false);
}

void DeathController::Revive() {
    if (!m_death)
        return;
    Recycle(true);
}

void DeathController::Recycle(bool /*recycleAll*/) {
    if (gameObject()->activeInHierarchy() && m_animatorHelper) {
        if (platform::Animator* animator = m_animatorHelper->GetAnimator()) {
            animator->SetEnabled(true);
            animator->ResetTrigger(DIE_ANIMATOR_PARAMETER);
        }
    }
    m_death = false;
    m_lastDeathType = DeathType::None;
    if (RagdollController* ragdoll = m_ragdollController.Get())
        ragdoll->Recycle(true);
    RestoreLimbs();
    if (m_rigidbody)
        m_rigidbody->SetIsKinematic(m_isKinematicByDefault);
    if (m_collider)
        m_collider->SetEnabled(m_colliderEnabledByDefault);
    m_forceExplode = false;
}

DeathType DeathController::GetAllowedDeathTypes() const {
    int32_t types = 0;
    for (const DeathRanges& range : m_allowedDeaths)
        types |= static_cast<int32_t>(range.deathType);
    return static_cast<DeathType>(types);
}

void DeathController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_allowedExecution", m_allowedExecution);
    reader.OptionalEnum("m_defaultDeath", m_defaultDeath, EnumNames(DeathType{}));
    reader.Array(
        "m_allowedDeaths",
        [this](platform::JsonReader& element, size_t) {
            DeathRanges range;
            element.OptionalEnum("deathType", range.deathType, EnumNames(DeathType{}));
            element.Optional("lifeRange", range.lifeRange);
            m_allowedDeaths.push_back(range);
        },
        false);
    reader.Optional("m_specificDeath", m_specificDeath);
    reader.Optional("m_showLogs", m_showLogs);
}

}  // namespace game
