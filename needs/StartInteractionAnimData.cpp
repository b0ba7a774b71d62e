/*
 * Reads the opening's settings from JSON, with the stat as the one field translated here from text
 * to an enum.
 */
#include "needs/StartInteractionAnimData.h"

#include "platform/codec/JsonReader.h"

namespace game {

void StartInteractionAnimData::Deserialize(platform::JsonReader& reader) {
    m_loopSoundAction.Deserialize(reader, "m_loopSoundAction");
    reader.Optional("m_unlockTime", m_unlockTime);
    std::string stat;
    if (reader.Has("m_actorStatModificator") && reader.Optional("m_actorStatModificator", stat)) {
        // An unknown name is reported and the stat keeps its earlier value, None on a fresh
        // object; the fields after it are still read.
        if (auto parsed = ParseActorStatType(stat))
            m_actorStatModificator = *parsed;
        else
            reader.Error("m_actorStatModificator", "unknown stat: " + stat);
    }
    reader.Optional("m_auto", m_auto);
    reader.Optional("m_animState", m_animState);
    reader.Optional("m_animLayer", m_animLayer);
    reader.Optional("m_animatorLootStatesTag", m_animatorLootStatesTag);
    reader.Optional("m_exitParameterName", m_exitParameterName);
}

}  // namespace game
