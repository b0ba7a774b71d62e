#include "combat/LimbModule.h"

#include <string>

#include "combat/DamageGroups.h"
#include "core/pools/Prefabs.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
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

}  // namespace

void AmputableLimb::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("BodyPart", m_bodyPart, EnumNames(AmputateBodyPart{}));
    reader.Optional("Joint", m_jointPath);
    reader.Optional("RigidbodyChain", m_rigidbodyChainPaths);
    std::vector<std::string> templates;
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
        if (platform::Transform* t = Below(*this, m_bloodTrailParticlesPath))
            m_bloodTrailParticles = t->GetComponent<platform::ParticleSystem>();
    }
}

void LimbModule::UseLimb(const AmputableLimb& amputableLimb) {
    if (m_rigidbodyChain.empty()) {
        platform::Debug::LogError("[ERROR] Rigidbody chains can not be 0 count.");
        return;
    }
    const auto& source = amputableLimb.RigidbodyChain();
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
        if (i == 0) {
            if (const platform::Transform* joint = amputableLimb.Joint())
                t->SetPositionAndRotation(joint->position(), joint->rotation());
        } else if (const platform::Rigidbody* match = source[i].Get()) {
            t->SetRotation(match->transform()->rotation());
        }
        body->SetIsKinematic(false);
    }
    if (platform::ParticleSystem* trail = m_bloodTrailParticles.Get())
        trail->Play(true);
    gameObject()->SetActive(true);
}

void LimbModule::Recycle(bool /*recycleAll*/) {
    for (const auto& ref : m_rigidbodyChain) {
        if (platform::Rigidbody* body = ref.Get())
            body->SetIsKinematic(true);
    }
    gameObject()->SetActive(false);
}

void LimbModule::OnCollisionEnter(const platform::Collision& /*collision*/) {
    m_hitSound.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

bool LimbModule::IsFree() const {
    return !gameObject()->activeSelf();
}

}  // namespace game
