// The professions of recruitable survivors for one pair of attributes: a
// grid whose row is the survivor's points in the first attribute and whose
// column is its points in the second.
#pragma once

#include <cstdint>
#include <vector>

#include "city_survivors/AttributePoints.h"
#include "city_survivors/CitySurvivorEnums.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class CitySurvivorProfessionTableSO : public platform::ScriptableObject {
public:
    static constexpr int32_t DEFAULT_SIZE = 5;

    // A grid of DEFAULT_SIZE by DEFAULT_SIZE None cells.
    CitySurvivorProfessionTableSO();
    CitySurvivorProfessionTableSO(CitySurvivorAttributeTypes first,
                                  CitySurvivorAttributeTypes second,
                                  std::vector<std::vector<CitySurvivorProfessionTypes>> grid);

    CitySurvivorAttributeTypes FirstAttribute() const { return m_firstAttribute; }
    CitySurvivorAttributeTypes SecondAttribute() const { return m_secondAttribute; }
    // [row][column].
    const std::vector<std::vector<CitySurvivorProfessionTypes>>&
    CitySurvivorProfessionTwoDimension() const {
        return m_citySurvivorProfessionTwoDimension;
    }

    // Whether the table covers a survivor whose two highest attributes are
    // these (a survivor with one attribute passes it twice).
    bool CheckTable(const AttributePoints& firstAttribute,
                    const AttributePoints* secondAttribute) const;
    // The cell for the two attributes' points, each limited to the last row
    // or column; a None cell is logged and answered as None.
    CitySurvivorProfessionTypes GetProfession(const AttributePoints& firstAttribute,
                                              const AttributePoints* secondAttribute) const;

    // The grid row after row, as the asset stores it.
    std::vector<CitySurvivorProfessionTypes> SerializedProfessions() const;
    // Authoring aid: every cell a uniform integer in [0, 79), None included.
    void FillWithRandomProfessions();

    // "m_firstAttribute", "m_secondAttribute", "m_rows", "m_columns" (at
    // least 1 each) and "m_survivorProfessionTypesSerialized" (profession
    // names row after row; cells beyond a short list are None).
    void Deserialize(platform::JsonReader& reader) override;

private:
    void RebuildGrid(const std::vector<CitySurvivorProfessionTypes>& flat);

    CitySurvivorAttributeTypes m_firstAttribute = CitySurvivorAttributeTypes::None;
    CitySurvivorAttributeTypes m_secondAttribute = CitySurvivorAttributeTypes::None;
    int32_t m_rows = DEFAULT_SIZE;
    int32_t m_columns = DEFAULT_SIZE;
    std::vector<std::vector<CitySurvivorProfessionTypes>> m_citySurvivorProfessionTwoDimension;
};

}  // namespace game
