/*
 * Reads the placement fields of city items, each class letting its base read first. Fields left
 * out keep their defaults, and the range checks apply only to values that were given.
 */
#include "city/CityItemSO.h"

#include <cmath>

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(CityItemSO);
REGISTER_ASSET(AnchorableSO);
REGISTER_ASSET(ChestSO);

void CityItemSO::Deserialize(platform::JsonReader& reader) {
    InventoryItemSO::Deserialize(reader);
    if (reader.Optional("m_xSize", m_xSize) && m_xSize < 1)
        reader.Error("m_xSize", "must be at least 1");
    if (reader.Optional("m_zSize", m_zSize) && m_zSize < 1)
        reader.Error("m_zSize", "must be at least 1");
    // The finite test is needed as well: NaN compares false with 0 and would pass the second test.
    if (reader.Optional("m_life", m_life) && (!std::isfinite(m_life) || m_life <= 0.0f))
        reader.Error("m_life", "must be a finite number above 0");
}

void AnchorableSO::Deserialize(platform::JsonReader& reader) {
    CityItemSO::Deserialize(reader);
    reader.Optional("m_canBePlaceInsideBuilding", m_canBePlaceInsideBuilding);
    reader.Optional("m_fillAllNode", m_fillAllNode);
}

}  // namespace game
