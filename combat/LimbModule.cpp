/*
 * Handles cutting a limb off a body and undoing it. AmputableLimb sits on the body: it takes a
 * severed piece from the pool, shrinks its own joint to nothing and can leave a particle trail at
 * the stump, and ResetLimb reverses this. LimbModule is the piece: UseLimb poses it after the
 * body's limb and lets physics move it until Recycle. The two meet through their rigidbody chains,
 * which are matched by index, and through the piece's active state, which tells whether it is in
 * use.
 */
#include "combat/LimbModule.h"

#include <string>

#include "combat/DamageGroups.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(AmputableLimb);
REGISTER_COMPONENT(LimbModule);

namespace {

// The transform at `path` below `self` ("." for itself); logged when missing.
platform::Transform* Below(platform::Component& self, const std::string& path) {
    platform::Transform* found = path == "." ? self.transform() : self.transform()->Find(path);
    if (found == nullptr)
        platform::Debug::LogError("[ERROR] " + self.gameObject()->name() + " can't find " + path);
    return found;
}

// The result keeps the order of the paths, which matters because UseLimb pairs the bodies of two
// chains by index. A path without a transform or rigidbody is logged and leaves no gap, so the
// chain can be shorter than the list.
std::vector<platform::Rigidbody*> ChainBelow(platform::Component& self,
                                             const std::vector<std::string>& paths) {
    std::vector<platform::Rigidbody*> chain;
    for (const std::string& path : paths) {
        platform::Transform* t = Below(self, path);
        platform::Rigidbody* body = t != nullptr ? t->GetComponent<platform::Rigidbody>() : nullptr;
        if (t != nullptr && body == nullptr)
            platform::Debug::LogError("[ERROR] " + self.gameObject()->name() +
                                      " has no rigidbody at " + path);
        if (body != nullptr)
            chain.push_back(body);
    }
    return chain;
}

void SetChainCollidersEnabled(const std::vector<platform::Ref<platform::Rigidbody>>& chain,
                              bool enabled) {
    for (const auto& ref : chain) {
        if (platform::Rigidbody* body = ref.Get()) {
            // Covers every collider on the body's own object, but none on its children; those need
            // their own entry in the chain.
            for (platform::Collider* collider :
                 body->gameObject()->GetComponents<platform::Collider>())
                collider->SetEnabled(enabled);
        }
    }
}

// Back to its pool: through its pool instance when it has one, else switched
// off; either way under the pool manager again, so that a destroyed body
// does not take the pooled object with it.
void GiveBack(platform::GameObject* instance) {
    PoolManager* pools = PoolManager::Instance();
    if (instance->GetComponent<IPoolInstance>() != nullptr && pools != nullptr)
        pools->RecycleInstance(instance);
    else
        instance->SetActive(false);
    if (pools != nullptr)
        instance->transform()->SetParent(pools->transform(), false);
}

}  // namespace

LimbModule* AmputableLimb::LimbModuleInstance() const {
    return m_limbModuleRecyclable.Get();
}

