#include "presentation/CampfireFX.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CampfireFX);

void CampfireFX::SetIsLit(bool lit) {
    m_isLit = lit;
    if (platform::GameObject* effect = m_effect.Get())
        effect->SetActive(lit);
}

void CampfireFX::OnActionFinished() {
    if (!m_isLit)
        SetIsLit(true);
}

void CampfireFX::SetEffect(platform::GameObject* effect) {
    m_effect = effect;
    SetIsLit(m_isLit);
}

void CampfireFX::Awake() {
    if (!m_effect && !m_effectPath.empty())
        if (platform::Transform* child = transform()->Find(m_effectPath))
            m_effect = child->gameObject();
    SetIsLit(false);
}

void CampfireFX::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_effect", m_effectPath);
}

}  // namespace game
