// The component on every killable actor that decides how its body dies: it
// picks a death from the actor's allowed deaths by how hard the killing hit
// was, plays it on the animator and the body, and undoes it when the actor
// is revived or reused. It also carries what the takedown offer asks of it:
// whether the actor may be executed from behind.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "combat/DamageEnums.h"
#include "core/errors/IRecyclable.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace platform {
class Animator;
class Collider;
class Rigidbody;
}  // namespace platform

namespace game {

class AnimatorHelper;
class LimbModule;
class RagdollController;
class RagdollHitPresetLibrarySO;

// How an actor was killed, as its death sequence hands it to the controller
// and as the death sequence's state stream carries it. A plain value.
class DeathOptions {
public:
    DeathOptions() = default;
    DeathOptions(float damageReceived, float receiverTotalLife, DeathType sourceDeathTypes,
                 const platform::Vector3& attackPosition, DeathHitPresetTypes deathHitPresetType,
                 float randomDeathNumber, AmputableOptionTypes amputableOptionTypes,
                 const platform::Vector3& directionOfAttack, bool isExecution)
        : m_damageReceived(damageReceived),
          m_receiverTotalLife(receiverTotalLife),
          m_sourceDeathTypes(sourceDeathTypes),
          m_attackPosition(attackPosition),
          m_deathHitPresetType(deathHitPresetType),
          m_randomDeathNumber(randomDeathNumber),
          m_amputableOptionTypes(amputableOptionTypes),
          m_directionOfAttack(directionOfAttack),
          m_isExecution(isExecution) {}

    // The armour-reduced quantity of the killing damage.
    float DamageReceived() const { return m_damageReceived; }
    // The maximum health of the dying actor.
    float ReceiverTotalLife() const { return m_receiverTotalLife; }
    // The death types the killing weapon allows.
    DeathType SourceDeathTypes() const { return m_sourceDeathTypes; }
    const platform::Vector3& AttackPosition() const { return m_attackPosition; }
    DeathHitPresetTypes DeathHitPresetType() const { return m_deathHitPresetType; }
    // 0..1; drives every random choice of this death.
    float RandomDeathNumber() const { return m_randomDeathNumber; }
    AmputableOptionTypes GetAmputableOptionTypes() const { return m_amputableOptionTypes; }
    const platform::Vector3& DirectionOfAttack() const { return m_directionOfAttack; }
    bool IsExecution() const { return m_isExecution; }

    // "DamageReceived: {0}, ReceiverTotalLife: {1}, ..." over the nine fields.
    std::string ToString() const;
    // The floats within 0.01, the vectors equal (squared difference below
    // 1e-10), the enumerations and the execution flag equal.
    bool IsEqualTo(const DeathOptions& other) const;

private:
    float m_damageReceived = 0.0f;
    float m_receiverTotalLife = 0.0f;
    DeathType m_sourceDeathTypes = DeathType::None;
    platform::Vector3 m_attackPosition;
    DeathHitPresetTypes m_deathHitPresetType = DeathHitPresetTypes::None;
    float m_randomDeathNumber = 0.0f;
    AmputableOptionTypes m_amputableOptionTypes = static_cast<AmputableOptionTypes>(0);
    platform::Vector3 m_directionOfAttack;
    bool m_isExecution = false;
};

// One allowed death: it applies from a received damage of lifeRange x 100 up.
struct DeathRanges {
    DeathType deathType = DeathType::Normal;
    float lifeRange = 0.5f;
};

// A blast's damage reaches the death with its hit point and the direction
// away from the blast centre, so an explosion death's ragdoll is thrown
// outwards.
// An amputation death cuts one of the actor's amputable limbs (chosen by the
// death's random number) when the weapon allows amputations, an explosion
// death every one: the cut limb is scaled away on the body and a loose limb
// piece taken from its pool falls from the joint. Recycling the controller
// gives the pieces back to their pools and restores the limbs.
// TODO: the amputation and explosion deaths' particles (the explosion and
// floor effects, the hidden torso) and the chance table of how many limbs
// come off wait on the amputate controller (combat/); the dropped weapon and
// the dead layer wait on the held-item drop of the equipment helper (player/).
class DeathController : public platform::Component, public IRecyclable {
public:
    static constexpr float CHANCES_OF_EXTRA_DEATH_INTENSITY = 0.1f;
    static constexpr int FIXED_DEATH_ANIMATION_INDEX = 0;
    static constexpr int NORMAL_DEATH_FRONT_ANIMATION_INDEX = 1;
    static constexpr int NORMAL_DEATH_BACK_ANIMATION_INDEX = 2;
    static constexpr const char* DIE_ANIMATOR_PARAMETER = "Die";
    static constexpr const char* DEATH_INDEX_ANIMATOR_PARAMETER = "DeathIndex";