// With `hide` the limb just vanishes: no piece is taken and the chain's colliders are left alone.
// The joint is shrunk and the trail placed in either case.
void AmputableLimb::DoAmputation(bool hide, platform::GameObject* particlesTrailPrefab,
                                 bool useTrailInBody, LimbModule*& limbModuleInstance) {
    // Cleared first, so the caller sees null on every path where no piece was placed.
    limbModuleInstance = nullptr;
    platform::Transform* joint = m_joint.Get();
    m_cachedTransfom = joint;
    m_cachedParent = joint != nullptr ? joint->parent() : nullptr;
    // Saved on the first cut only. A second cut would find the joint already at zero and overwrite
    // a scale such as (1, 1, 1) with (0, 0, 0), and ResetLimb could not bring the limb back.
    if (joint != nullptr && !m_destroyed)
        m_jointScaleBeforeCut = joint->localScale();

    PoolManager* pools = PoolManager::Instance();
    if (!hide && !m_limbModulesPrefabs.empty()) {
        // The upper bound is exclusive: three prefabs give an index from 0 to 2.
        const int pick = platform::Random::Range(0, static_cast<int>(m_limbModulesPrefabs.size()));
        if (pools == nullptr) {
            platform::Debug::LogWarning("[WARNING] No pool manager for the limbs of " +
                                        gameObject()->name());
        } else if (LimbModule* piece =
                       pools->GetInstance<LimbModule>(m_limbModulesPrefabs[pick].Get())) {
            piece->UseLimb(*this);
            // A piece that could not be placed stays switched off, free for
            // its pool again: it is not this limb's to give back later.
            if (piece->gameObject()->activeSelf()) {
                m_limbModuleRecyclable = piece;
                limbModuleInstance = piece;
            }
        }
        // Runs even when the pool gave no piece, so the cut-off part of the body stops colliding
        // either way.
        SetChainCollidersEnabled(m_rigidbodyChain, false);
    }
    // Zero scale hides the joint and everything below it, yet keeps the transforms in place for
    // ResetLimb to restore.
    if (joint != nullptr)
        joint->SetLocalScale(platform::Vector3::zero());

    if (useTrailInBody && particlesTrailPrefab != nullptr && joint != nullptr) {
        platform::GameObject* trail =
            pools != nullptr ? pools->GetInstance(particlesTrailPrefab) : nullptr;
        if (trail != nullptr) {
            m_bodyBloodTrailParticlesInstance = trail;
            platform::Transform* parent = m_cachedParent.Get();
            // The trail hangs from the joint's parent, since the joint itself now has zero scale
            // and would shrink the trail with it.
            trail->transform()->SetParent(parent, true);
            trail->transform()->SetPosition(joint->position());
            if (parent != nullptr) {
                const platform::Vector3 along = joint->position() - parent->position();
                // Turns the trail to point from the parent bone out through the cut. The limit is
                // on the squared length, so it stands for a distance of 0.00001; closer than that
                // there is no usable direction and the trail keeps its rotation.
                if (along.sqrMagnitude() > 1e-10f)
                    trail->transform()->SetRotation(platform::Quaternion::LookRotation(along));
            }
        }
    }
    m_destroyed = true;
}

void AmputableLimb::ResetLimb() {
    platform::Transform* joint = m_joint.Get();
    if (joint == nullptr)
        return;
    // Without a cut no scale has been saved, and restoring one would overwrite the joint's real
    // scale.
    if (m_destroyed)
        joint->SetLocalScale(m_jointScaleBeforeCut);
    SetChainCollidersEnabled(m_rigidbodyChain, false);
    if (LimbModule* piece = m_limbModuleRecyclable.Get())
        piece->Recycle(true);
    // The reference is dropped once the piece is given back, because the pool may hand it to
    // another limb, and a later reset here must not recycle it again.
    m_limbModuleRecyclable.Reset();
    if (platform::GameObject* trail = m_bodyBloodTrailParticlesInstance.Get())
        GiveBack(trail);
    m_bodyBloodTrailParticlesInstance.Reset();
    m_destroyed = false;
}

void AmputableLimb::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("BodyPart", m_bodyPart, EnumNames(AmputateBodyPart{}));
    reader.Optional("Joint", m_jointPath);
    reader.Optional("RigidbodyChain", m_rigidbodyChainPaths);
    std::vector<std::string> templates;
    // A list in the content replaces the former one. Ids that don't load are reported and left
    // out, so DoAmputation can pick any index without meeting an entry that was null from the
    // start.
    if (reader.Optional("m_limbModulesPrefabs", templates)) {
        m_limbModulesPrefabs.clear();
        for (const std::string& id : templates) {
            platform::GameObject* prefab = Prefabs::Get(id);
            if (prefab == nullptr) {
                reader.Error("m_limbModulesPrefabs", "'" + id + "' couldn't be loaded");
                continue;
            }
            m_limbModulesPrefabs.emplace_back(prefab);
        }
    }
}

