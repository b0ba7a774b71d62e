/*
 * Turns one random number into a set of severed limbs: it decides how many come off, where in the
 * limb list the search starts and how hard each one is thrown. AmputateRandomParts gets the count
 * from LimbsToAmputate and hands each free limb it meets to Amputate, which cuts it and passes one
 * rigidbody to Push. The limb list has to be filled first, by SetAmputableLimbs or by Awake. The
 * pelvis scale must be recorded before the torso is hidden, since Recycle writes that scale back
 * when the body is reused.
 */
#include "combat/AmputateController.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "actors/actions/AnimatorHelper.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(AmputateController);

namespace {

// The first transform named `name` at or below `root`, depth first.
platform::Transform* FindBone(platform::Transform* root, std::string_view name) {
    if (root == nullptr)
        return nullptr;
    // A parent is tested before its children, so with duplicate names the one met first in
    // hierarchy order wins.
    if (root->gameObject()->name() == name)
        return root;
    for (platform::Transform* child : root->children()) {
        if (platform::Transform* found = FindBone(child, name))
            return found;
    }
    return nullptr;
}

// An empty id gives null without a lookup; Deserialize reports a null result for a field that is
// present as an error.
platform::GameObject* Template(const std::string& id) {
    return id.empty() ? nullptr : Prefabs::Get(id);
}

}  // namespace

void AmputateController::SetLimbAmputationChancesLow(std::vector<float> chances) {
    m_limbAmputationChancesLow = std::move(chances);
}

void AmputateController::SetLimbAmputationChancesHigh(std::vector<float> chances) {
    m_limbAmputationChancesHigh = std::move(chances);
}

// Keeps one entry per stored reference, so positions match the internal order; an entry is null
// when its limb no longer exists.
std::vector<AmputableLimb*> AmputateController::AmputableLimbs() const {
    std::vector<AmputableLimb*> limbs;
    limbs.reserve(m_amputableLimbs.size());
    for (const auto& ref : m_amputableLimbs)
        limbs.push_back(ref.Get());
    return limbs;
}

// Replaces the whole list. The order matters, because the random value is turned into an index
// into it. Limbs set before Awake are kept when no paths were deserialized.
void AmputateController::SetAmputableLimbs(const std::vector<AmputableLimb*>& limbs) {
    m_amputableLimbs.assign(limbs.begin(), limbs.end());
}

int AmputateController::LimbsToAmputate(const AmputationOptions& options, int limbCount) const {
    const std::vector<float>& table = options.UseHighAmputationChances()
                                          ? m_limbAmputationChancesHigh
                                          : m_limbAmputationChancesLow;
    int count = static_cast<int>(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        // Stops at the first entry the value reaches, so the table has to fall: an entry higher
        // than an earlier one could never decide the count. With the default low table, 0.25 is
        // below 0.95 and 0.3 but reaches 0.2 at index 2, so two limbs come off.
        if (options.RandomValue() >= table[i]) {
            count = static_cast<int>(i);
            break;
        }
    }
    // The minimum is applied before the cap, so a body without limbs still yields 0 even when at
    // least one cut is demanded.
    count = std::max(count, options.MayAmputateNothing() ? 0 : 1);
    return std::clamp(count, 0, std::max(limbCount, 0));
}

