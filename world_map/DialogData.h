// One line of a dialog: the text (a localization key or plain text), whether
// the actor says or thinks it, how long it stays, and the actor it hangs
// over when not the speaker itself.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace platform {
class JsonReader;
}

namespace game {

// A speech bubble or a thought bubble.
enum class DialogMode : int32_t { Speech = 0, Thought = 1 };

inline constexpr std::pair<std::string_view, DialogMode> kDialogModeNames[] = {
    {"Speech", DialogMode::Speech},
    {"Thought", DialogMode::Thought},
};

class DialogData {
public:
    // A line shorter than this stays long enough to be read.
    static constexpr float MIN_DURATION = 0.5f;

    DialogData() = default;
    DialogData(bool needToBeLocalized, DialogMode mode, std::string text, float duration,
               platform::GameObject* customTarget = nullptr)
        : m_needToBeLocalized(needToBeLocalized),
          m_mode(mode),
          m_text(std::move(text)),
          m_duration(duration < MIN_DURATION ? MIN_DURATION : duration),
          m_customTarget(customTarget) {}

    // "m_needToBeLocalized" (default true), "m_mode" (a DialogMode name),
    // "m_text" (required), "m_duration" (seconds, at least 0.5). True when
    // the line read cleanly.
    bool Deserialize(platform::JsonReader& reader);

    // The text to show: localized when the line needs it.
    std::string DisplayText() const;

    bool m_needToBeLocalized = true;
    DialogMode m_mode = DialogMode::Speech;
    std::string m_text;
    float m_duration = 2.0f;
    // Whom the bubble hangs over instead of the speaker; empty for the speaker.
    platform::Ref<platform::GameObject> m_customTarget;
};

}  // namespace game
