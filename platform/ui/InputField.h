// A field the player types into (a name, an amount). The text never holds
// more than characterLimit characters; editing ends when the field loses
// focus, which raises onEndEdit.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class InputField : public Selectable, public IPointerClickHandler {
public:
    // Raised with the new text whenever it changes, and only then.
    Event<const std::string&> onValueChanged;
    // Raised with the text when a focused field loses focus.
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    // As if typed: cut to the character limit (never inside a UTF-8
    // sequence).
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    // In characters; 0 for no limit, negative reads as 0. A lower limit cuts
    // the current text (raising onValueChanged).
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);

    bool isFocused() const { return m_focused; }
    // Focuses the field; refused unless it is active and interactable.
    void ActivateInputField();
    // Ends the edit of a focused field.
    void DeactivateInputField();

    // A click focuses the field.
    void OnPointerClick(PointerEventData& eventData) override;

    // Fields "text", "characterLimit", "interactable", all optional.
    void Deserialize(JsonReader& reader) override;

    // Losing the object drops the focus without ending the edit.
    void OnDisable() override;

private:
    void Set(std::string_view text, bool notify);
    std::string_view Limited(std::string_view text) const;

    std::string m_text;
    int m_characterLimit = 0;
    bool m_focused = false;
};

}  // namespace platform
