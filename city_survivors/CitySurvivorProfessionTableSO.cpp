/*
 * Finds a survivor's profession from the points in two attributes, using a grid whose row is the
 * points in the first attribute and whose column is the points in the second. CheckTable tells
 * whether a pair of attributes belongs to this table, in either order; GetProfession does not
 * repeat that check and just reads the cell. The grid comes from a constructor or from a flat, row
 * by row list in the asset, and both ways leave it rectangular, which the lookup relies on.
 */
#include "city_survivors/CitySurvivorProfessionTableSO.h"

#include <algorithm>

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"

namespace game {

REGISTER_ASSET(CitySurvivorProfessionTableSO);

// Starts with a grid of None cells in the default size, so a lookup before any data is read finds
// no profession.
CitySurvivorProfessionTableSO::CitySurvivorProfessionTableSO() {
    RebuildGrid({});
}

// The first row sets the width: rows of 3, 1 and 5 cells all end with 3, the second padded with
// None and the third cut. The size is read from the grid before it is moved, so m_rows and
// m_columns must be declared ahead of the grid in the class.
CitySurvivorProfessionTableSO::CitySurvivorProfessionTableSO(
    CitySurvivorAttributeTypes first, CitySurvivorAttributeTypes second,
    std::vector<std::vector<CitySurvivorProfessionTypes>> grid)
    : m_firstAttribute(first),
      m_secondAttribute(second),
      m_rows(static_cast<int32_t>(grid.size())),
      m_columns(grid.empty() ? 0 : static_cast<int32_t>(grid.front().size())),
      m_citySurvivorProfessionTwoDimension(std::move(grid)) {
    // Rows of another length are made square so every cell of the size exists.
    for (auto& row : m_citySurvivorProfessionTwoDimension)
        row.resize(static_cast<size_t>(m_columns), CitySurvivorProfessionTypes::None);
}

bool CitySurvivorProfessionTableSO::CheckTable(const AttributePoints& firstAttribute,
                                               const AttributePoints* secondAttribute) const {
    const CitySurvivorAttributeTypes first = firstAttribute.CitySurvivorAttributeType();
    const CitySurvivorAttributeTypes second = secondAttribute != nullptr
                                                  ? secondAttribute->CitySurvivorAttributeType()
                                                  : CitySurvivorAttributeTypes::None;
    // A lone attribute, or the same one given twice, fits when it is on either axis of the table.
    if (second == CitySurvivorAttributeTypes::None || second == first)
        return first == m_firstAttribute || first == m_secondAttribute;
    return (first == m_firstAttribute && second == m_secondAttribute) ||
           (first == m_secondAttribute && second == m_firstAttribute);
}

// Any first attribute other than m_firstAttribute is taken to be the column one, so call
// CheckTable beforehand. A missing second attribute counts as 0 points: 2 points in
// m_firstAttribute alone read row 2, column 0, and 2 points in m_secondAttribute alone read row 0,
// column 2.
CitySurvivorProfessionTypes CitySurvivorProfessionTableSO::GetProfession(
    const AttributePoints& firstAttribute, const AttributePoints* secondAttribute) const {
    const int secondPoints = secondAttribute != nullptr ? secondAttribute->Points() : 0;
    int row = secondPoints;
    int column = firstAttribute.Points();
    if (firstAttribute.CitySurvivorAttributeType() == m_firstAttribute) {
        row = firstAttribute.Points();
        column = secondPoints;
    }
    // The bounds come from the grid itself and not from m_rows and m_columns, so the access stays
    // in range even if those differ from it.
    const int rows = static_cast<int>(m_citySurvivorProfessionTwoDimension.size());
    const int columns =
        rows == 0 ? 0 : static_cast<int>(m_citySurvivorProfessionTwoDimension.front().size());
    // Points beyond the grid use its last row or column: with 4 rows, 6 points read row 3. The
    // inner max keeps the upper bound at 0 for an empty grid, as std::clamp requires it not to be
    // below the lower one; the size check that follows then leaves None.
    row = std::clamp(row, 0, std::max(rows - 1, 0));
    column = std::clamp(column, 0, std::max(columns - 1, 0));
    CitySurvivorProfessionTypes profession = CitySurvivorProfessionTypes::None;
    if (row < rows && column < columns)
        profession = m_citySurvivorProfessionTwoDimension[row][column];
    // An empty grid and a cell that holds None are reported alike, and the logged indexes are the
    // clamped ones, not the raw points.
    if (profession == CitySurvivorProfessionTypes::None) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Profession not found in table {0} - {1} horizontal index: {2}, vertical "
            "index: {3}.",
            std::string(EnumValueName(m_firstAttribute)),
            std::string(EnumValueName(m_secondAttribute)), row, column));
    }
    return profession;
}

