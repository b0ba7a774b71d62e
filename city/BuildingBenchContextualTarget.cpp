/*
 * Tells the crafting window which name and technology to show for a building's bench, and allows
 * the interaction while a building definition is set and the object is active.
 */
#include "city/BuildingBenchContextualTarget.h"

#include "core/errors/ErrorRegistry.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BuildingBenchContextualTarget);

BuildingBenchContextualTarget::BenchInfo BuildingBenchContextualTarget::GetBenchInfo() const {
    BenchInfo info;
    if (m_buildingSO == nullptr)
        return info;
    const BenchSO* bench = m_buildingSO->Bench();
    // A building without a bench definition still gets a filled result, with the building's own
    // name key and technology; only a missing building definition leaves the result empty.
    info.m_nameKey =
        bench != nullptr && !bench->NameKey().empty() ? bench->NameKey() : m_buildingSO->NameKey();
    info.m_technology = m_buildingSO->TechnologyType();
    return info;
}

// The user plays no part in the answer, so the floating icon, which asks this same method, shows
// alike for everyone.
bool BuildingBenchContextualTarget::CanBeInteracted(const ContextualActionUser* /*user*/) const {
    return m_buildingSO != nullptr && gameObject()->activeInHierarchy();
}

const ErrorRegistry& BuildingBenchContextualTarget::CheckForErrorsBeforeTriggered(
    platform::GameObject* /*who*/) {
    return ErrorRegistry::NO_ERRORS();
}

void BuildingBenchContextualTarget::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_buildingSO", m_buildingSO, false);
}

}  // namespace game
