// A door that opens by itself for the actors walking at it: the door's trigger
// volume watches the actors of the damage groups that may open it, and their
// heading decides whether they are walking at the door or only along it.
// Concrete doors say how they open, close and break.
#pragma once

#include <string>
#include <vector>

#include "combat/DamageGroups.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Collider;
class NavmeshCut;
class RichAI;
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

class BasicDamageTarget;

class DoorController : public platform::Component {
public:
    bool Initialized() const { return m_initialized; }
    bool IsOpen() const { return m_isOpen; }
    bool DoorDestroyed() const { return m_doorDestroyed; }
    void SetDoorDestroyed(bool value) { m_doorDestroyed = value; }
    // The triggering actors' colliders inside the volume, in arrival order.
    const std::vector<platform::Ref<platform::Collider>>& CollidersInTrigger() const {
        return m_collidersInTrigger;
    }
    // The speed factor of the next opening: the walker's speed through the
    // doorway.
    float VelocityToOpen() const { return m_velocityToOpen; }
    DamageGroups GroupTriggered() const { return m_groupTriggered; }
    void SetGroupTriggered(DamageGroups groups) { m_groupTriggered = groups; }
    // The band of heading values (the walker's direction against the
    // direction to the door) that does not open the door.
    void SetHeadingBand(float minDotToNotOpen, float maxDotToNotOpen) {
        m_minDotToNotOpen = minDotToNotOpen;
        m_maxDotToNotOpen = maxDotToNotOpen;
    }

    virtual void Initialize() { m_initialized = true; }
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Destroy() = 0;

    // An operation on a door that was never initialised is logged and goes on.
    void CheckErrors() const;

    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerStay(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
    void OnDisable() override;

    // Fields: "m_firstVisual", "m_commanderFirstVisual", "m_secondVisual",
    // "m_commanderSecondVisual", "m_doorCollider", "m_navmeshCut" (paths of
    // child objects; empty for the door's own object where a component is
    // meant), "m_groupTriggered" (damage group names), "m_minDotToNotOpen",
    // "m_maxDotToNotOpen".
    void Deserialize(platform::JsonReader& reader) override;
    // Finds the parts the paths name.
    void Awake() override;

protected:
    platform::Transform* FirstVisual() const;
    platform::Transform* SecondVisual() const;
    platform::Transform* CommanderFirstVisual() const;
    platform::Transform* CommanderSecondVisual() const;
    platform::Collider* DoorCollider() const;
    platform::NavmeshCut* NavmeshCut() const;
    void ClearColliders() { m_collidersInTrigger.clear(); }

    bool m_initialized = false;
    bool m_isOpen = false;
    bool m_doorDestroyed = false;

private:
    std::vector<platform::Ref<platform::Collider>> m_collidersInTrigger;
    std::string m_firstVisualPath;
    std::string m_commanderFirstVisualPath;
    std::string m_secondVisualPath;
    std::string m_commanderSecondVisualPath;
    std::string m_doorColliderPath;
    std::string m_navmeshCutPath;
    platform::Ref<platform::Transform> m_firstVisual;
    platform::Ref<platform::Transform> m_commanderFirstVisual;
    platform::Ref<platform::Transform> m_secondVisual;
    platform::Ref<platform::Transform> m_commanderSecondVisual;
    platform::Ref<platform::Collider> m_doorCollider;
    platform::Ref<platform::NavmeshCut> m_navmeshCut;
    DamageGroups m_groupTriggered = DamageGroups::Player;
    float m_minDotToNotOpen = 0.0f;
    float m_maxDotToNotOpen = 0.0f;
    float m_velocityToOpen = 0.0f;
    // The last actor whose collider entered the volume.
    platform::Ref<BasicDamageTarget> m_damageTarget;
    platform::Ref<platform::Rigidbody> m_survivorRigibody;
    platform::Ref<platform::RichAI> m_citySurvivorRichAi;
};

}  // namespace game
