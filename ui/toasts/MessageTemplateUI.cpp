#include "ui/toasts/MessageTemplateUI.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(MessageTemplateUI);

void MessageTemplateUI::SetText(std::string_view text) {
    if (VantorText* label = m_text.Get())
        label->SetText(text);
    m_timer.SetTime(m_timeToDestroy);
    m_timerActive = true;
}

void MessageTemplateUI::Destroy() {
    m_timerActive = false;
    platform::Object::Destroy(gameObject());
}

void MessageTemplateUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void MessageTemplateUI::Update() {
    if (m_timerActive && m_timer.Update(platform::Time::deltaTime()))
        Destroy();
}

void MessageTemplateUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_timeToDestroy", m_timeToDestroy);
}

}  // namespace game
