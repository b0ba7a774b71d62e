#include "platform/ui/InputField.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(InputField);

std::string_view InputField::Limited(std::string_view text) const {
    if (m_characterLimit <= 0)
        return text;
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (continuation)
            continue;
        if (characters == m_characterLimit)
            return text.substr(0, i);
        ++characters;
    }
    return text;
}

void InputField::Set(std::string_view text, bool notify) {
    const std::string_view limited = Limited(text);
    if (limited == m_text)
        return;
    m_text = limited;
    if (notify)
        onValueChanged.Invoke(m_text);
}

void InputField::SetCharacterLimit(int limit) {
    m_characterLimit = limit < 0 ? 0 : limit;
    Set(std::string(m_text), true);
}

void InputField::ActivateInputField() {
    if (IsActiveAndInteractable())
        m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused)
        return;
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(PointerEventData& /*eventData*/) {
    ActivateInputField();
}

void InputField::Deserialize(JsonReader& reader) {
    Selectable::Deserialize(reader);
    int limit = m_characterLimit;
    if (reader.Optional("characterLimit", limit)) {
        if (limit < 0)
            reader.Error("characterLimit", "expected 0 (no limit) or more");
        else
            m_characterLimit = limit;
    }
    std::string text;
    if (reader.Optional("text", text))
        m_text = Limited(text);
}

void InputField::OnDisable() {
    m_focused = false;
}

}  // namespace platform
