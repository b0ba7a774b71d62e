#include "needs/Immunities.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(Immunities);

bool Immunities::IsImmuneTo(ConditionTypes type) const {
    return type != ConditionTypes::None && std::ranges::find(m_immuneTo, type) != m_immuneTo.end();
}

void Immunities::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> names;
    if (!reader.Optional("m_immuneTo", names))
        return;
    m_immuneTo.clear();
    for (const std::string& name : names) {
        bool found = false;
        for (const auto& [known, type] : kConditionTypesNames) {
            if (known == name) {
                m_immuneTo.push_back(type);
                found = true;
                break;
            }
        }
        if (!found)
            reader.Error("m_immuneTo", "unknown condition type '" + name + "'");
    }
}

}  // namespace game
