#include "ui/widgets/VantorToggle.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Toggle.h"
#include "ui/widgets/UISound.h"

namespace game {

REGISTER_COMPONENT(VantorToggle);

const bool VantorToggle::s_runStateReset =
    platform::RunState::Register([] { s_defaultSound = AudioCue(); });

void VantorToggle::Sound() {
    PlayOwnOrDefaultSound(m_sound, s_defaultSound, m_useDefaultAudioClipIfNull, *this);
}

void VantorToggle::OnToggleChanges(bool toggle) {
    if (toggle || m_soundWhenToggleOff)
        Sound();
}

void VantorToggle::Awake() {
    BuildDefaultClickCue(s_defaultSound);
    m_dropdown = GetComponent<platform::Toggle>();
}

void VantorToggle::OnEnable() {
    if (platform::Toggle* toggle = m_dropdown.Get()) {
        toggle->onValueChanged.Subscribe(this, &VantorToggle::OnToggleChanges);
        m_listenedToggle = toggle;
    }
}

void VantorToggle::OnDisable() {
    if (platform::Toggle* toggle = m_listenedToggle.Get())
        toggle->onValueChanged.Unsubscribe(this, &VantorToggle::OnToggleChanges);
    m_listenedToggle.Reset();
}

void VantorToggle::Deserialize(platform::JsonReader& reader) {
    m_sound.Deserialize(reader, "m_sound");
    reader.Optional("m_useDefaultAudioClipIfNull", m_useDefaultAudioClipIfNull);
    reader.Optional("m_soundWhenToggleOff", m_soundWhenToggleOff);
}

}  // namespace game
