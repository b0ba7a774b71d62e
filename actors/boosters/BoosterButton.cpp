#include "actors/boosters/BoosterButton.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/widgets/VantorButton.h"

namespace game {

REGISTER_COMPONENT(BoosterButton);

void BoosterButton::Initialize(BoosterController* controller) {
    m_BoosterController = controller;
    gameObject()->SetActive(true);
}

void BoosterButton::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_Booster",
        [this](platform::JsonReader& grant) {
            std::string key;
            if (grant.Required("m_boosterSO", key)) {
                m_Booster.m_boosterSO = platform::AssetDatabase::Load<BoosterSO>(key);
                if (m_Booster.m_boosterSO == nullptr)
                    grant.Error("m_boosterSO", "no booster definition '" + key + "'");
            }
            grant.Optional("m_effectDuration", m_Booster.m_effectDuration);
            grant.Optional("m_totalEffectValue", m_Booster.m_totalEffectValue);
        },
        false);
}

void BoosterButton::OnEnable() {
    if (!m_button)
        m_button = GetComponent<VantorButton>();
    if (VantorButton* button = m_button.Get())
        button->OnClickEvent.Subscribe(this, &BoosterButton::OnClick);
}

void BoosterButton::OnDisable() {
    if (VantorButton* button = m_button.Get())
        button->OnClickEvent.Unsubscribe(this, &BoosterButton::OnClick);
}

void BoosterButton::OnClick(platform::GameObject*) {
    if (BoosterController* controller = m_BoosterController.Get())
        controller->ApplyBooster(m_Booster);
}

}  // namespace game
