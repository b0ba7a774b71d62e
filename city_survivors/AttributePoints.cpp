/*
 * Reads one attribute entry from JSON. A negative count is reported to the reader, whose Ok() then
 * gives the result.
 */
#include "city_survivors/AttributePoints.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

bool AttributePoints::Deserialize(platform::JsonReader& reader) {
    ReadEnumField(reader, "m_citySurvivorAttributeType", m_citySurvivorAttributeType, true);
    if (reader.Required("m_points", m_points) && m_points < 0)
        reader.Error("m_points", "must not be negative");
    return reader.Ok();
}

}  // namespace game
