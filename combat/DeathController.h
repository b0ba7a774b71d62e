// How a killed actor's body dies: the death chosen from the killing hit and
// played on the animator and the body, and undone on revive or reuse.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "combat/DamageEnums.h"
#include "combat/DeathOptions.h"
#include "core/errors/IRecyclable.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
class Renderer;
class Rigidbody;
}  // namespace platform

namespace game {

class AmputateController;
class AnimatorHelper;
class BaseMovementController;
class EquipableItem;
class EquipmentHelper;
class RagdollController;
class RagdollHitPresetLibrarySO;
class RagdollHitPresetSO;

// One allowed death: it applies from a received damage of lifeRange x 100 up.
struct DeathRanges {
    DeathType deathType = DeathType::Normal;
    float lifeRange = 0.5f;
};

// The component on every killable actor that decides how its body dies: it
// picks a death from the actor's allowed deaths by how hard the killing hit
// was, what the weapon allows and the death's random number, and plays it:
// an animated fall forwards or backwards, a ragdoll thrown by a force
// preset, a ragdoll that loses limbs, an explosion into pieces, or the slow
// collapse of an execution. It drops the held weapon, moves the body to the
// dead layer, hides parts of the model, and undoes all of it when the actor
// is revived or reused.
class DeathController : public platform::Component, public IRecyclable {
public:
    static constexpr const char* IDLE_STATE_NAME = "Idle One Hand Equipped";
    static constexpr const char* DIE_PARAMETER = "Die";
    static constexpr float CHANCES_OF_EXTRA_DEATH_INTENSITY = 0.1f;
    static constexpr int FIXED_DEATH_ANIMATION_INDEX = 0;
    static constexpr int NORMAL_DEATH_FRONT_ANIMATION_INDEX = 1;
    static constexpr int NORMAL_DEATH_BACK_ANIMATION_INDEX = 2;
    static constexpr int FLOOR_EXECUTION_ANIMATION_INDEX = 3;
    static constexpr const char* DIE_ANIMATOR_PARAMETER = "Die";
    static constexpr const char* DEATH_INDEX_ANIMATOR_PARAMETER = "DeathIndex";
    static constexpr float TIME_TO_ENTER_RAGDOLL = 1.0f;
    static constexpr float MIN_TIME_TO_ENTER_RAGDOLL_EXECUTION = 2.0f;
    static constexpr float MAX_TIME_TO_ENTER_RAGDOLL_EXECUTION = 2.4f;
    // The layer floor effects look for under the body.
    static constexpr const char* FLOOR_LAYER_NAME = "Terrain";

    // The two flag sets share a bit.
    static bool IsDeathTypeAvailable(DeathType a, DeathType b) {
        return (static_cast<int32_t>(a) & static_cast<int32_t>(b)) != 0;
    }

    // Binds the actor's components (ragdoll, amputation, movement and
    // equipment may be null), resolves the dead layer's number and marks the
    // controller initialised. Creation calls it with the components on the
    // same object unless it was called before.
    void Initialize(AnimatorHelper* animatorHelper, platform::Collider* collider,
                    platform::Rigidbody* rigidbody, RagdollController* ragdollController,
                    AmputateController* amputateController,
                    BaseMovementController* baseMovementController,
                    EquipmentHelper* equipmentHelper);
    bool Initialized() const { return m_initialized; }

    // The actor can be executed by a sneak attack.
    bool AllowedExecution() const { return m_allowedExecution; }
    void SetAllowedExecution(bool allowed) { m_allowedExecution = allowed; }
    // Ordered by rising lifeRange.
    const std::vector<DeathRanges>& AllowedDeaths() const { return m_allowedDeaths; }
    void SetAllowedDeaths(std::vector<DeathRanges> deaths) { m_allowedDeaths = std::move(deaths); }
    // Used when no allowed death fits the weapon.
    DeathType DefaultDeath() const { return m_defaultDeath; }
    void SetDefaultDeath(DeathType type) { m_defaultDeath = type; }
    // Always animation index 0 and nothing else.
    void SetSpecificDeath(bool specific) { m_specificDeath = specific; }
    void SetShowLogs(bool show) { m_showLogs = show; }
    // Every death of this actor is an explosion; cleared on recycle.
    bool ForceExplode() const { return m_forceExplode; }
    void SetForceExplode(bool forceExplode) { m_forceExplode = forceExplode; }
    // While set, deaths freeze the body instead of handing it to the ragdoll
    // (held by a downed survivor's dying step).
    bool RagDollLock() const { return m_ragDollLock; }
    void SetRagDollLock(bool lock) { m_ragDollLock = lock; }

    // Where a ragdoll death finds the push of its killing hit; shared, not owned.
    void SetRagdollHitPresetLibrary(const RagdollHitPresetLibrarySO* library) {
        m_ragdollHitPresetLibrary = library;
    }
    // Effect templates (see Prefabs): emitted when the body explodes, and on
    // the floor under amputation and explosion deaths.
    void SetExplosionParticles(platform::GameObject* effect) { m_explosionParticles = effect; }
    void SetFloorDeathParticles(platform::GameObject* effect) { m_floorDeathParticles = effect; }
    // The name of the layer the body moves to; a name no layer has leaves
    // the body on its own layer.
    void SetLayerWhenDead(std::string layerName);
    // Deactivated at death, reactivated on recycle.
    void SetHideOnDeath(const std::vector<platform::GameObject*>& objects) {
        m_hideOnDeath.assign(objects.begin(), objects.end());
    }

