#include "ui/widgets/TabButtonUI.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"

namespace game {

REGISTER_COMPONENT(TabButtonUI);

void TabButtonUI::ToggleTab(bool toggle) {
    if (platform::Image* bg = m_bgImage.Get())
        bg->SetColor(toggle ? m_bgActivateColor : m_bgDeactivateColor);
    if (VantorText* text = m_text.Get())
        text->SetColor(toggle ? m_textActivateColor : m_textDeactivateColor);
    if (platform::Transform* content = m_gameObjectToActivate.Get())
        content->gameObject()->SetActive(toggle);
}

void TabButtonUI::SetColors(platform::Color bgActive, platform::Color textActive,
                            platform::Color bgInactive, platform::Color textInactive) {
    m_bgActivateColor = bgActive;
    m_textActivateColor = textActive;
    m_bgDeactivateColor = bgInactive;
    m_textDeactivateColor = textInactive;
}

platform::GameObject* TabButtonUI::Content() const {
    platform::Transform* content = m_gameObjectToActivate.Get();
    return content != nullptr ? content->gameObject() : nullptr;
}

void TabButtonUI::SetContent(platform::GameObject* content) {
    m_gameObjectToActivate.Set(content != nullptr ? content->transform() : nullptr);
}

void TabButtonUI::HandlerOnClick(platform::GameObject* /*source*/) {
    OnClickEvent.Invoke(this);
}

void TabButtonUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void TabButtonUI::OnEnable() {
    if (VantorButton* button = m_button.Get()) {
        button->OnClickEvent.Subscribe(this, &TabButtonUI::HandlerOnClick);
        m_subscribedButton = button;
    }
}

void TabButtonUI::OnDisable() {
    if (VantorButton* button = m_subscribedButton.Get())
        button->OnClickEvent.Unsubscribe(this, &TabButtonUI::HandlerOnClick);
    m_subscribedButton.Reset();
}

void TabButtonUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_bgActivateColor", m_bgActivateColor);
    reader.Optional("m_textActivateColor", m_textActivateColor);
    reader.Optional("m_bgDeactivateColor", m_bgDeactivateColor);
    reader.Optional("m_textDeactivateColor", m_textDeactivateColor);
}

}  // namespace game
