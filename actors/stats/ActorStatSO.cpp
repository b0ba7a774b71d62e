/*
 * Registers the stat definition as an asset and fills it from JSON. Enum members are written as
 * names there; an unknown name is reported through the reader and leaves the member as it was.
 */
#include "actors/stats/ActorStatSO.h"

#include <string>

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(ActorStatSO);

void ActorStatSO::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_icon", m_icon);
    reader.Optional("m_statNameKey", m_statNameKey);
    reader.Optional("m_hiddenStat", m_hiddenStat);
    std::string type;
    if (reader.Required("m_actorStatType", type)) {
        if (auto parsed = ParseActorStatType(type))
            m_actorStatType = *parsed;
        else
            reader.Error("m_actorStatType", "unknown stat type '" + type + "'");
    }
    std::string mergeOperator;
    // An empty operator string counts as none given: no error is raised, and the default None
    // keeps the stat from being merged.
    if (reader.Optional("m_mergeOperator", mergeOperator) && !mergeOperator.empty()) {
        if (auto parsed = ParseActorStatOperator(mergeOperator))
            m_mergeOperator = *parsed;
        else
            reader.Error("m_mergeOperator", "unknown operator '" + mergeOperator + "'");
    }
    reader.Optional("m_forceFloatMax", m_forceFloatMax);
    reader.Optional("m_maxValue", m_maxValue);
    reader.Optional("m_forceFloatMin", m_forceFloatMin);
    reader.Optional("m_minValue", m_minValue);
    reader.Optional("m_percentFormat", m_percentFormat);
    reader.Optional("m_timeFormat", m_timeFormat);
}

}  // namespace game
