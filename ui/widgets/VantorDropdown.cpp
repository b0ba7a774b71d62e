#include "ui/widgets/VantorDropdown.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Dropdown.h"
#include "ui/widgets/UISound.h"

namespace game {

REGISTER_COMPONENT(VantorDropdown);

const bool VantorDropdown::s_runStateReset =
    platform::RunState::Register([] { s_defaultSound = AudioCue(); });

void VantorDropdown::Sound() {
    PlayOwnOrDefaultSound(m_sound, s_defaultSound, m_useDefaultAudioClipIfNull, *this);
}

void VantorDropdown::OnDropDownChanges(int /*index*/) {
    Sound();
}

void VantorDropdown::OnPointerDown(platform::PointerEventData& /*eventData*/) {}

void VantorDropdown::OnPointerUp(platform::PointerEventData& /*eventData*/) {
    Sound();
}

void VantorDropdown::Awake() {
    BuildDefaultClickCue(s_defaultSound);
    m_dropdown = GetComponent<platform::Dropdown>();
}

void VantorDropdown::OnEnable() {
    if (platform::Dropdown* dropdown = m_dropdown.Get()) {
        dropdown->onValueChanged.Subscribe(this, &VantorDropdown::OnDropDownChanges);
        m_listenedDropdown = dropdown;
    }
}

void VantorDropdown::OnDisable() {
    if (platform::Dropdown* dropdown = m_listenedDropdown.Get())
        dropdown->onValueChanged.Unsubscribe(this, &VantorDropdown::OnDropDownChanges);
    m_listenedDropdown.Reset();
}

void VantorDropdown::Deserialize(platform::JsonReader& reader) {
    m_sound.Deserialize(reader, "m_sound");
    reader.Optional("m_useDefaultAudioClipIfNull", m_useDefaultAudioClipIfNull);
}

}  // namespace game
