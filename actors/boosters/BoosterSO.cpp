#include "actors/boosters/BoosterSO.h"

#include <cmath>

#include "items/definitions/ItemDefinitionReader.h"

namespace game {

std::string_view BoosterTypeName(BoosterTypes type) {
    for (const auto& [name, value] : kBoosterTypesNames) {
        if (value == type)
            return name;
    }
    return "None";
}

bool SerializableBooster::Deserialize(platform::JsonReader& reader) {
    const bool ok = ReadDefinitionField(reader, "m_boosterSO", m_boosterSO, true);
    reader.Required("m_effectDuration", m_effectDuration);
    reader.Optional("m_totalEffectValue", m_totalEffectValue);
    if (!(m_effectDuration > 0.0f) || !std::isfinite(m_effectDuration))
        reader.Error("m_effectDuration", "must be a finite number of seconds above 0");
    return ok && reader.Ok();
}

}  // namespace game