// An empty path or list leaves the joint or the chain as it was.
void AmputableLimb::Awake() {
    if (!m_jointPath.empty())
        m_joint = Below(*this, m_jointPath);
    if (!m_rigidbodyChainPaths.empty())
        SetRigidbodyChain(ChainBelow(*this, m_rigidbodyChainPaths));
}

void LimbModule::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("AmputateBodyPart", m_amputateBodyPart, EnumNames(AmputateBodyPart{}));
    reader.Optional("RigidbodyChain", m_rigidbodyChainPaths);
    reader.Optional("m_bloodTrailParticles", m_bloodTrailParticlesPath);
    m_hitSound.Deserialize(reader, "m_hitSound");
}

void LimbModule::Awake() {
    if (!m_rigidbodyChainPaths.empty())
        SetRigidbodyChain(ChainBelow(*this, m_rigidbodyChainPaths));
    if (!m_bloodTrailParticlesPath.empty()) {
        // If nothing is found the reference stays null, and UseLimb then goes without a trail.
        if (platform::Transform* t = Below(*this, m_bloodTrailParticlesPath))
            m_bloodTrailParticles = t->GetComponent<platform::ParticleSystem>();
    }
}

// Both checks return before anything is changed, so a refused piece stays inactive, which
// DoAmputation takes as failure.
void LimbModule::UseLimb(const AmputableLimb& amputableLimb) {
    if (m_rigidbodyChain.empty()) {
        platform::Debug::LogError("[ERROR] Rigidbody chains can not be 0 count.");
        return;
    }
    const auto& source = amputableLimb.RigidbodyChain();
    // The body's chain may be longer, never shorter: a piece with three bodies uses the first
    // three of four, but is refused with two.
    if (source.size() < m_rigidbodyChain.size()) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Rigidbody chains in AmputableLimb.RigidbodyChain.Length should be {0} or "
            "greater.",
            static_cast<int>(m_rigidbodyChain.size())));
        return;
    }
    for (size_t i = 0; i < m_rigidbodyChain.size(); ++i) {
        platform::Rigidbody* body = m_rigidbodyChain[i].Get();
        if (body == nullptr)
            continue;
        platform::Transform* t = body->transform();
        // The first body takes the joint's position and rotation and so carries the piece to the
        // cut. The others copy only a rotation, which gives them the limb's pose while the piece
        // keeps its own bone spacing.
        if (i == 0) {
            if (const platform::Transform* joint = amputableLimb.Joint())
                t->SetPositionAndRotation(joint->position(), joint->rotation());
        } else if (const platform::Rigidbody* match = source[i].Get()) {
            t->SetRotation(match->transform()->rotation());
        }
        // Physics takes over only after this body has been posed; Recycle makes it kinematic
        // again.
        body->SetIsKinematic(false);
    }
    if (platform::ParticleSystem* trail = m_bloodTrailParticles.Get())
        trail->Play(true);
    // Switching on comes last because it marks success for DoAmputation and makes IsFree return
    // false.
    gameObject()->SetActive(true);
}

// The pose is left as it fell, since the next UseLimb sets it anew.
void LimbModule::Recycle(bool /*recycleAll*/) {
    for (const auto& ref : m_rigidbodyChain) {
        if (platform::Rigidbody* body = ref.Get())
            body->SetIsKinematic(true);
    }
    gameObject()->SetActive(false);
}

void LimbModule::OnCollisionEnter(const platform::Collision& /*collision*/) {
    // The sound comes from the piece's own position; the contact point is not used.
    m_hitSound.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

// The active state is the only mark of use, so switching the object on or off elsewhere also
// claims or frees the piece.
bool LimbModule::IsFree() const {
    return !gameObject()->activeSelf();
}

}  // namespace game
