/*
 * Links a body part to the damage target it stands for, and gives testing dummies their health and
 * their death. Reading the definition only stores a path; Awake turns it into a target, so the
 * fields have to be read before the part wakes. GetDamageTarget then answers from that one lookup
 * or from SetDamageTarget.
 */
#include "combat/ProxyDamageTarget.h"

#include "combat/BasicDamageTarget.h"
#include "core/grid/GridEntity.h"
#include "core/math/Truncation.h"
#include "creatures/HearingListener.h"
#include "creatures/NPCBrain.h"
#include "creatures/VisualTarget.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ProxyDamageTarget);
REGISTER_COMPONENT(DummyDamageTargetForTesting);

void ProxyDamageTarget::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_damageTarget", m_damageTargetPath);
}

void ProxyDamageTarget::Awake() {
    // A target already set through SetDamageTarget wins over the path, and an empty path is no
    // error.
    if (m_damageTargetPath.empty() || m_damageTarget)
        return;
    platform::Transform* root = transform()->root();
    platform::Transform* found = root != nullptr ? root->Find(m_damageTargetPath) : nullptr;
    // The root itself may carry the target, so its bare name is accepted when Find gives nothing.
    if (found == nullptr && root != nullptr && root->gameObject()->name() == m_damageTargetPath)
        found = root;
    if (found != nullptr)
        m_damageTarget = found->gameObject()->GetComponent<DamageTarget>();
    if (!m_damageTarget)
        platform::Debug::LogError("[ERROR] No damage target at " + m_damageTargetPath +
                                  " for the proxy " + gameObject()->name());
}

void DummyDamageTargetForTesting::Awake() {
    BasicDamageTarget::Awake();
    Initialize(static_cast<float>(TruncatedInt(m_serverMaxHealth)));
}

void DummyDamageTargetForTesting::Kill(const Damage& damage) {
    BasicDamageTarget::Kill(damage);
    if (auto* brain = GetComponent<NPCBrain>())
        brain->Death();
    if (auto* eyes = GetComponent<VisualTarget>())
        eyes->UnRegister();
    if (auto* ears = GetComponent<HearingListener>())
        ears->UnRegister();
    if (auto* grid = GetComponent<GridEntity>())
        grid->RemoveFromGrid();
    // Comes last, so that the steps above still run on an active object.
    gameObject()->SetActive(false);
}

void DummyDamageTargetForTesting::Deserialize(platform::JsonReader& reader) {
    BasicDamageTarget::Deserialize(reader);
    reader.Optional("m_serverMaxHealth", m_serverMaxHealth);
}

}  // namespace game
