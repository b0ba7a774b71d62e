#include "actors/boosters/BoosterBarUI.h"

#include "actors/boosters/BoosterData.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

REGISTER_COMPONENT(BoosterBarUI);

void BoosterBarUI::Initialize(platform::GameObject& root) {
    if (BoosterIconUI* icon = m_boosterIconUITemplate.Get()) {
        icon->gameObject()->SetActive(false);
        for (int i = 0; i < INITIAL_COPIES; ++i)
            MakeCopy();
    }
    if (!m_reorderInfoIconController) {
        platform::Debug::LogError("[ERROR] Missing Reorder Info Icon Controller");
        return;
    }
    ReorderIcons();
    m_boosterController = root.GetComponent<BoosterController>();
    if (!m_boosterController) {
        platform::Debug::LogError("[ERROR] Need a booster controller.");
        return;
    }
    if (gameObject()->activeInHierarchy())
        Subscribe(true);
    m_initialized = true;
}

void BoosterBarUI::BoosterAdded(BoosterController& controller, BoosterData& booster) {
    HideIconsOfType(booster);
    BoosterIconUI* icon = TakeFreeIcon();
    if (icon == nullptr)
        return;
    icon->SetBooster(booster, &controller);
    icon->gameObject()->SetActive(true);
}

void BoosterBarUI::BoosterMerged(BoosterController&, BoosterData&) {}

void BoosterBarUI::BoosterRemoved(BoosterController&, BoosterData& booster) {
    HideIconsOfType(booster);
}

void BoosterBarUI::SetTemplate(BoosterIconUI* icon, std::string templateId) {
    m_boosterIconUITemplate = icon;
    m_boosterIconUITemplateId = std::move(templateId);
}

void BoosterBarUI::SetReorderInfoIconController(ReorderInfoIconController* controller) {
    m_reorderInfoIconController = controller;
}

void BoosterBarUI::Subscribe(bool subscribe) {
    BoosterController* controller = m_boosterController.Get();
    if (controller == nullptr || m_subscribed == subscribe)
        return;
    m_subscribed = subscribe;
    if (subscribe)
        controller->AddListener(this);
    else
        controller->RemoveListener(this);
}

BoosterIconUI* BoosterBarUI::MakeCopy() {
    BoosterIconUI* templateIcon = m_boosterIconUITemplate.Get();
    if (templateIcon == nullptr)
        return nullptr;
    auto source = platform::ObjectTemplate::Load(m_boosterIconUITemplateId);
    if (source == nullptr)
        return nullptr;
    platform::GameObject* copy = source->Instantiate(templateIcon->transform()->parent());
    BoosterIconUI* icon = copy != nullptr ? copy->GetComponent<BoosterIconUI>() : nullptr;
    if (icon == nullptr) {
        if (copy != nullptr)
            platform::Object::Destroy(copy);
        platform::Debug::LogError("[ERROR] Booster icon template '" + m_boosterIconUITemplateId +
                                  "' has no BoosterIconUI");
        return nullptr;
    }
    copy->SetActive(false);
    if (m_boosterIconsUI.capacity() < ICONS_CAPACITY)
        m_boosterIconsUI.reserve(ICONS_CAPACITY);
    m_boosterIconsUI.emplace_back(icon);
    return icon;
}

BoosterIconUI* BoosterBarUI::TakeFreeIcon() {
    for (auto it = m_boosterIconsUI.rbegin(); it != m_boosterIconsUI.rend(); ++it) {
        BoosterIconUI* icon = it->Get();
        if (icon != nullptr && !icon->gameObject()->activeSelf())
            return icon;
    }
    BoosterIconUI* icon = MakeCopy();
    if (icon != nullptr)
        ReorderIcons();
    return icon;
}

void BoosterBarUI::HideIconsOfType(const BoosterData& booster) {
    for (const auto& ref : m_boosterIconsUI) {
        BoosterIconUI* icon = ref.Get();
        if (icon != nullptr && icon->gameObject()->activeSelf() &&
            icon->BoosterType() == booster.BoosterType())
            icon->gameObject()->SetActive(false);
    }
}

void BoosterBarUI::ReorderIcons() {
    if (ReorderInfoIconController* reorder = m_reorderInfoIconController.Get())
        reorder->Reorder();
}

void BoosterBarUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_reorderInfoIconController", m_reorderPath);
    reader.Optional("m_boosterIconUITemplate", m_templatePath);
    reader.Optional("m_boosterIconUITemplateId", m_boosterIconUITemplateId);
}

void BoosterBarUI::Awake() {
    if (!m_reorderPath.empty() && !m_reorderInfoIconController)
        m_reorderInfoIconController = FindWidgetPart<ReorderInfoIconController>(
            *this, m_reorderPath, "m_reorderInfoIconController");
    if (!m_templatePath.empty() && !m_boosterIconUITemplate)
        m_boosterIconUITemplate =
            FindWidgetPart<BoosterIconUI>(*this, m_templatePath, "m_boosterIconUITemplate");
}

void BoosterBarUI::OnDestroy() {
    Subscribe(false);
}

}  // namespace game
