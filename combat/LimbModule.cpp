#include "combat/LimbModule.h"

#include <string>

#include "combat/DamageGroups.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace game {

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
