#include "flow/LoadingScreenVitalUITemplate.h"

#include "needs/VitalStateSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(LoadingScreenVitalUITemplate);

void LoadingScreenVitalUITemplate::SetParts(platform::Image* icon, platform::Image* fillImage) {
    m_icon.Set(icon);
    m_fillImage.Set(fillImage);
}

void LoadingScreenVitalUITemplate::Initialize(float currentLevel,
                                              const VitalStateSO& vitalStateSO) {
    const VitalStateStatusTypes status = vitalStateSO.GetPhysiologicStatus(currentLevel);
    if (status > m_showOnState) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    SetColor(status);
    if (platform::Image* icon = m_icon.Get())
        icon->SetSprite(vitalStateSO.Icon());
    if (platform::Image* fill = m_fillImage.Get())
        fill->SetFillAmount(vitalStateSO.GetNormalizedValue(currentLevel));
}

void LoadingScreenVitalUITemplate::SetColor(VitalStateStatusTypes status) {
    platform::Image* fill = m_fillImage.Get();
    if (fill == nullptr)
        return;
    switch (status) {
        case VitalStateStatusTypes::Critical:
        case VitalStateStatusTypes::Critical2:
            fill->SetColor(m_warningColor);
            break;
        case VitalStateStatusTypes::Critical3:
            fill->SetColor(m_criticalColor);
            break;
        case VitalStateStatusTypes::Normal:
            fill->SetColor(m_normalColor);
            break;
        case VitalStateStatusTypes::None:
            break;
    }
}

void LoadingScreenVitalUITemplate::Awake() {
    m_icon.Resolve(*this, "m_icon");
    m_fillImage.Resolve(*this, "m_fillImage");
}

void LoadingScreenVitalUITemplate::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_type", m_type, kVitalStateTypesNames);
    reader.OptionalEnum("m_showOnState", m_showOnState, kVitalStateStatusTypesNames);
    m_icon.Read(reader, "m_icon");
    m_fillImage.Read(reader, "m_fillImage");
    reader.Optional("m_normalColor", m_normalColor);
    reader.Optional("m_warningColor", m_warningColor);
    reader.Optional("m_criticalColor", m_criticalColor);
}

}  // namespace game
