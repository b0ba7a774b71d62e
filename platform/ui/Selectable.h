// The widgets the player works: Selectable is what they share (whether the
// widget is interactable, on its own and through canvas groups); Button
// raises onClick when clicked.
#pragma once

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Selectable : public Component {
public:
    bool interactable() const { return m_interactable; }
    // Counts as a UI write only when the flag changes.
    void SetInteractable(bool value);
    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;

    // Field "interactable", optional.
    void Deserialize(JsonReader& reader) override;

protected:
    // Active, enabled and interactable: what a widget checks before it acts
    // on the pointer.
    bool IsActiveAndInteractable() const { return isActiveAndEnabled() && IsInteractable(); }

private:
    bool m_interactable = true;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace platform