    // The death has been played and not undone.
    bool HasPlayedDeath() const { return m_death; }
    // The type the last death was played with; None before.
    DeathType LastDeathType() const { return m_lastDeathType; }
    // The layer the actor was on when it died.
    int OriginalLayer() const { return m_originalLayer; }
    // The weapon dropped at death; none when nothing was dropped.
    EquipableItem* DropedItem() const;

    // The death type the options give for this actor's allowed deaths, as
    // Die chooses it (logging an unsupported type).
    DeathType ChooseDeathType(const DeathOptions& deathOptions) const;
    // Chooses the death and plays it, with the random stream seeded from the
    // options' random number so the same options repeat the same death;
    // then hides the objects to hide.
    void Die(const DeathOptions& deathOptions);
    // Plays the given death; a second death before a recycle only logs
    // "<name>Already dead ".
    void DieWithSelectedType(const DeathOptions& deathOptions, DeathType selectedDeathType);
    // Undoes a played death; nothing otherwise.
    void Revive();
    // Undoes the death: hidden objects shown, the animator back on with its
    // trigger reset, the layer, physics defaults and movement locks back,
    // the ragdoll and the cut limbs restored, the dropped weapon gone and
    // ForceExplode cleared.
    void Recycle(bool recycleAll) override;
    // Recycles this controller, then the amputation and ragdoll controllers.
    void CustomReset();
    // The union of the allowed deaths' types.
    DeathType GetAllowedDeathTypes() const;

    // On: collider enabled, body dynamic; off: collider disabled, body kinematic.
    void TogglePhysics(bool on);
    // Switches physics off after `time` seconds of scaled time; stopped by
    // Recycle.
    platform::Routine DelayedDisableCollider(float time);

    // Fields, all optional: "m_defaultDeath", "m_ragdollHitPresetLibrarySO"
    // (asset key), "m_allowedExecution", "m_allowedDeaths" (records of
    // "deathType" and "lifeRange"), "m_specificDeath", "m_explosionParticles"
    // and "m_floorDeathParticles" (template ids), "m_layerWhenDead" (a layer
    // name), "m_showLogs", "m_hideOnDeath" (paths below the actor).
    void Deserialize(platform::JsonReader& reader) override;
    // Initializes from the components on the same object unless initialised,
    // and records the body's physics defaults.
    void Awake() override;

private:
    void PlayNormalDeath(const DeathOptions& deathOptions, platform::Animator& animator);
    void PlayRagdollDeath(const DeathOptions& deathOptions, const RagdollHitPresetSO* preset,
                          platform::Animator& animator, bool withAmputations);
    void PlayExplosionDeath(const DeathOptions& deathOptions, platform::Animator& animator);
    void PlayExecutionDeath();
    // Normal and execution deaths: the body stops colliding at once without
    // a ragdoll, else the ragdoll blends in over `blendTime`.
    void AnimatedDeathPhysics(float blendTime);
    void SetNormalDeathIndex(const DeathOptions& deathOptions, platform::Animator& animator);
    void ToggleRootMotionBypass(bool on);
    void PlayFloorEffect();
    // The actor and its children on layer `from` move to layer `to`.
    void ChangeLayer(int from, int to);

    bool m_initialized = false;
    DeathType m_defaultDeath = DeathType::Normal;
    const RagdollHitPresetLibrarySO* m_ragdollHitPresetLibrary = nullptr;
    bool m_allowedExecution = false;
    std::vector<DeathRanges> m_allowedDeaths;
    bool m_specificDeath = false;
    platform::Ref<platform::GameObject> m_explosionParticles;
    platform::Ref<platform::GameObject> m_floorDeathParticles;
    std::string m_layerWhenDead = "Default";
    bool m_showLogs = false;
    std::vector<platform::Ref<platform::GameObject>> m_hideOnDeath;
    std::vector<std::string> m_hideOnDeathPaths;
    bool m_forceExplode = false;
    int m_originalLayer = 11;
    int m_layerWhenDeadInteger = -1;
    // The death moved the body to the dead layer, and took the movement locks.
    bool m_layerChanged = false;
    bool m_locksTaken = false;
    bool m_death = false;
    DeathType m_lastDeathType = DeathType::None;
    bool m_ragDollLock = false;
    bool m_isKinematicByDefault = false;
    bool m_colliderEnabledByDefault = true;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    platform::Ref<platform::Collider> m_collider;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::Ref<RagdollController> m_ragdollController;
    platform::Ref<AmputateController> m_amputateController;
    platform::Ref<BaseMovementController> m_baseMovementController;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<EquipableItem> m_dropedItem;
    // The model hidden by an explosion death without an amputation controller.
    platform::Ref<platform::Renderer> m_hiddenSkinnedMesh;
};

}  // namespace game
