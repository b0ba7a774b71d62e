// Setters of a window's parts that a layout may leave out: a missing (null)
// part is skipped.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace game {

inline void SetText(platform::Text* text, std::string_view value) {
    if (text != nullptr)
        text->SetText(value);
}

// Writes only a changed text, so a label refreshed each frame is not rebuilt.
inline void SetTextIfChanged(platform::Text* label, const std::string& text) {
    if (label != nullptr && label->text() != text)
        label->SetText(text);
}

inline void SetShown(platform::GameObject* part, bool shown) {
    if (part != nullptr)
        part->SetActive(shown);
}

inline void SetShown(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

}  // namespace game
