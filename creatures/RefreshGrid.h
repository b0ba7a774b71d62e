// An obstacle that changes the walkable ground when it is switched on or off
// (a barricade, a wreck): the scene's navigation graph is rescanned each
// time, so paths take it into account.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Collider;
}

namespace game {

class RefreshGrid : public platform::Component {
public:
    // The collider of its object, taken at creation; null when it has none.
    platform::Collider* ObstacleCollider() const;

    void Awake() override;
    // Both rescan every graph of the active navigation, when there is one.
    void OnEnable() override;
    void OnDisable() override;

private:
    static void RescanGraphs();

    platform::Ref<platform::Collider> m_collider;
};

}  // namespace game
