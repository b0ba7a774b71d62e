#include "ui/floating/FloatingLabelUI.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/floating/FloatingUI.h"

namespace game {

REGISTER_COMPONENT(FloatingLabelUI);

void FloatingLabelUI::Awake() {
    ForEachPart(PartResolver(*this));
    if (!m_quantityLabel.Get())
        m_quantityLabel.Set(gameObject()->GetComponentInChildren<platform::Text>(true));
    if (!m_icon.Get())
        m_icon.Set(gameObject()->GetComponentInChildren<platform::Image>(true));
}

game::FloatingUI* FloatingLabelUI::FloatingUI() const {
    return GetComponent<game::FloatingUI>();
}

void FloatingLabelUI::SetText(std::string_view text, std::string_view icon) {
    if (platform::Text* label = m_quantityLabel.Get())
        label->SetText(text);
    if (platform::Image* image = m_icon.Get()) {
        image->SetSprite(icon);
        image->gameObject()->SetActive(!icon.empty());
    }
}

void FloatingLabelUI::SetText(std::string_view text, const platform::Color& color,
                              std::string_view icon, bool avoidIconColor) {
    if (platform::Image* image = m_icon.Get())
        image->SetColor(avoidIconColor ? platform::Color::white() : color);
    if (platform::Text* label = m_quantityLabel.Get())
        label->SetColor(color);
    SetText(text, icon);
}

void FloatingLabelUI::Recycle(float delay) {
    StopCoroutine(m_recycleRoutine);
    m_recycleRoutine = {};
    // A label already off has nothing left to switch off, and an inactive
    // component cannot run the routine.
    if (!isActiveAndEnabled())
        return;
    m_recycleRoutine = StartCoroutine(SwitchOffAfter(delay));
}

platform::Routine FloatingLabelUI::SwitchOffAfter(float delay) {
    co_await platform::WaitForSeconds(delay);
    m_recycleRoutine = {};
    gameObject()->SetActive(false);
}

void FloatingLabelUI::Recycle(bool /*recycleAll*/) {
    StopCoroutine(m_recycleRoutine);
    m_recycleRoutine = {};
    gameObject()->SetActive(false);
}

bool FloatingLabelUI::IsFree() const {
    return !gameObject()->activeSelf();
}

void FloatingLabelUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
