#include "world_map/DialogSO.h"

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(DialogSO);

DialogSO::~DialogSO() = default;

void DialogSO::Deserialize(platform::JsonReader& reader) {
    if (reader.Records("m_lines", m_lines, true) && m_lines.empty())
        reader.Error("m_lines", "a dialog has at least one line");
}

}  // namespace game
