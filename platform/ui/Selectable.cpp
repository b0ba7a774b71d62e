#include "platform/ui/Selectable.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiWriteCounter.h"

namespace platform {

REGISTER_COMPONENT(Button);

void Selectable::SetInteractable(bool value) {
    if (value == m_interactable)
        return;
    m_interactable = value;
    UiWriteCounter::Note();
}

bool Selectable::IsInteractable() const {
    return m_interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Selectable::Deserialize(JsonReader& reader) {
    reader.Optional("interactable", m_interactable);
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    if (IsActiveAndInteractable())
        onClick.Invoke();
}

}  // namespace platform
