// A building of the city in the scene: its roof (hidden while the player is
// inside, which zooms the minimap in), its need stations, and its door,
// repaired when the city announces the repair of its record's door.
#pragma once

#include <vector>

#include "city/CityItem.h"
#include "needs/NeedsTypes.h"

namespace game {

class BuildingData;
class VitalCharger;

class Building : public CityItem {
public:
    // The minimap zoom with the roof shown and hidden.
    static constexpr float ROOF_SHOWN_ZOOM = 1.0f;
    static constexpr float ROOF_HIDDEN_ZOOM = 3.0f;

    // Null when the object shows no building record.
    BuildingData* BuildingRecord() const;

    // Shows (true) or hides the roof; the minimap zooms to 1 or 3.
    void ToggleRoof(bool toggle);
    bool RoofShown() const { return m_roofShown; }

    // The building's first station of that need, in its station order, that
    // a survivor holds (inUse) or that is free; null when none.
    VitalCharger* GetVitalCharger(VitalStateTypes type, bool inUse) const;
    // Every station of the building, in order.
    std::vector<VitalCharger*> VitalChargers() const;
    // Gives back every held station, not completed: the building is being
    // edited.
    void ReleaseVitalChargers();

    // Restores the record's door to full life and mends the door object.
    void RepairDoor();

    // Also recalculates the bounds of the building's wander-area outline.
    void Refresh() override;

    void Awake() override;
    void OnDestroy() override;

private:
    bool m_roofShown = true;
};

}  // namespace game