// The options are a copy, so the changes made between passes never reach the caller. The same
// random value sets both the count and the starting limb; nothing is drawn anew here.
void AmputateController::AmputateRandomParts(AmputationOptions options, bool onlyOnePart) {
    const int limbCount = static_cast<int>(m_amputableLimbs.size());
    const int passes = onlyOnePart ? std::min(1, limbCount) : LimbsToAmputate(options, limbCount);
    if (limbCount > 0) {
        // Every pass starts at the same limb: the limb cut by the previous
        // pass is taken, so each pass cuts the next free one after it.
        // nearbyint rounds halves to the even neighbour.
        const int start = static_cast<int>(std::nearbyint(
            std::clamp(options.RandomValue(), 0.0f, 1.0f) * static_cast<float>(limbCount)));
        for (int pass = 0; pass < passes; ++pass) {
            // Once cleared, the flag stays cleared for the later passes, as it is combined with
            // its own previous value.
            options.SetAllowHidingLimbs(options.AllowHidingLimbs() && options.RandomValue() > 0.5f);
            int index = start;
            // Looks at each list entry at most once, so a pass ends without a cut when no limb is
            // free. The start may equal limbCount (a value of 1.0 with five limbs gives 5); the
            // check below turns that into index 0 before the list is read.
            for (int tries = 0; tries < limbCount; ++tries, ++index) {
                if (index >= limbCount)
                    index = 0;
                AmputableLimb* limb = m_amputableLimbs[static_cast<size_t>(index)].Get();
                if (limb == nullptr || limb->Destroyed())
                    continue;
                Amputate(limb->BodyPart(), options);
                break;
            }
        }
    }
    if (options.HideTorso()) {
        if (platform::Transform* pelvis = m_pelvis.Get()) {
            // Records the scale now in case Start hasn't run yet; after the next line the original
            // would be lost and Recycle could not restore it.
            RecordPelvisScale();
            pelvis->SetLocalScale(platform::Vector3::zero());
        }
    }
    m_explodeSound.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

void AmputateController::Amputate(AmputateBodyPart bodyPart, AmputationOptions options) {
    platform::Animator* animator = nullptr;
    // The helper's animator takes precedence; the search through the children is only the
    // fallback.
    if (AnimatorHelper* helper = gameObject()->GetComponent<AnimatorHelper>())
        animator = helper->GetAnimator();
    if (animator == nullptr)
        animator = gameObject()->GetComponentInChildren<platform::Animator>();
    if (animator != nullptr && animator->enabled())
        platform::Debug::LogError("[ERROR] You should disable the animator first");

    AmputableLimb* limb = FindLimb(bodyPart);
    if (limb == nullptr || limb->Destroyed())
        return;

    // Carried for the weapons' amputation types; the cut itself never hides.
    const auto types = static_cast<int32_t>(options.GetAmputableOptionTypes());
    const auto separate = static_cast<int32_t>(AmputableOptionTypes::Separate);
    const auto explode = static_cast<int32_t>(AmputableOptionTypes::Explode);
    // Separate alone clears the flag, both bits together leave it as it came in, and any other
    // combination, Explode alone or neither, sets it.
    if ((types & (separate | explode)) == separate)
        options.SetAllowHidingLimbs(false);
    else if ((types & (separate | explode)) != (separate | explode))
        options.SetAllowHidingLimbs(true);

    // The effect is played before the cut, while the joint is still untouched. A missing template
    // or particle manager skips only the effect, not the amputation.
    if (platform::Transform* joint = limb->Joint()) {
        platform::GameObject* fx = m_particleFx.Get();
        ParticleSystemManager* particles = ParticleSystemManager::Instance();
        if (fx != nullptr && particles != nullptr)
            particles->Play(fx, joint->position(), true);
    }

    // Stays null when the cut produces no loose piece, which decides below which body gets pushed.
    LimbModule* piece = nullptr;
    limb->DoAmputation(false, m_particleTrailPrefab.Get(), options.UseChestParticles(), piece);

    // Only the first body of a chain is pushed. The piece's chain is used when there is a piece,
    // otherwise the limb's own; a piece with an empty chain gets no push, and the limb's bodies
    // are not used in its place.
    platform::Rigidbody* body = nullptr;
    if (piece != nullptr && !piece->RigidbodyChain().empty())
        body = piece->RigidbodyChain().front().Get();
    else if (piece == nullptr && !limb->RigidbodyChain().empty())
        body = limb->RigidbodyChain().front().Get();
    if (body != nullptr)
        Push(*body, piece != nullptr, options);
}

void AmputateController::Push(platform::Rigidbody& body, bool withPiece,
                              const AmputationOptions& options) {
    if (!options.UseAttackPosition()) {
        // The blast is centred one up vector above the controller's position. VelocityChange
        // applies the force as a change of speed regardless of the body's mass.
        body.AddExplosionForce(EXPLOSION_FORCE, transform()->position() + platform::Vector3::up(),
                               EXPLOSION_RADIUS, EXPLOSION_UPWARDS_MODIFIER,
                               platform::ForceMode::VelocityChange);
        return;
    }
    const float a = std::clamp(options.RandomValue(), 0.0f, 1.0f);
    // Not normalized, so a body farther from the attack position is thrown harder.
    const platform::Vector3 away = body.transform()->position() - options.AttackPosition();
    const platform::Vector3 up = platform::Vector3::up();
    // The force factors run from their low to their high value with the
    // death's random number.
    const float directionFactor =
        FORCE_DIRECTION_MODIFIER_LOW +
        (FORCE_DIRECTION_MODIFIER_HIGH - FORCE_DIRECTION_MODIFIER_LOW) * a;
    const float upFactor =
        FORCE_UP_MODIFIER_LOW + (FORCE_UP_MODIFIER_HIGH - FORCE_UP_MODIFIER_LOW) * a;
    // With a random value of 0.25, a loose piece gets (away + up) * 1.25, while a limb still on
    // the body gets away * 2.75 + up * 1.25.
    const platform::Vector3 change =
        withPiece ? (away + up) * (1.0f + a) : away * directionFactor + up * upFactor;
    body.AddForce(change, platform::ForceMode::VelocityChange);
}

void AmputateController::Recycle(bool /*recycleAll*/) {
    // Without a recorded scale the pelvis is left alone; otherwise the default of one would
    // overwrite the model's real scale.
    if (platform::Transform* pelvis = m_pelvis.Get(); pelvis != nullptr && m_pelvisScaleRecorded)
        pelvis->SetLocalScale(m_originalPelvisScale);
    for (const auto& ref : m_amputableLimbs) {
        if (AmputableLimb* limb = ref.Get())
            limb->ResetLimb();
    }
}

void AmputateController::AutoConfigureLimbsEditorOnly() {
    auto* skinned = gameObject()->GetComponentInChildren<platform::SkinnedMeshRenderer>(true);
    platform::Transform* root = skinned != nullptr ? skinned->rootBone() : nullptr;
    if (root == nullptr) {
        platform::Debug::LogError("[ERROR] " + gameObject()->name() +
                                  " has no skinned mesh with a root bone");
        return;
    }
    // Set before the limbs are handled, so the pelvis changes even if no bone matches.
    m_pelvis = root;
    for (const auto& ref : m_amputableLimbs) {
        AmputableLimb* limb = ref.Get();
        if (limb == nullptr)
            continue;
        std::vector<std::string_view> names;
        switch (limb->BodyPart()) {
            case AmputateBodyPart::None:
                // Moves on to the next limb, not just out of the switch, so this limb keeps its
                // joint and chain.
                continue;
            case AmputateBodyPart::LegRight:
                names = {"R_UpperLeg", "R_LowerLeg", "R_Foot"};
                break;
            case AmputateBodyPart::LegLeft:
                names = {"L_UpperLeg", "L_LowerLeg", "L_Foot"};
                break;
            case AmputateBodyPart::ArmRight:
                names = {"R_UpperArm", "R_LowerArm", "R_Hand"};
                break;
            case AmputateBodyPart::ArmLeft:
                names = {"L_UpperArm", "L_LowerArm", "L_Hand"};
                break;
            case AmputateBodyPart::Head:
                names = {"Head"};
                break;
            default:
                platform::Debug::LogError("[ERROR] Unknown AmputateBodyPart " +
                                          std::to_string(static_cast<int>(limb->BodyPart())) +
                                          " in " + gameObject()->name());
                continue;
        }
        std::vector<platform::Rigidbody*> chain;
        for (size_t i = 0; i < names.size(); ++i) {
            platform::Transform* bone = FindBone(root, names[i]);
            if (bone == nullptr)
                continue;
            // Only the first name sets the joint. If that bone is missing, the old joint stays,
            // while the bodies of the other bones still enter the chain.
            if (i == 0)
                limb->SetJoint(bone);
            if (auto* body = bone->GetComponent<platform::Rigidbody>())
                chain.push_back(body);
        }
        // The chain follows the name order, upper bone first, and Amputate pushes its front body.
        // An empty result replaces the old chain too.
        limb->SetRigidbodyChain(chain);
    }
}

void AmputateController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_amputableLimbs", m_amputableLimbPaths);
    reader.Optional("m_pelvis", m_pelvisPath);
    std::string id;
    if (reader.Optional("m_particleFx", id)) {
        m_particleFx = Template(id);
        if (!m_particleFx)
            reader.Error("m_particleFx", "'" + id + "' couldn't be loaded");
    }
    id.clear();
    if (reader.Optional("m_particleTrailPrefab", id)) {
        m_particleTrailPrefab = Template(id);
        if (!m_particleTrailPrefab)
            reader.Error("m_particleTrailPrefab", "'" + id + "' couldn't be loaded");
    }
    m_explodeSound.Deserialize(reader, "m_explodeSound");
    reader.Optional("LIMB_AMPUTATION_CHANCES_LOW", m_limbAmputationChancesLow);
    reader.Optional("LIMB_AMPUTATION_CHANCES_HIGH", m_limbAmputationChancesHigh);
}

