// A mission-level building whose roof opens while a survivor is inside any of
// its interior volumes, optionally with a camera of its own meanwhile.
#pragma once

#include <string>
#include <vector>

#include "camera_hud/CameraManager.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/world/BuildingLightmappedPrefab.h"

namespace game {

class BuildingInteriorTrigger;

class ScenarioBuilding : public platform::Component {
public:
    bool m_activateSpecialCamera = false;
    CamerasTypes m_cameraToActivate = CamerasTypes::Buildings;

    // Set from the scene or found on the object and its children.
    void AddInteriorTrigger(BuildingInteriorTrigger* trigger);
    void SetRoofActivator(BuildingLightmappedPrefab* roof) { m_roofActivator = roof; }

    // A survivor entered an interior volume: the first occupied volume hides
    // the roof (and turns the special camera on).
    void AddTrigger(BuildingInteriorTrigger* trigger);
    // The last volume left shows the roof and turns the camera off.
    void RemoveTrigger(BuildingInteriorTrigger* trigger);
    size_t OccupiedTriggers() const { return m_triggersSurvivorInside.size(); }

    // "m_activateSpecialCamera", "m_cameraToActivate" (the camera type's
    // number), optional.
    void Deserialize(platform::JsonReader& reader) override;
    // Binds the interior volumes to this building and shows the roof.
    void Awake() override;

private:
    std::vector<platform::Ref<BuildingInteriorTrigger>> m_triggers;
    platform::Ref<BuildingLightmappedPrefab> m_roofActivator;
    std::vector<platform::Ref<BuildingInteriorTrigger>> m_triggersSurvivorInside;
};

}  // namespace game
