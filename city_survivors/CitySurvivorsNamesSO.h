// The first names and last names recruitable survivors are named from. The
// positions of the entries matter to saves: a stored survivor's name is kept
// as the positions of its two words in these lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

struct SurvivorNameTables;

// One name of a list with its weight.
class CitySurvivorName : public WeightedRandomData {
public:
    CitySurvivorName() = default;
    explicit CitySurvivorName(std::string name, float weight = 1.0f, float reductionPerRoll = 0.0f)
        : WeightedRandomData(weight, reductionPerRoll), m_name(std::move(name)) {}

    // "m_name" (required, not empty, without blanks: a stored name is split
    // at its blank), "m_weight" and "m_reductionPerRoll" (optional).
    bool Deserialize(platform::JsonReader& reader);

    std::string m_name;
};

class CitySurvivorsNamesSO : public platform::ScriptableObject {
public:
    CitySurvivorsNamesSO() = default;
    CitySurvivorsNamesSO(std::vector<CitySurvivorName> maleNames,
                         std::vector<CitySurvivorName> femaleNames,
                         std::vector<CitySurvivorName> lastNames)
        : m_maleNames(std::move(maleNames)),
          m_femaleNames(std::move(femaleNames)),
          m_lastNames(std::move(lastNames)) {}

    const std::vector<CitySurvivorName>& MaleNames() const { return m_maleNames; }
    const std::vector<CitySurvivorName>& FemaleNames() const { return m_femaleNames; }
    const std::vector<CitySurvivorName>& Surnames() const { return m_lastNames; }

    // A first name of the gender picked with randomValue01, then a blank and
    // a last name picked with one more uniform value of the general random
    // stream (drawn even when no last name can be picked). Without a last
    // name the text has no trailing blank; without a first name it is the
    // last name alone.
    std::string GetRandomName(bool female, float randomValue01) const;
    // Logs a name drawn with a fresh uniform value.
    void Test(bool female) const;

    // The three lists as the save's name tables, in their positions.
    std::shared_ptr<const SurvivorNameTables> ToNameTables() const;

    // "m_maleNames", "m_femaleNames" (required, at least one entry each) and
    // "m_lastNames" (optional).
    void Deserialize(platform::JsonReader& reader) override;

private:
    static constexpr size_t NAME_CAPACITY = 255;

    std::vector<CitySurvivorName> m_maleNames;
    std::vector<CitySurvivorName> m_femaleNames;
    std::vector<CitySurvivorName> m_lastNames;
    // Filled on first use and kept for the game run; never saved, so
    // repetition avoidance starts anew with each run.
    mutable WeightedRandomGenerator<const CitySurvivorName> m_weightedRandomGeneratorMaleNames;
    mutable WeightedRandomGenerator<const CitySurvivorName> m_weightedRandomGeneratorFemaleNames;
    mutable WeightedRandomGenerator<const CitySurvivorName> m_weightedRandomGeneratorLastNames;
};

}  // namespace game
