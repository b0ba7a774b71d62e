#include "actors/progress/ActiveSkillButtonUI.h"

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace game {

REGISTER_COMPONENT(ActiveSkillButtonUI);

void ActiveSkillButtonUI::Awake() {
    VantorButton::Awake();
    ResolvePaths();
    OnPointerDownEvent.Subscribe(this, &ActiveSkillButtonUI::PlaySound);
}

void ActiveSkillButtonUI::OnDestroy() {
    OnPointerDownEvent.Unsubscribe(this, &ActiveSkillButtonUI::PlaySound);
    VantorButton::OnDestroy();
}

void ActiveSkillButtonUI::ResolvePaths() {
    auto find = [this](const std::string& path) -> platform::GameObject* {
        if (path.empty())
            return nullptr;
        platform::Transform* t = transform()->Find(path);
        if (t == nullptr)
            platform::Debug::LogError("[ERROR] " + gameObject()->name() + ": nothing at '" + path +
                                      "'");
        return t != nullptr ? t->gameObject() : nullptr;
    };
    if (platform::GameObject* go = find(m_touchButtonPath))
        m_touchButton = go->GetComponent<platform::Selectable>();
    if (platform::GameObject* go = find(m_imageFillPath))
        m_imageFill = go->GetComponent<platform::Image>();
}

void ActiveSkillButtonUI::PlaySound(platform::GameObject* source) {
    if (!m_inCooldown || source == nullptr)
        return;
    m_errorSound.PlaySound(source->transform()->position(), DamageGroups::None,
                           HearingIntensities::None);
}

void ActiveSkillButtonUI::SetFilled(bool active) {
    if (m_inCooldown || !m_imageFill)
        return;
    platform::GameObject* fill = m_imageFill->gameObject();
    if (fill->activeSelf() == active)
        return;
    fill->SetActive(active);
    m_imageFill->SetFillAmount(1.0f);
}

void ActiveSkillButtonUI::SetCooldown(bool inCooldown, float progress) {
    ConfigureButton(inCooldown);
    if (inCooldown && m_imageFill)
        m_imageFill->SetFillAmount(progress);
}

void ActiveSkillButtonUI::ConfigureButton(bool inCooldown) {
    if (inCooldown == m_inCooldown)
        return;
    if (m_touchButton)
        m_touchButton->SetInteractable(!inCooldown);
    m_inCooldown = inCooldown;
    SetFilled(inCooldown);
}

void ActiveSkillButtonUI::Deserialize(platform::JsonReader& reader) {
    VantorButton::Deserialize(reader);
    reader.Optional("m_touchButton", m_touchButtonPath);
    reader.Optional("m_imageFill", m_imageFillPath);
    m_errorSound.Deserialize(reader, "m_errorSound");
}

}  // namespace game
