/*
 * Turns a DeathOptions into a played death and later undoes it. Die picks a death type from the
 * damage received and the allowed list, seeds the random stream, and hands over to
 * DieWithSelectedType, which locks movement, starts the animation, drops the primary item, changes
 * layers and branches to one routine per type. Each step that changes the body leaves a record in
 * a member, such as the original layer, the hidden mesh or the locks taken, and Recycle reads
 * those records to restore it. Initialize, called directly or through Awake, has to come before
 * the first death, because it supplies the components and the dead layer's number.
 */
#include "combat/DeathController.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/BaseMovementController.h"
#include "combat/AmputateController.h"
#include "combat/RagdollController.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/RootMotionBypass.h"

namespace game {

REGISTER_COMPONENT(DeathController);

namespace {

// A linear search through the enum's name table, used for log text. A value without an entry gives
// "None".
std::string_view PresetTypeName(DeathHitPresetTypes type) {
    for (const auto& [name, value] : EnumNames(DeathHitPresetTypes{})) {
        if (value == type)
            return name;
    }
    return "None";
}

// Walks the whole hierarchy but moves just the nodes that are on the from layer. Children are
// visited even when their parent did not match, so parts on a layer of their own keep it while
// matching parts below them still change.
void ChangeLayerBelow(platform::Transform& node, int from, int to) {
    if (node.gameObject()->layer() == from)
        node.gameObject()->SetLayer(to);
    for (int i = 0; i < node.childCount(); ++i)
        ChangeLayerBelow(*node.GetChild(i), from, to);
}

}  // namespace

void DeathController::Awake() {
    platform::GameObject* owner = gameObject();
    // Components handed over by an earlier Initialize call are kept; the lookup on the owner is
    // the fallback for when nobody made that call.
    if (!m_initialized) {
        Initialize(
            owner->GetComponent<AnimatorHelper>(), owner->GetComponent<platform::Collider>(),
            owner->GetComponent<platform::Rigidbody>(), owner->GetComponent<RagdollController>(),
            owner->GetComponent<AmputateController>(),
            owner->GetComponent<BaseMovementController>(), owner->GetComponent<EquipmentHelper>());
    }
    // The state before any death is recorded here, because TogglePhysics overwrites both values
    // and Recycle needs them to restore a body that was kinematic, or had its collider off, from
    // the start.
    if (m_rigidbody)
        m_isKinematicByDefault = m_rigidbody->isKinematic();
    if (m_collider)
        m_colliderEnabledByDefault = m_collider->enabled();
    m_hideOnDeath.clear();
    for (const std::string& path : m_hideOnDeathPaths) {
        // A path of "." stands for this object itself; other paths are looked up from its
        // transform. A path that leads nowhere is logged and left out, so the remaining ones still
        // work.
        platform::Transform* found = path == "." ? transform() : transform()->Find(path);
        if (found == nullptr) {
            platform::Debug::LogError("[ERROR] " + owner->name() + ": m_hideOnDeath '" + path +
                                      "' not found");
            continue;
        }
        m_hideOnDeath.emplace_back(found->gameObject());
    }
}

void DeathController::Initialize(AnimatorHelper* animatorHelper, platform::Collider* collider,
                                 platform::Rigidbody* rigidbody,
                                 RagdollController* ragdollController,
                                 AmputateController* amputateController,
                                 BaseMovementController* baseMovementController,
                                 EquipmentHelper* equipmentHelper) {
    m_animatorHelper = animatorHelper;
    m_collider = collider;
    m_rigidbody = rigidbody;
    m_ragdollController = ragdollController;
    m_amputateController = amputateController;
    m_baseMovementController = baseMovementController;
    m_equipmentHelper = equipmentHelper;
    // The name is resolved once here and the deaths use the number. A negative number makes
    // DieWithSelectedType leave the layers alone.
    m_layerWhenDeadInteger = platform::LayerMask::NameToLayer(m_layerWhenDead);
    m_initialized = true;
}

EquipableItem* DeathController::DropedItem() const {
    return m_dropedItem.Get();
}

void DeathController::SetLayerWhenDead(std::string layerName) {
    m_layerWhenDead = std::move(layerName);
    // Before Initialize it is enough to store the name, as Initialize resolves it. Afterwards the
    // number must be refreshed here, or deaths would go on using the previous layer.
    if (m_initialized)
        m_layerWhenDeadInteger = platform::LayerMask::NameToLayer(m_layerWhenDead);
}

DeathType DeathController::ChooseDeathType(const DeathOptions& deathOptions) const {
    // Damage is scaled so that 100 points become 1.0, the unit in which lifeRange is compared.
    const float received = deathOptions.DamageReceived() / 100.0f;
    DeathType type = DeathType::Normal;
    int chosen = 0;
    for (size_t i = 0; i < m_allowedDeaths.size(); ++i) {
        // The last entry whose lifeRange is reached wins, so the list has to run from the lowest
        // range to the highest. With Normal at 0, Ragdoll at 0.5 and Explode at 1.0, 60 points of
        // damage give 0.6, which selects Ragdoll at index 1. If no entry is reached, the type
        // stays Normal.
        if (m_allowedDeaths[i].lifeRange <= received) {
            type = m_allowedDeaths[i].deathType;
            chosen = static_cast<int>(i);
        }
    }
    if (m_forceExplode) {
        type = DeathType::Explode;
        for (size_t i = 0; i < m_allowedDeaths.size(); ++i) {
            // The index follows the forced type, so the step up below counts from the Explode
            // entry and not from the one the damage had selected.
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
    // A low random number raises the death to the next entry of the list, and the last entry stays
    // where it is. In the example above, Ragdoll at index 1 becomes Explode at index 2. The number
    // comes from the options, so the same options give the same result wherever they are
    // evaluated.
    if (deathOptions.RandomDeathNumber() < CHANCES_OF_EXTRA_DEATH_INTENSITY &&
        !m_allowedDeaths.empty()) {
        const size_t next = std::min(static_cast<size_t>(chosen) + 1, m_allowedDeaths.size() - 1);
        type = m_allowedDeaths[next].deathType;
    }
    // The damage source may not support the chosen type. A forced explosion skips this test and
    // stands regardless of the source.
    if (!IsDeathTypeAvailable(type, deathOptions.SourceDeathTypes()) && !m_forceExplode) {
        platform::Debug::LogWarning(platform::Format("[WARNING] Unsupported death {0} {1}",
                                                     static_cast<int32_t>(type),
                                                     deathOptions.ToString()));
        DeathType fallback = m_defaultDeath;
        // Searched from the end, so the replacement is the highest listed death that the source
        // supports. m_defaultDeath is used when no entry fits.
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
    // The death number is scaled to a whole seed, so 0.37 gives 37. Numbers that round to the same
    // hundredth share one seed.
    platform::Random::InitState(
        static_cast<int32_t>(std::nearbyint(deathOptions.RandomDeathNumber() * 100.0f)));
    // An execution overrides the type chosen from the damage, after ChooseDeathType has already
    // run and logged.
    DieWithSelectedType(deathOptions, deathOptions.IsExecution() ? DeathType::Execution : type);
    platform::Random::SetState(saved);
    // Done after the death has been played, and also when DieWithSelectedType returned early. Refs
    // whose object is gone are skipped.
    for (const auto& object : m_hideOnDeath) {
        if (platform::GameObject* go = object.Get())
            go->SetActive(false);
    }
}

void DeathController::DieWithSelectedType(const DeathOptions& deathOptions,
                                          DeathType selectedDeathType) {
    if (m_death) {
        platform::Debug::Log(gameObject()->name() + "Already dead ");
        return;
    }
    // Set before the animator is looked up, so even a body without one counts as dead and ignores
    // further calls until Recycle clears the flag.
    m_death = true;
    m_lastDeathType = selectedDeathType;
    platform::Animator* animator = m_animatorHelper ? m_animatorHelper->GetAnimator() : nullptr;
    if (animator == nullptr) {
        platform::Debug::LogError("[ERROR] Can't find animator in " + gameObject()->name());
        return;
    }
    EquipmentHelper* equipment = m_equipmentHelper.Get();
    if (equipment != nullptr)
        equipment->ToggleEquipmentAnimatorLayer(false);
    if (BaseMovementController* movement = m_baseMovementController.Get()) {
        movement->ToggleAll(BaseMovementController::LockAction::Lock);
        // Remembers that the locks were taken, so that Recycle releases them once and does not
        // unlock a movement controller this death never locked.
        m_locksTaken = true;
    }
    // For an execution the layers and the die trigger are left untouched, since another animation
    // is already in charge of the body.
    if (selectedDeathType != DeathType::Execution) {
        m_animatorHelper->ResetAnimatorLayers(0.1f);
        animator->SetTrigger(DIE_ANIMATOR_PARAMETER);
    }
    // A specific death is animation only: it returns before the item drop, the layer change and
    // the physics, so Recycle finds no layer or item to put back for it.
    if (m_specificDeath) {
        animator->SetInteger(DEATH_INDEX_ANIMATOR_PARAMETER, FIXED_DEATH_ANIMATION_INDEX);
        return;
    }

    const RagdollHitPresetSO* preset = nullptr;
    if (m_ragdollHitPresetLibrary != nullptr) {
        preset =
            m_ragdollHitPresetLibrary->GetRagdollHitPresetSO(deathOptions.DeathHitPresetType());
        // A missing preset is logged but does not stop the death. The item then falls with the
        // default force and a ragdoll goes limp without a push.
        if (preset == nullptr) {
            platform::Debug::Log(
                std::string(PresetTypeName(deathOptions.DeathHitPresetType())) +
                " not found. Do you forgot add RagdollHitPresetSO into DeathController component?");
        }
    }

    const platform::Vector3 actorPosition = transform()->position();
    if (equipment != nullptr) {
        // The default push points from the attacker to the body: an attack from (0, 0, 0) on an
        // actor at (0, 0, 2) gives (0, 0, 1). With a preset, GetForce receives both vectors to
        // work out its own.
        platform::Vector3 force = (actorPosition - deathOptions.AttackPosition()).normalized();
        platform::Vector3 torque = platform::Vector3::up();
        if (preset != nullptr)
            preset->GetForce(deathOptions.AttackPosition(), actorPosition, force, torque);
        m_dropedItem = equipment->DropPrimaryItem(force, torque, 1.0f);
    }

    // Read before the change, as Recycle needs it to move the parts back. Since it is the root's
    // layer, parts on other layers are not affected.
    m_originalLayer = gameObject()->layer();
    if (m_layerWhenDeadInteger >= 0) {
        ChangeLayer(m_originalLayer, m_layerWhenDeadInteger);
        m_layerChanged = true;
    }

    switch (selectedDeathType) {
        case DeathType::Normal:
            PlayNormalDeath(deathOptions, *animator);
            break;
        case DeathType::Ragdoll:
            PlayRagdollDeath(deathOptions, preset, *animator, false);
            break;
        case DeathType::Ragdoll_Amputations:
            PlayRagdollDeath(deathOptions, preset, *animator, true);
            PlayFloorEffect();
            break;
        case DeathType::Explode:
            PlayExplosionDeath(deathOptions, *animator);
            PlayFloorEffect();
            break;
        case DeathType::Execution:
            PlayExecutionDeath();
            break;
        default:
            break;
    }
}

void DeathController::SetNormalDeathIndex(const DeathOptions& deathOptions,
                                          platform::Animator& animator) {
    // In local space, z is the distance in front of the body. An attacker at local z 2 selects the
    // back animation; one at -2, or nearly level with the body at 0.1 or less, selects the front
    // one.
    const platform::Vector3 local =
        transform()->InverseTransformPoint(deathOptions.AttackPosition());
    animator.SetInteger(DEATH_INDEX_ANIMATOR_PARAMETER, local.z > 0.1f
                                                            ? NORMAL_DEATH_BACK_ANIMATION_INDEX
                                                            : NORMAL_DEATH_FRONT_ANIMATION_INDEX);
}

void DeathController::AnimatedDeathPhysics(float blendTime) {
    RagdollController* ragdoll = m_ragdollController.Get();
    if (ragdoll == nullptr || m_ragDollLock) {
        // Without a ragdoll the body stays where it fell and stops colliding.
        TogglePhysics(false);
        return;
    }
    // The collider stays on while the animation blends into the ragdoll, and the coroutine
    // switches it off afterwards.
    ragdoll->AnimToRagdollBlend(blendTime);
    StartCoroutine(DelayedDisableCollider(TIME_TO_ENTER_RAGDOLL));
}

void DeathController::PlayNormalDeath(const DeathOptions& deathOptions,
                                      platform::Animator& animator) {
    SetNormalDeathIndex(deathOptions, animator);
    AnimatedDeathPhysics(TIME_TO_ENTER_RAGDOLL);
    ToggleRootMotionBypass(true);
}

void DeathController::PlayExecutionDeath() {
    // The sneak attack plays the execution animation itself.
    AnimatedDeathPhysics(platform::Random::Range(MIN_TIME_TO_ENTER_RAGDOLL_EXECUTION,
                                                 MAX_TIME_TO_ENTER_RAGDOLL_EXECUTION));
    ToggleRootMotionBypass(true);
}

void DeathController::PlayRagdollDeath(const DeathOptions& deathOptions,
                                       const RagdollHitPresetSO* preset,
                                       platform::Animator& animator, bool withAmputations) {
    // The main collider and rigidbody give way first, so that they do not interfere with the bones
    // that take over the body.
    TogglePhysics(false);
    RagdollController* ragdoll = m_ragdollController.Get();
    if (ragdoll == nullptr || m_ragDollLock) {
        // No ragdoll to throw: the body falls as in the animated death.
        SetNormalDeathIndex(deathOptions, animator);
    } else if (preset != nullptr) {
        ragdoll->ApplyPresetForce(*preset, deathOptions.AttackPosition(),
                                  deathOptions.DirectionOfAttack());
    } else {
        // Still limp, only without the hit's push.
        ragdoll->ToggleRagdoll(true, false);
    }
    if (withAmputations) {
        // Limbs are cut after the ragdoll has been started, and also when there is none. Without
        // an AmputateController the death simply goes on uncut.
        if (AmputateController* amputate = m_amputateController.Get()) {
            amputate->AmputateRandomParts(
                AmputationOptions(true, true, false, false, deathOptions.AttackPosition(), true,
                                  deathOptions.GetAmputableOptionTypes(), false,
                                  deathOptions.RandomDeathNumber()),
                false);
        }
    }
}

void DeathController::PlayExplosionDeath(const DeathOptions& deathOptions,
                                         platform::Animator& animator) {
    TogglePhysics(false);
    // The animator is switched off completely, so no die animation plays on the remains. Recycle
    // switches it on again.
    animator.SetEnabled(false);
    if (platform::GameObject* effect = m_explosionParticles.Get()) {
        if (ParticleSystemManager* particles = ParticleSystemManager::Instance())
            particles->Emit(effect, transform()->position() + platform::Vector3::up(), true);
    }
    if (AmputateController* amputate = m_amputateController.Get()) {
        amputate->AmputateRandomParts(
            AmputationOptions(false, false, true, false, deathOptions.AttackPosition(), true,
                              deathOptions.GetAmputableOptionTypes(), true,
                              deathOptions.RandomDeathNumber()),
            false);
    } else if (auto* mesh = gameObject()->GetComponentInChildren<platform::SkinnedMeshRenderer>()) {
        mesh->SetEnabled(false);
        m_hiddenSkinnedMesh = mesh;
    }
}

void DeathController::PlayFloorEffect() {
    platform::GameObject* effect = m_floorDeathParticles.Get();
    if (effect == nullptr)
        return;
    const platform::Vector3 position = transform()->position();
    platform::RaycastHit hit;
    // The ray starts 1 unit above the body and is 2 long, so it finds a floor down to 1 unit below
    // the body's position. A body higher in the air leaves no effect.
    if (!platform::Physics::Raycast(position + platform::Vector3::up(), platform::Vector3::down(),
                                    hit, 2.0f, platform::LayerMask::GetMask(FLOOR_LAYER_NAME)))
        return;
    if (ParticleSystemManager* particles = ParticleSystemManager::Instance()) {
        // The hit supplies just the slope. The effect is placed at the body's own position, raised
        // by 0.01 to keep it off the surface.
        particles->Emit(effect, position + platform::Vector3::up() * 0.01f, hit.normal,
                        platform::Random::Range(2, 5), true);
    }
}

void DeathController::ToggleRootMotionBypass(bool on) {
    // Inactive children are searched too, so the bypass is found even while its part of the body
    // is hidden.
    if (auto* bypass = gameObject()->GetComponentInChildren<RootMotionBypass>(true))
        bypass->SetAutoApplyRootMotionMovement(on);
}

void DeathController::ChangeLayer(int from, int to) {
    ChangeLayerBelow(*transform(), from, to);
}

void DeathController::TogglePhysics(bool on) {
    if (m_collider)
        m_collider->SetEnabled(on);
    // Physics off means kinematic, so the rigidbody no longer reacts to forces or gravity.
    if (m_rigidbody)
        m_rigidbody->SetIsKinematic(!on);
}

platform::Routine DeathController::DelayedDisableCollider(float time) {
    co_await platform::WaitForSeconds(time);
    TogglePhysics(false);
}

void DeathController::Revive() {
    // A living body is left alone here, whereas Recycle can be called directly to reset one that
    // never died.
    if (!m_death)
        return;
    Recycle(true);
}

void DeathController::Recycle(bool /*recycleAll*/) {
    // Comes first because the list may hold this very object, and the animator below is restored
    // only while the object is active in the hierarchy.
    for (const auto& object : m_hideOnDeath) {
        if (platform::GameObject* go = object.Get())
            go->SetActive(true);
    }
    if (gameObject()->activeInHierarchy() && m_animatorHelper) {
        if (platform::Animator* animator = m_animatorHelper->GetAnimator()) {
            animator->SetEnabled(true);
            // A die trigger that the animator has not consumed yet would otherwise start the death
            // animation on the revived body.
            animator->ResetTrigger(DIE_ANIMATOR_PARAMETER);
        }
    }
    m_death = false;
    m_lastDeathType = DeathType::None;
    // Only what the death moved goes back: a body that never died keeps the
    // layers its parts were given.
    if (m_layerChanged) {
        ChangeLayer(m_layerWhenDeadInteger, m_originalLayer);
        m_layerChanged = false;
    }
    // A DelayedDisableCollider that is still waiting would switch off the collider of the revived
    // body. It has to be stopped before the physics defaults are restored below.
    StopAllCoroutines();
    ToggleRootMotionBypass(false);
    // A revived body stands up whole: limp bones and cut limbs are undone too.
    if (RagdollController* ragdoll = m_ragdollController.Get())
        ragdoll->Recycle(true);
    if (AmputateController* amputate = m_amputateController.Get())
        amputate->Recycle(true);
    if (platform::Renderer* mesh = m_hiddenSkinnedMesh.Get())
        mesh->SetEnabled(true);
    m_hiddenSkinnedMesh = nullptr;
    // The recorded defaults are used instead of TogglePhysics(true), which would make a body that
    // is kinematic by default dynamic.
    if (m_rigidbody)
        m_rigidbody->SetIsKinematic(m_isKinematicByDefault);
    if (m_collider)
        m_collider->SetEnabled(m_colliderEnabledByDefault);
    if (m_locksTaken) {
        if (BaseMovementController* movement = m_baseMovementController.Get())
            movement->ToggleAll(BaseMovementController::LockAction::Unlock);
        m_locksTaken = false;
    }
    // The dropped item goes back through its own Recycle if it supports that. Otherwise the
    // problem is logged and its object destroyed, so it does not stay behind in the world.
    if (EquipableItem* item = m_dropedItem.Get()) {
        if (auto* recyclable = dynamic_cast<IRecyclable*>(item)) {
            recyclable->Recycle(true);
        } else {
            platform::Debug::LogError(
                platform::Format("[ERROR] The item {0} has not implement the interface {1}.",
                                 static_cast<int32_t>(item->GetUniqueItemId()), "IRecyclable"));
            platform::Object::Destroy(item->gameObject());
        }
    }
    m_dropedItem = nullptr;
    // Forcing an explosion lasts for one life; it has to be requested again after each recycle.
    m_forceExplode = false;
}

// Unlike Revive, this resets the body whether or not it is dead.
void DeathController::CustomReset() {
    Recycle(true);
    if (AmputateController* amputate = m_amputateController.Get())
        amputate->Recycle(true);
    if (RagdollController* ragdoll = m_ragdollController.Get())
        ragdoll->Recycle(true);
}

DeathType DeathController::GetAllowedDeathTypes() const {
    int32_t types = 0;
    // Death types are bit flags, so the result is the union of the listed types, and 0 for an
    // empty list. m_defaultDeath and m_allowedExecution are not included.
    for (const DeathRanges& range : m_allowedDeaths)
        types |= static_cast<int32_t>(range.deathType);
    return static_cast<DeathType>(types);
}

void DeathController::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_defaultDeath", m_defaultDeath, EnumNames(DeathType{}));
    std::string library;
    if (reader.Optional("m_ragdollHitPresetLibrarySO", library) && !library.empty()) {
        m_ragdollHitPresetLibrary =
            platform::AssetDatabase::Load<RagdollHitPresetLibrarySO>(library, &reader.Errors());
    }
    reader.Optional("m_allowedExecution", m_allowedExecution);
    reader.Array(
        "m_allowedDeaths",
        [this](platform::JsonReader& element, size_t) {
            DeathRanges range;
            element.OptionalEnum("deathType", range.deathType, EnumNames(DeathType{}));
            element.Optional("lifeRange", range.lifeRange);
            // Entries are appended in the order of the data, and ChooseDeathType depends on that
            // order when it compares ranges and steps up to the next death.
            m_allowedDeaths.push_back(range);
        },
        false);
    reader.Optional("m_specificDeath", m_specificDeath);
    for (auto [key, target] : {std::pair{"m_explosionParticles", &m_explosionParticles},
                               std::pair{"m_floorDeathParticles", &m_floorDeathParticles}}) {
        std::string id;
        if (reader.Optional(key, id) && !id.empty()) {
            platform::GameObject* prefab = Prefabs::Get(id);
            // A prefab that cannot be loaded is reported and stored as null, and the effect is
            // then skipped when the death is played.
            if (prefab == nullptr)
                reader.Error(key, "'" + id + "' couldn't be loaded");
            *target = prefab;
        }
    }
    // Just the name is stored, and the paths below are stored as text as well. Initialize resolves
    // the layer and Awake the paths, so reading has to happen before both.
    reader.Optional("m_layerWhenDead", m_layerWhenDead);
    reader.Optional("m_showLogs", m_showLogs);
    reader.Optional("m_hideOnDeath", m_hideOnDeathPaths);
}

}  // namespace game