void AmputateController::Awake() {
    if (!m_pelvisPath.empty()) {
        m_pelvis = m_pelvisPath == "." ? transform() : transform()->Find(m_pelvisPath);
        if (!m_pelvis)
            platform::Debug::LogError("[ERROR] " + gameObject()->name() + " can't find " +
                                      m_pelvisPath);
    }
    // Deserialized paths win and replace limbs set earlier; without paths, limbs already set are
    // kept, and only an empty list triggers the search below this object. A path that leads to no
    // limb is logged and left out, so the list can be shorter than the paths.
    if (!m_amputableLimbPaths.empty()) {
        m_amputableLimbs.clear();
        for (const std::string& path : m_amputableLimbPaths) {
            platform::Transform* t = path == "." ? transform() : transform()->Find(path);
            AmputableLimb* limb = t != nullptr ? t->GetComponent<AmputableLimb>() : nullptr;
            if (limb == nullptr) {
                platform::Debug::LogError("[ERROR] " + gameObject()->name() +
                                          " has no amputable limb at " + path);
                continue;
            }
            m_amputableLimbs.emplace_back(limb);
        }
    } else if (m_amputableLimbs.empty()) {
        SetAmputableLimbs(gameObject()->GetComponentsInChildren<AmputableLimb>(true));
    }
}

void AmputateController::Start() {
    RecordPelvisScale();
}

void AmputateController::RecordPelvisScale() {
    // The first recording stands. If the torso was hidden before Start ran, a second recording
    // would store zero as the original scale.
    if (m_pelvisScaleRecorded)
        return;
    // With no pelvis the flag stays false, so a later call can still record.
    if (platform::Transform* pelvis = m_pelvis.Get()) {
        m_originalPelvisScale = pelvis->localScale();
        m_pelvisScaleRecorded = true;
    }
}

// Also returns limbs that are already cut; Amputate checks for that itself.
AmputableLimb* AmputateController::FindLimb(AmputateBodyPart bodyPart) const {
    for (const auto& ref : m_amputableLimbs) {
        if (AmputableLimb* limb = ref.Get(); limb != nullptr && limb->BodyPart() == bodyPart)
            return limb;
    }
    return nullptr;
}

}  // namespace game
