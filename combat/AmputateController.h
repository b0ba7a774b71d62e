// Takes limbs off a dying body: the ragdoll-amputation and explosion deaths
// cut a number of the actor's amputable limbs drawn from a table of chances
// with the death's random number, so the same death options always cut the
// same limbs on every device. Each cut scales the limb away on the body,
// lets a pooled limb piece fly off, plays the cut effect and may leave a
// blood trail on the body; recycling undoes all of it.
#pragma once

#include <string>
#include <vector>

#include "combat/DamageEnums.h"
#include "combat/LimbModule.h"
#include "core/errors/IRecyclable.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "presentation/AudioCue.h"

namespace platform {
class GameObject;
class Rigidbody;
}  // namespace platform

namespace game {

// How a death wants its limbs cut. A plain value; the constructor takes the
// fields in their declared order.
class AmputationOptions {
public:
    AmputationOptions() = default;
    AmputationOptions(bool useChestParticles, bool allowHidingLimbs, bool hideTorso,
                      bool mayAmputateNothing, const platform::Vector3& attackPosition,
                      bool useAttackPosition, AmputableOptionTypes amputableOptionTypes,
                      bool useHighAmputationChances, float randomValue)
        : m_useChestParticles(useChestParticles),
          m_allowHidingLimbs(allowHidingLimbs),
          m_hideTorso(hideTorso),
          m_mayAmputateNothing(mayAmputateNothing),
          m_attackPosition(attackPosition),
          m_useAttackPosition(useAttackPosition),
          m_amputableOptionTypes(amputableOptionTypes),
          m_useHighAmputationChances(useHighAmputationChances),
          m_randomValue(randomValue) {}

    // Leave a blood trail on the body at each cut.
    bool UseChestParticles() const { return m_useChestParticles; }
    // Carried and adjusted by the cuts, but no cut hides a limb by it: every
    // limb with piece templates leaves a flying piece.
    bool AllowHidingLimbs() const { return m_allowHidingLimbs; }
    void SetAllowHidingLimbs(bool allow) { m_allowHidingLimbs = allow; }
    // Scale the pelvis (the model's root bone) to zero after the cuts.
    bool HideTorso() const { return m_hideTorso; }
    // The drawn number of limbs may be 0; otherwise at least 1.
    bool MayAmputateNothing() const { return m_mayAmputateNothing; }
    // Where the killing blow came from.
    const platform::Vector3& AttackPosition() const { return m_attackPosition; }
    // Push the limbs away from the attack position; otherwise blast them
    // from the body.
    bool UseAttackPosition() const { return m_useAttackPosition; }
    AmputableOptionTypes GetAmputableOptionTypes() const { return m_amputableOptionTypes; }
    bool UseHighAmputationChances() const { return m_useHighAmputationChances; }
    // The death's random number, 0..1.
    float RandomValue() const { return m_randomValue; }

private:
    bool m_useChestParticles = false;
    bool m_allowHidingLimbs = false;
    bool m_hideTorso = false;
    bool m_mayAmputateNothing = false;
    platform::Vector3 m_attackPosition;
    bool m_useAttackPosition = false;
    AmputableOptionTypes m_amputableOptionTypes = static_cast<AmputableOptionTypes>(0);
    bool m_useHighAmputationChances = false;
    float m_randomValue = 0.0f;
};

// On an actor that can lose limbs; knows its limbs (AmputableLimb, right and
// left leg and arm, head).
class AmputateController : public platform::Component, public IRecyclable {
public:
    static constexpr int FORCE_DIRECTION_MODIFIER_LOW = 2;
    static constexpr int FORCE_DIRECTION_MODIFIER_HIGH = 5;
    static constexpr int FORCE_UP_MODIFIER_LOW = 1;
    static constexpr int FORCE_UP_MODIFIER_HIGH = 2;
    // The blast that throws a limb from the body when no attack position is used.
    static constexpr float EXPLOSION_FORCE = 10.0f;
    static constexpr float EXPLOSION_RADIUS = 3.0f;
    static constexpr float EXPLOSION_UPWARDS_MODIFIER = 0.37f;

