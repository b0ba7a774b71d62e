#include "world_map/DialogData.h"

#include "platform/codec/JsonReader.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

bool DialogData::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_needToBeLocalized", m_needToBeLocalized);
    reader.OptionalEnum("m_mode", m_mode, kDialogModeNames);
    if (reader.Required("m_text", m_text) && m_text.empty())
        reader.Error("m_text", "a dialog line has a text");
    if (reader.Optional("m_duration", m_duration) && !(m_duration >= MIN_DURATION))
        reader.Error("m_duration", "a dialog line lasts at least 0.5 s");
    return reader.Finish();
}

std::string DialogData::DisplayText() const {
    return m_needToBeLocalized ? VantorLocalization::Get(m_text) : m_text;
}

}  // namespace game
