// How the UI widgets play sounds: at the widget's position with no side and
// no hearing intensity, so no creature hears the UI; and the built-in default
// click that buttons, dropdowns and toggles fall back on.
#pragma once

#include <string_view>

namespace platform {
class Component;
class ScriptableObject;
}  // namespace platform

namespace game {

class AudioCue;

inline constexpr std::string_view DEFAULT_CLICK_SOUND_KEY = "Sounds/GeneralClick";

// A built-in resource by key; null while it is missing, without an error
// line, so a widget created before the content is in place asks again.
const platform::ScriptableObject* LoadBuiltInResource(std::string_view key);

// Gives the cue the default click's definition (none when it is missing).
void BuildDefaultClickCue(AudioCue& cue);

void PlayUISound(AudioCue& cue, const platform::Component& widget);

// The widget's own sound when it has one, else the default while the widget
// may fall back on it.
void PlayOwnOrDefaultSound(AudioCue& own, AudioCue& fallback, bool useDefaultIfNull,
                           const platform::Component& widget);

}  // namespace game
