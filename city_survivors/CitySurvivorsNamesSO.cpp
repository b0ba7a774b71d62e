/*
 * Draws weighted random survivor names from three lists and copies those lists into the save's
 * name tables. Deserialize fills the lists, GetRandomName hands each one to its picker on first
 * use, and ToNameTables keeps the words but not the weights. The lists should be complete before
 * the first draw, because a picker that is already initialized isn't filled again.
 */
#include "city_survivors/CitySurvivorsNamesSO.h"

#include <span>

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "save/SerializableSurvivorData.h"

namespace game {

REGISTER_ASSET(CitySurvivorsNamesSO);

// Problems are reported to the reader, and the result is the reader's state. "Mary Ann" is
// refused, for example, because of its blank.
bool CitySurvivorName::Deserialize(platform::JsonReader& reader) {
    if (reader.Required("m_name", m_name)) {
        if (m_name.empty())
            reader.Error("m_name", "must not be empty");
        else if (m_name.find(' ') != std::string::npos)
            reader.Error("m_name", "must be one word");
    }
    ReadWeightField(reader, "m_weight", m_weight);
    ReadWeightField(reader, "m_reductionPerRoll", m_reductionPerRoll);
    return reader.Ok();
}

std::string CitySurvivorsNamesSO::GetRandomName(bool female, float randomValue01) const {
    // The pickers are mutable, so this const method can fill them on the first draw and reuse them
    // afterwards.
    const auto fill = [](WeightedRandomGenerator<const CitySurvivorName>& picker,
                         const std::vector<CitySurvivorName>& names) {
        if (!picker.Initialized())
            picker.Initialize(std::span<const CitySurvivorName>(names));
    };
    fill(m_weightedRandomGeneratorMaleNames, m_maleNames);
    fill(m_weightedRandomGeneratorFemaleNames, m_femaleNames);
    fill(m_weightedRandomGeneratorLastNames, m_lastNames);

    std::string name;
    name.reserve(NAME_CAPACITY);
    const CitySurvivorName* picked = nullptr;
    auto& firstNames =
        female ? m_weightedRandomGeneratorFemaleNames : m_weightedRandomGeneratorMaleNames;
    // `picked` is read only after a successful draw. If this one fails, the name stays empty and
    // the last name is added without a leading blank.
    if (firstNames.WeightedRandomElement(randomValue01, picked))
        name = picked->m_name;
    if (m_weightedRandomGeneratorLastNames.WeightedRandomElement(platform::Random::value(),
                                                                 picked)) {
        if (!name.empty())
            name += ' ';
        name += picked->m_name;
    }
    return name;
}

void CitySurvivorsNamesSO::Test(bool female) const {
    platform::Debug::Log(GetRandomName(female, platform::Random::value()));
}

std::shared_ptr<const SurvivorNameTables> CitySurvivorsNamesSO::ToNameTables() const {
    auto tables = std::make_shared<SurvivorNameTables>();
    // Entries are copied in order, so entry 2 of a list is entry 2 of its table. Sorting or
    // skipping here would make stored positions point at other names.
    const auto copy = [](const std::vector<CitySurvivorName>& from, std::vector<std::string>& to) {
        to.reserve(from.size());
        for (const CitySurvivorName& entry : from)
            to.push_back(entry.m_name);
    };
    copy(m_maleNames, tables->m_maleNames);
    copy(m_femaleNames, tables->m_femaleNames);
    copy(m_lastNames, tables->m_lastNames);
    return tables;
}

void CitySurvivorsNamesSO::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_maleNames", m_maleNames, true);
    reader.Records("m_femaleNames", m_femaleNames, true);
    reader.Records("m_lastNames", m_lastNames, false);
    // The empty checks run only while the reader is still Ok, so a list that already failed to
    // read doesn't get a second message.
    if (reader.Ok() && m_maleNames.empty())
        reader.Error("m_maleNames", "needs at least one entry");
    if (reader.Ok() && m_femaleNames.empty())
        reader.Error("m_femaleNames", "needs at least one entry");
}

}  // namespace game
