/*
 * Keeps a building's roof and camera in step with the interior volumes a survivor occupies. Awake
 * hands the building to its triggers; AddTrigger and RemoveTrigger then maintain the occupied
 * list, which holds a volume at most once. The roof is hidden when that list has one entry and
 * shown again when it empties, so moving between overlapping volumes leaves it open.
 */
#include "flow/ScenarioBuilding.h"

#include <algorithm>

#include "city/BuildingInteriorTrigger.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/world/BuildingLightmappedPrefab.h"

namespace game {

REGISTER_COMPONENT(ScenarioBuilding);

void ScenarioBuilding::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_activateSpecialCamera", m_activateSpecialCamera);
    // Starts from the current value, and an absent key leaves the camera as it was.
    int camera = static_cast<int>(m_cameraToActivate);
    if (reader.Optional("m_cameraToActivate", camera))
        m_cameraToActivate = static_cast<CamerasTypes>(camera);
}

void ScenarioBuilding::AddInteriorTrigger(BuildingInteriorTrigger* trigger) {
    if (trigger != nullptr)
        m_triggers.emplace_back(trigger);
}

void ScenarioBuilding::Awake() {
    // Triggers added beforehand replace the search altogether; those found on children are not
    // merged in.
    if (m_triggers.empty()) {
        for (BuildingInteriorTrigger* trigger :
             gameObject()->GetComponentsInChildren<BuildingInteriorTrigger>(true))
            m_triggers.emplace_back(trigger);
    }
    if (!m_roofActivator)
        m_roofActivator = gameObject()->GetComponentInChildren<BuildingLightmappedPrefab>(true);
    for (const auto& trigger : m_triggers) {
        if (trigger)
            trigger->Initialize(this);
    }
    if (m_roofActivator)
        m_roofActivator->ShowRoof(true);
}

void ScenarioBuilding::AddTrigger(BuildingInteriorTrigger* trigger) {
    const bool present =
        std::any_of(m_triggersSurvivorInside.begin(), m_triggersSurvivorInside.end(),
                    [trigger](const auto& held) { return held.Get() == trigger; });
    if (!present)
        m_triggersSurvivorInside.emplace_back(trigger);
    // Entering volume B while still in A makes the size 2 and stops here, as A has already hidden
    // the roof.
    if (m_triggersSurvivorInside.size() != 1)
        return;
    if (m_roofActivator)
        m_roofActivator->ShowRoof(false);
    if (m_activateSpecialCamera) {
        if (CameraManager* cameras = CameraManager::Instance())
            cameras->ToggleCamera(m_cameraToActivate, true);
    }
}

void ScenarioBuilding::RemoveTrigger(BuildingInteriorTrigger* trigger) {
    std::erase_if(m_triggersSurvivorInside,
                  [trigger](const auto& held) { return held.Get() == trigger; });
    // Leaving A while B is occupied keeps the roof hidden.
    if (!m_triggersSurvivorInside.empty())
        return;
    if (m_roofActivator)
        m_roofActivator->ShowRoof(true);
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->ToggleCamera(m_cameraToActivate, false);
}

}  // namespace game
