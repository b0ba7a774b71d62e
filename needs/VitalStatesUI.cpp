#include "needs/VitalStatesUI.h"

#include <string>

#include "camera_hud/HudWrites.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"

namespace game {
namespace {

std::string NeedName(VitalStateTypes type) {
    for (const auto& [name, value] : kVitalStateTypesNames) {
        if (value == type)
            return std::string(name);
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace

REGISTER_COMPONENT(VitalStateUITemplate);
REGISTER_COMPONENT(VitalStatesUI);

REGISTER_RUN_STATE_RESET(VitalStatesUI::ResetRefreshRequest);

// --- VitalStateUITemplate ---

void VitalStateUITemplate::SetParts(platform::Image* icon, platform::Image* percentageImage) {
    m_icon.Set(icon);
    m_percentageImage.Set(percentageImage);
}

void VitalStateUITemplate::Awake() {
    m_icon.Resolve(*this, "m_icon");
    m_percentageImage.Resolve(*this, "m_percentageImage");
}

VitalState* VitalStateUITemplate::CurrentVitalState() const {
    return m_owner ? m_currentVitalState : nullptr;
}

void VitalStateUITemplate::Bind(VitalState* need, VitalStatesController* owner) {
    m_currentVitalState = need;
    m_owner = owner;
    if (need != nullptr && need->VitalStateSo() != nullptr)
        hud::SetSprite(m_icon.Get(), need->VitalStateSo()->Icon());
    Refresh();
}

void VitalStateUITemplate::Refresh() {
    const VitalState* need = CurrentVitalState();
    if (need == nullptr)
        return;
    const VitalStateStatusTypes status = need->VitalStateStatus();
    if (m_showAlways)
        hud::SetActive(gameObject(), true);
    else if (m_showOnState != VitalStateStatusTypes::None)
        hud::SetActive(gameObject(), static_cast<int>(status) >= static_cast<int>(m_showOnState));
    platform::Image* fill = m_percentageImage.Get();
    hud::SetFillAmount(fill, need->ActualValueNormalized());
    switch (status) {
        case VitalStateStatusTypes::Normal:
            hud::SetColor(fill, m_normalColor);
            break;
        case VitalStateStatusTypes::Critical:
        case VitalStateStatusTypes::Critical2:
            hud::SetColor(fill, m_warningColor);
            break;
        case VitalStateStatusTypes::Critical3:
            hud::SetColor(fill, m_criticalColor);
            break;
        case VitalStateStatusTypes::None:
            break;
    }
}

void VitalStateUITemplate::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_type", m_type, kVitalStateTypesNames);
    reader.OptionalEnum("m_showOnState", m_showOnState, kVitalStateStatusTypesNames);
    reader.Optional("m_showAlways", m_showAlways);
    m_icon.Read(reader, "m_icon");
    m_percentageImage.Read(reader, "m_percentageImage");
    reader.Optional("m_normalColor", m_normalColor);
    reader.Optional("m_warningColor", m_warningColor);
    reader.Optional("m_criticalColor", m_criticalColor);
}

// --- VitalStatesUI ---

void VitalStatesUI::SetTemplates(std::vector<VitalStateUITemplate*> templates) {
    m_templates.clear();
    for (VitalStateUITemplate* t : templates) {
        m_templates.emplace_back();
        m_templates.back().Set(t);
    }
}

std::vector<VitalStateUITemplate*> VitalStatesUI::Templates() const {
    std::vector<VitalStateUITemplate*> out;
    for (const auto& part : m_templates)
        out.push_back(part.Get());
    return out;
}

void VitalStatesUI::Awake() {
    for (auto& part : m_templates)
        part.Resolve(*this, "m_templates");
}

void VitalStatesUI::Initialize(Survivor* survivor) {
    m_survivor = survivor;
    VitalStatesController* needs =
        survivor != nullptr ? survivor->gameObject()->GetComponent<VitalStatesController>()
                            : nullptr;
    for (const auto& part : m_templates) {
        VitalStateUITemplate* bar = part.Get();
        if (bar == nullptr || bar->Type() == VitalStateTypes::None)
            continue;
        hud::SetActive(bar->gameObject(), true);
        VitalState* need = needs != nullptr ? needs->GetVitalState(bar->Type()) : nullptr;
        if (need == nullptr) {
            platform::Debug::LogError("[ERROR] The survivor has no vital state " +
                                      NeedName(bar->Type()) + " for its need bar.");
            bar->Bind(nullptr, nullptr);
            continue;
        }
        bar->Bind(need, needs);
    }
    m_initialized = true;
    m_nextCheck = platform::Time::unscaledTime() + m_timeToRefreshUI;
}

void VitalStatesUI::UnregisterSurvivor(Survivor* survivor) {
    if (survivor == nullptr || survivor != m_survivor.Get())
        return;
    m_survivor = nullptr;
    m_initialized = false;
}

void VitalStatesUI::FixedUpdate() {
    if (!m_initialized)
        return;
    const float now = platform::Time::unscaledTime();
    if (now < m_nextCheck && !s_checkNow)
        return;
    m_nextCheck = now + m_timeToRefreshUI;
    s_checkNow = false;
    for (const auto& part : m_templates) {
        if (VitalStateUITemplate* bar = part.Get();
            bar != nullptr && bar->Type() != VitalStateTypes::None)
            bar->Refresh();
    }
}

void VitalStatesUI::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> paths;
    if (reader.Optional("m_templates", paths)) {
        m_templates.clear();
        for (std::string& path : paths) {
            m_templates.emplace_back();
            m_templates.back().path = std::move(path);
            m_templates.back().named = true;
        }
    }
    reader.Optional("m_timeToRefreshUI", m_timeToRefreshUI);
}

}  // namespace game
