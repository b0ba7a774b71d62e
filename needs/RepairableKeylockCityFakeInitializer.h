// The set-up of a key lock placed in the city, where no level bootstrap
// initialises level objects: once start-up and scene loading are over, it
// initialises its key lock once and switches itself off.
#pragma once

#include "needs/RepairableKeyLock.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class MissionConfig;

class RepairableKeylockCityFakeInitializer : public platform::Component {
public:
    void SetCityMissionConfig(const MissionConfig* mission) { m_cityMissionConfig = mission; }
    bool IsInitialized() const { return m_initialized; }

    // Requires the key lock on the same object.
    void Awake() override;
    // On the first frame in which neither the game initialisation nor a scene
    // loading runs: the key lock is initialised with the city mission and
    // fresh mission and level records, and this component switches off.
    void Update() override;
    // "m_cityMissionConfig": a mission key, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    const MissionConfig* m_cityMissionConfig = nullptr;
    platform::Ref<RepairableKeyLock> m_repairableKeyLock;
    bool m_initialized = false;
};

}  // namespace game
