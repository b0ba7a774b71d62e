/*
 * Ties a building in the scene to its record in the city data and to the stations, doors and
 * outline found among its child objects. Children are looked up on every call and not cached, so
 * changes to the object tree need no notice here. Awake and OnDestroy pair the subscription to the
 * repair event, whose handler captures this object.
 */
#include "city/Building.h"

#include "camera_hud/MiniMap.h"
#include "city/BuildingDoor.h"
#include "city/CityData.h"
#include "city/CityManager.h"
#include "city_survivors/CommanderModeUI.h"
#include "creatures/SplineCollider.h"
#include "creatures/SurvivorNPCBrain.h"
#include "needs/VitalCharger.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(Building);

void Building::Awake() {
    // The game view's outline, taken once the view exists.
    if (auto* outline = gameObject()->GetComponentInChildren<SplineCollider>(true);
        outline != nullptr && !outline->IsInit())
        outline->Init();
    // The commander screen's repair-all names the buildings whose door it
    // mended.
    CommanderModeUI::OnRepairBuildingDoor.Subscribe(this, [this](const BuildingData& repaired) {
        // Buildings are told apart by the record's address, so the event has to carry the city's
        // own record; a copy with the same id would mend no door.
        if (&repaired == BuildingRecord())
            RepairDoor();
    });
}

void Building::OnDestroy() {
    CommanderModeUI::OnRepairBuildingDoor.Unsubscribe(this);
}

BuildingData* Building::BuildingRecord() const {
    return dynamic_cast<BuildingData*>(m_data);
}

void Building::Refresh() {
    CityItem::Refresh();
    if (auto* outline = gameObject()->GetComponentInChildren<SplineCollider>(true))
        outline->SetBounds2D(outline->CalcBounds());
}

void Building::ToggleRoof(bool toggle) {
    m_roofShown = toggle;
    if (MiniMap* miniMap = MiniMap::Instance())
        miniMap->Zoom(toggle ? ROOF_SHOWN_ZOOM : ROOF_HIDDEN_ZOOM);
}

std::vector<VitalCharger*> Building::VitalChargers() const {
    return gameObject()->GetComponentsInChildren<VitalCharger>(true);
}

VitalCharger* Building::GetVitalCharger(VitalStateTypes type, bool inUse) const {
    for (VitalCharger* charger : VitalChargers()) {
        if (charger->VitalType() == type && charger->Locked() == inUse)
            return charger;
    }
    return nullptr;
}

void Building::ReleaseVitalChargers() {
    for (VitalCharger* charger : VitalChargers()) {
        if (!charger->Locked())
            continue;
        // The holder is told first so that it can end its action as not completed. Unlocking first
        // would clear the lock while the survivor still believed it was using the station.
        if (SurvivorNPCBrain* holder = charger->WhoLockedMe())
            holder->FinishVitalAction(false);
        // A holder busy with another station leaves this one locked.
        if (charger->Locked())
            charger->Unlock(false);
    }
}

void Building::RepairDoor() {
    BuildingData* record = BuildingRecord();
    if (record == nullptr)
        return;
    // A default-constructed door record supplies the full life value, so that number is kept in
    // one place.
    record->m_buildingDoorData.m_life = BuildingDoorData{}.m_life;
    for (BuildingDoor* door : gameObject()->GetComponentsInChildren<BuildingDoor>(true))
        door->Repair();
}

}  // namespace game