// Writes the cells in the order RebuildGrid reads them: in a grid of 2 rows and 3 columns, row 1,
// column 0 lands at index 3.
std::vector<CitySurvivorProfessionTypes> CitySurvivorProfessionTableSO::SerializedProfessions()
    const {
    std::vector<CitySurvivorProfessionTypes> flat;
    for (const auto& row : m_citySurvivorProfessionTwoDimension)
        flat.insert(flat.end(), row.begin(), row.end());
    return flat;
}

void CitySurvivorProfessionTableSO::FillWithRandomProfessions() {
    for (auto& row : m_citySurvivorProfessionTwoDimension) {
        for (CitySurvivorProfessionTypes& cell : row)
            cell = static_cast<CitySurvivorProfessionTypes>(platform::Random::Range(0, 79));
    }
}

// Takes its size from m_rows and m_columns, so these must be set first. A list of another length
// is accepted: for 2 rows and 3 columns, 4 values fill row 0 and the first cell of row 1, the
// remaining two stay None, and values past the sixth are ignored.
void CitySurvivorProfessionTableSO::RebuildGrid(
    const std::vector<CitySurvivorProfessionTypes>& flat) {
    // A negative size counts as 0, since casting it to size_t would ask for a huge grid.
    m_citySurvivorProfessionTwoDimension.assign(
        static_cast<size_t>(std::max(m_rows, 0)),
        std::vector<CitySurvivorProfessionTypes>(static_cast<size_t>(std::max(m_columns, 0)),
                                                 CitySurvivorProfessionTypes::None));
    size_t index = 0;
    for (auto& row : m_citySurvivorProfessionTwoDimension) {
        for (CitySurvivorProfessionTypes& cell : row) {
            if (index < flat.size())
                cell = flat[index];
            ++index;
        }
    }
}

// Reading goes on after an error, so one load can report several faulty fields.
void CitySurvivorProfessionTableSO::Deserialize(platform::JsonReader& reader) {
    ReadEnumField(reader, "m_firstAttribute", m_firstAttribute, true);
    ReadEnumField(reader, "m_secondAttribute", m_secondAttribute, true);
    if (reader.Required("m_rows", m_rows) && m_rows < 1)
        reader.Error("m_rows", "must be at least 1");
    if (reader.Required("m_columns", m_columns) && m_columns < 1)
        reader.Error("m_columns", "must be at least 1");
    std::vector<std::string> names;
    std::vector<CitySurvivorProfessionTypes> flat;
    if (reader.Required("m_survivorProfessionTypesSerialized", names)) {
        for (size_t i = 0; i < names.size(); ++i) {
            const auto value = ParseEnumValue<CitySurvivorProfessionTypes>(names[i]);
            if (!value) {
                reader.Error("m_survivorProfessionTypesSerialized[" + std::to_string(i) + "]",
                             "'" + names[i] + "' is no CitySurvivorProfessionTypes value");
            }
            // An unknown name still adds a None, which keeps the later values at their own
            // positions.
            flat.push_back(value.value_or(CitySurvivorProfessionTypes::None));
        }
    }
    // After any error the previous grid is kept as it was, although the attributes and sizes may
    // already hold newly read values.
    if (reader.Ok())
        RebuildGrid(flat);
}

}  // namespace game