    // Falling tables: entry i is the chance that more than i limbs come off.
    const std::vector<float>& LimbAmputationChancesLow() const {
        return m_limbAmputationChancesLow;
    }
    void SetLimbAmputationChancesLow(std::vector<float> chances);
    const std::vector<float>& LimbAmputationChancesHigh() const {
        return m_limbAmputationChancesHigh;
    }
    void SetLimbAmputationChancesHigh(std::vector<float> chances);

    // The actor's limbs, in the order the random passes walk them.
    std::vector<AmputableLimb*> AmputableLimbs() const;
    void SetAmputableLimbs(const std::vector<AmputableLimb*>& limbs);
    // The model's root bone.
    platform::Transform* Pelvis() const { return m_pelvis.Get(); }
    void SetPelvis(platform::Transform* pelvis) { m_pelvis = pelvis; }
    // Effect templates (see Prefabs): played at each cut, and the blood
    // trail left on the body.
    platform::GameObject* ParticleFx() const { return m_particleFx.Get(); }
    void SetParticleFx(platform::GameObject* effect) { m_particleFx = effect; }
    platform::GameObject* ParticleTrailPrefab() const { return m_particleTrailPrefab.Get(); }
    void SetParticleTrailPrefab(platform::GameObject* effect) { m_particleTrailPrefab = effect; }
    // Played at the controller's position after each series of cuts.
    AudioCue& ExplodeSound() { return m_explodeSound; }

    // How many limbs a death with these options cuts from limbCount limbs:
    // the index of the first entry of the options' table that the random
    // value reaches (the table's length when below every entry), at least 1
    // (0 when the options may amputate nothing) and at most limbCount.
    int LimbsToAmputate(const AmputationOptions& options, int limbCount) const;

    // Cuts the drawn number of limbs (exactly one, when one is free, with
    // onlyOnePart): each pass starts at the limb the random value points to
    // and cuts the first free limb from there, wrapping once. Then hides the
    // torso when asked and plays the amputation sound, also when nothing was
    // cut.
    void AmputateRandomParts(AmputationOptions options, bool onlyOnePart);
    // Cuts the first limb of that body part and pushes it (or its piece)
    // away; nothing when there is none or it is already cut. Logs an error,
    // but still cuts, while the actor's animator is enabled.
    void Amputate(AmputateBodyPart bodyPart, AmputationOptions options);
    // Restores the pelvis's recorded scale and every limb, and gives the limb
    // pieces and blood trails back to their pools.
    void Recycle(bool recycleAll) override;

    // Editor tool: the pelvis becomes the root bone of the first skinned
    // mesh below, and each limb's joint and body chain are filled from the
    // bones of its standard names under it.
    void AutoConfigureLimbsEditorOnly();

    // Fields, all optional: "m_amputableLimbs" (paths below this object of
    // AmputableLimb components, "." for itself; without them every
    // AmputableLimb below is used, in hierarchy order), "m_pelvis" (a path),
    // "m_particleFx" and "m_particleTrailPrefab" (template ids),
    // "m_explodeSound" (a cue key), "LIMB_AMPUTATION_CHANCES_LOW" and
    // "LIMB_AMPUTATION_CHANCES_HIGH" (lists of numbers).
    void Deserialize(platform::JsonReader& reader) override;
    // Resolves the paths and finds the limbs.
    void Awake() override;
    // Records the pelvis's local scale.
    void Start() override;

private:
    void RecordPelvisScale();
    AmputableLimb* FindLimb(AmputateBodyPart bodyPart) const;
    void Push(platform::Rigidbody& body, bool withPiece, const AmputationOptions& options);

    std::vector<float> m_limbAmputationChancesLow{0.95f, 0.3f, 0.2f, 0.1f, 0.05f};
    std::vector<float> m_limbAmputationChancesHigh{0.95f, 0.7f, 0.5f, 0.2f, 0.1f};
    std::vector<platform::Ref<AmputableLimb>> m_amputableLimbs;
    platform::Ref<platform::Transform> m_pelvis;
    platform::Ref<platform::GameObject> m_particleFx;
    platform::Ref<platform::GameObject> m_particleTrailPrefab;
    AudioCue m_explodeSound;
    platform::Vector3 m_originalPelvisScale = platform::Vector3::one();
    bool m_pelvisScaleRecorded = false;
    std::vector<std::string> m_amputableLimbPaths;
    std::string m_pelvisPath;
};

}  // namespace game
