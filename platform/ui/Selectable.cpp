#include "platform/ui/Selectable.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"

namespace platform {

REGISTER_COMPONENT(Button);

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
