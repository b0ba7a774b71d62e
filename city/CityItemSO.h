// Definitions of what is placed in the city: the footprint on the city grid
// and the life of every city item, whether an anchorable one may stand inside
// a building or fills every node it covers, and storage chests.
#pragma once

#include "items/definitions/InventoryItemSO.h"

namespace game {

class CityItemSO : public InventoryItemSO {
public:
    void Deserialize(platform::JsonReader& reader) override;

    int XSize() const { return m_xSize; }
    int ZSize() const { return m_zSize; }
    float Life() const { return m_life; }

protected:
    int m_xSize = 1;
    int m_zSize = 1;
    float m_life = 100.0f;
};

class AnchorableSO : public CityItemSO {
public:
    void Deserialize(platform::JsonReader& reader) override;

    bool CanBePlaceInsideBuilding() const { return m_canBePlaceInsideBuilding; }
    bool FillAllNode() const { return m_fillAllNode; }

protected:
    bool m_canBePlaceInsideBuilding = false;
    bool m_fillAllNode = false;
};

class ChestSO : public AnchorableSO {};

}  // namespace game
