// The game's toggle: adds the click sound to a toolkit toggle beside it, when
// it turns on and, unless told otherwise, when it turns off.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/AudioCue.h"

namespace platform {
class Toggle;
}

namespace game {

class VantorToggle : public platform::Component {
public:
    // Without a sound of its own, the shared default click while
    // useDefaultAudioClipIfNull is on; otherwise its sound.
    void Sound();
    // The toggle's new state: on plays the sound, off only with
    // soundWhenToggleOff.
    void OnToggleChanges(bool toggle);

    AudioCue& SoundCue() { return m_sound; }
    bool UseDefaultAudioClipIfNull() const { return m_useDefaultAudioClipIfNull; }
    void SetUseDefaultAudioClipIfNull(bool value) { m_useDefaultAudioClipIfNull = value; }
    bool SoundWhenToggleOff() const { return m_soundWhenToggleOff; }
    void SetSoundWhenToggleOff(bool value) { m_soundWhenToggleOff = value; }
    platform::Toggle* Toggle() const { return m_dropdown.Get(); }
    static const AudioCue& DefaultSound() { return s_defaultSound; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fields "m_sound" (a sound definition key), "m_useDefaultAudioClipIfNull"
    // and "m_soundWhenToggleOff", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    AudioCue m_sound;
    bool m_useDefaultAudioClipIfNull = true;
    bool m_soundWhenToggleOff = true;
    // The toolkit toggle, under the name the templates know it by.
    platform::Ref<platform::Toggle> m_dropdown;
    platform::Ref<platform::Toggle> m_listenedToggle;

    static inline AudioCue s_defaultSound;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;
};

}  // namespace game
