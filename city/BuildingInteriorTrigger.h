// An interior volume of a mission-level building: tells its building when a
// survivor enters and leaves it, so the roof opens while someone is inside.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Collider;
}

namespace game {

class ScenarioBuilding;

class BuildingInteriorTrigger : public platform::Component {
public:
    void Initialize(ScenarioBuilding* owner) { m_owner = owner; }
    ScenarioBuilding* Owner() const { return m_owner.Get(); }

    // A collider whose object, or attached rigid body's object, carries a
    // survivor counts.
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

private:
    platform::Ref<ScenarioBuilding> m_owner;
};

}  // namespace game
