// The game's dropdown: adds the click sound to a toolkit dropdown beside it,
// when it is tapped and again when a new value is chosen.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/PointerEvents.h"
#include "presentation/AudioCue.h"

namespace platform {
class Dropdown;
}

namespace game {

class VantorDropdown : public platform::Component,
                       public platform::IPointerDownHandler,
                       public platform::IPointerUpHandler {
public:
    // Without a sound of its own, the shared default click while
    // useDefaultAudioClipIfNull is on; otherwise its sound.
    void Sound();
    // A new value was chosen.
    void OnDropDownChanges(int index);

    AudioCue& SoundCue() { return m_sound; }
    bool UseDefaultAudioClipIfNull() const { return m_useDefaultAudioClipIfNull; }
    void SetUseDefaultAudioClipIfNull(bool value) { m_useDefaultAudioClipIfNull = value; }
    platform::Dropdown* Dropdown() const { return m_dropdown.Get(); }
    static const AudioCue& DefaultSound() { return s_defaultSound; }

    // Takes the press, as a trigger on the dropdown does, so the release
    // comes back here.
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fields "m_sound" (a sound definition key) and
    // "m_useDefaultAudioClipIfNull", both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    AudioCue m_sound;
    bool m_useDefaultAudioClipIfNull = true;
    platform::Ref<platform::Dropdown> m_dropdown;
    platform::Ref<platform::Dropdown> m_listenedDropdown;

    static inline AudioCue s_defaultSound;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;
};

}  // namespace game
