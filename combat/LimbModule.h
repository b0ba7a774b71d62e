// A loose limb: an amputation takes one from the object pools, places it at
// the severed joint of the body's amputable limb and lets it fall under
// physics; recycling puts it back, inactive and still.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/pools/PoolInstances.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/AudioCue.h"

namespace game {

// Which part of a body a limb is.
enum class AmputateBodyPart {
    None = 0,
    LegRight = 1,
    LegLeft = 2,
    ArmRight = 3,
    ArmLeft = 4,
    Head = 5
};

inline constexpr std::pair<std::string_view, AmputateBodyPart> kAmputateBodyPartNames[] = {
    {"None", AmputateBodyPart::None},       {"LegRight", AmputateBodyPart::LegRight},
    {"LegLeft", AmputateBodyPart::LegLeft}, {"ArmRight", AmputateBodyPart::ArmRight},
    {"ArmLeft", AmputateBodyPart::ArmLeft}, {"Head", AmputateBodyPart::Head},
};
constexpr std::span<const std::pair<std::string_view, AmputateBodyPart>> EnumNames(
    AmputateBodyPart) {
    return kAmputateBodyPartNames;
}

class LimbModule;

// The part of a body that can be cut off: the joint where it is cut, its
// bones, root first, and the loose limb pieces (pooled templates) that may
// fall from it. The actor's AmputateController cuts and restores it.
class AmputableLimb : public platform::Component {
public:
    AmputateBodyPart BodyPart() const { return m_bodyPart; }
    void SetBodyPart(AmputateBodyPart part) { m_bodyPart = part; }
    // Prefabs (see Prefabs) carrying a LimbModule and their pool's info.
    const std::vector<platform::Ref<platform::GameObject>>& LimbModulesPrefabs() const {
        return m_limbModulesPrefabs;
    }
    void SetLimbModulesPrefabs(const std::vector<platform::GameObject*>& prefabs) {
        m_limbModulesPrefabs.assign(prefabs.begin(), prefabs.end());
    }
    platform::Transform* Joint() const { return m_joint.Get(); }
    void SetJoint(platform::Transform* joint) { m_joint = joint; }
    const std::vector<platform::Ref<platform::Rigidbody>>& RigidbodyChain() const {
        return m_rigidbodyChain;
    }
    void SetRigidbodyChain(const std::vector<platform::Rigidbody*>& chain) {
        m_rigidbodyChain.assign(chain.begin(), chain.end());
    }

    // The limb has been cut and not restored.
    bool Destroyed() const { return m_destroyed; }
    // The limb piece standing in for the cut limb, and the blood trail left
    // on the body; null when none.
    LimbModule* LimbModuleInstance() const;
    platform::GameObject* BodyBloodTrailInstance() const {
        return m_bodyBloodTrailParticlesInstance.Get();
    }

    // Cuts the limb on the body: the joint scaled to zero and, unless hide
    // is asked or there are no piece templates, a piece drawn uniformly
    // from them taken from its pool to take the limb's place, with the
    // limb's colliders off. With useTrailInBody a trail from its pool is
    // left at the joint, under the joint's parent, facing from the parent to
    // the joint. limbModuleInstance is the piece, or null.
    void DoAmputation(bool hide, platform::GameObject* particlesTrailPrefab, bool useTrailInBody,
                      LimbModule*& limbModuleInstance);
    // Only with a joint: its scale back as before the cut, the limb's
    // colliders off (the animated body's state), the piece and the trail
    // given back to their pools, the limb no longer cut.
    void ResetLimb();

    // "BodyPart" (an AmputateBodyPart name), "Joint" and "RigidbodyChain"
    // (paths below this object, "." for itself), "m_limbModulesPrefabs"
    // (template ids), all optional; the paths are resolved in Awake.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    AmputateBodyPart m_bodyPart = AmputateBodyPart::None;
    platform::Ref<platform::Transform> m_joint;
    std::vector<platform::Ref<platform::Rigidbody>> m_rigidbodyChain;
    std::vector<platform::Ref<platform::GameObject>> m_limbModulesPrefabs;
    bool m_destroyed = false;
    platform::Ref<platform::Transform> m_cachedParent;
    platform::Ref<platform::Transform> m_cachedTransfom;
    platform::Vector3 m_jointScaleBeforeCut = platform::Vector3::one();
    platform::Ref<LimbModule> m_limbModuleRecyclable;
    platform::Ref<platform::GameObject> m_bodyBloodTrailParticlesInstance;
    std::string m_jointPath;
    std::vector<std::string> m_rigidbodyChainPaths;
};

class LimbModule : public PoolInstanceComponent {
public:
    AmputateBodyPart GetAmputateBodyPart() const { return m_amputateBodyPart; }
    void SetAmputateBodyPart(AmputateBodyPart part) { m_amputateBodyPart = part; }
    // Played, with its children, when the limb is used.
    platform::ParticleSystem* BloodTrailParticles() const { return m_bloodTrailParticles.Get(); }
    void SetBloodTrailParticles(platform::ParticleSystem* particles) {
        m_bloodTrailParticles = particles;
    }
    const std::vector<platform::Ref<platform::Rigidbody>>& RigidbodyChain() const {
        return m_rigidbodyChain;
    }
    void SetRigidbodyChain(const std::vector<platform::Rigidbody*>& chain) {
        m_rigidbodyChain.assign(chain.begin(), chain.end());
    }

    // Puts the chain's root at the limb's joint and every further body in
    // the pose of the limb's body at the same index, all dynamic, and
    // activates the object. A chain that is empty, or longer than the
    // limb's, logs an error and leaves the limb inactive.
    void UseLimb(const AmputableLimb& amputableLimb);
    // The chain kinematic and the object inactive: free for its pool again.
    void Recycle(bool recycleAll) override;

    // Played where the limb is at every contact it makes, side None, at the
    // cue's own hearing intensity.
    AudioCue& HitSound() { return m_hitSound; }
    void OnCollisionEnter(const platform::Collision& collision) override;

    // "AmputateBodyPart", "RigidbodyChain" and "m_bloodTrailParticles" (paths
    // below this object, "." for itself), "m_hitSound" (a cue key), all
    // optional; the paths are resolved in Awake.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

protected:
    bool IsFree() const override;

private:
    AmputateBodyPart m_amputateBodyPart = AmputateBodyPart::None;
    std::vector<platform::Ref<platform::Rigidbody>> m_rigidbodyChain;
    AudioCue m_hitSound;
    platform::Ref<platform::ParticleSystem> m_bloodTrailParticles;
    std::vector<std::string> m_rigidbodyChainPaths;
    std::string m_bloodTrailParticlesPath;
};

}  // namespace game