    // The two flag sets share a bit.
    static bool IsDeathTypeAvailable(DeathType a, DeathType b) {
        return (static_cast<int32_t>(a) & static_cast<int32_t>(b)) != 0;
    }

    // The actor can be executed by a sneak attack.
    bool AllowedExecution() const { return m_allowedExecution; }
    void SetAllowedExecution(bool allowed) { m_allowedExecution = allowed; }
    // Ordered by rising lifeRange.
    const std::vector<DeathRanges>& AllowedDeaths() const { return m_allowedDeaths; }
    void SetAllowedDeaths(std::vector<DeathRanges> deaths) { m_allowedDeaths = std::move(deaths); }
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

    // The death has been played and not undone.
    bool HasPlayedDeath() const { return m_death; }
    // The type the last death was played with; None before.
    DeathType LastDeathType() const { return m_lastDeathType; }

    // The death type the options give for this actor's allowed deaths, as
    // Die chooses it (logging an unsupported type).
    DeathType ChooseDeathType(const DeathOptions& deathOptions) const;
    // Chooses the death and plays it, with the random stream seeded from the
    // options' random number so the same options repeat the same death.
    void Die(const DeathOptions& deathOptions);
    // Plays the given death; a second death before a recycle only logs
    // "<name>Already dead ".
    void DieWithSelectedType(const DeathOptions& deathOptions, DeathType selectedDeathType);
    // Undoes a played death; nothing otherwise.
    void Revive();
    // Undoes the death: the animator back on with its trigger reset, the
    // body's physics defaults back, ForceExplode cleared.
    void Recycle(bool recycleAll) override;
    // The union of the allowed deaths' types.
    DeathType GetAllowedDeathTypes() const;

    // Fields "m_allowedExecution", "m_defaultDeath", "m_allowedDeaths"
    // (records of "deathType" and "lifeRange"), "m_specificDeath",
    // "m_showLogs", all optional.
    void Deserialize(platform::JsonReader& reader) override;
    // Binds the animator helper, ragdoll controller, collider and rigid body of the object and
    // records the body's physics defaults.
    void Awake() override;

private:
    void PlayNormalDeath(const DeathOptions& deathOptions, platform::Animator* animator);
    // Hands the body to the ragdoll as the death type asks; false without a
    // ragdoll or while RagDollLock holds.
    bool PlayRagdollDeath(const DeathOptions& deathOptions, DeathType selectedDeathType);
    // The limbs an amputation or explosion death cuts, each replaced by a
    // limb piece from its pool.
    void AmputateLimbs(const DeathOptions& deathOptions, DeathType selectedDeathType);
    void RestoreLimbs();

    bool m_allowedExecution = false;
    DeathType m_defaultDeath = DeathType::Normal;
    std::vector<DeathRanges> m_allowedDeaths;
    bool m_specificDeath = false;
    bool m_showLogs = false;
    bool m_forceExplode = false;
    bool m_ragDollLock = false;
    bool m_death = false;
    DeathType m_lastDeathType = DeathType::None;
    bool m_isKinematicByDefault = false;
    bool m_colliderEnabledByDefault = true;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    platform::Ref<RagdollController> m_ragdollController;
    const RagdollHitPresetLibrarySO* m_ragdollHitPresetLibrary = nullptr;
    platform::Ref<platform::Collider> m_collider;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    // The limb pieces in use, and the cut joints with their scale before the cut.
    std::vector<platform::Ref<LimbModule>> m_usedLimbModules;
    std::vector<std::pair<platform::Ref<platform::Transform>, platform::Vector3>> m_cutJoints;
};

}  // namespace game
