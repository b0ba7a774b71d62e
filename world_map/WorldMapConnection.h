// A level exit and entry point, and the scene's list of them.
#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace game {

// TODO: placing the survivors at the connection and the travel in and out of
// the level, with the world map's connections (world_map/); so far where the
// exit is.
class WorldMapConnection : public platform::Component {
public:
    // Where a survivor stands safely by the exit; none for the connection's
    // own place.
    platform::Transform* SafePoint() const { return m_safePoint.Get(); }
    void SetSafePoint(platform::Transform* safePoint) { m_safePoint = safePoint; }

private:
    platform::Ref<platform::Transform> m_safePoint;
};

// The scene's level exits; a scene may have none.
class SceneConnectionManager : public platform::Component {
public:
    static SceneConnectionManager* Instance() { return s_instance.Get(); }

    void AddConnection(WorldMapConnection* connection) { m_connections.emplace_back(connection); }
    // Destroyed connections read as empty handles.
    const std::vector<platform::Ref<WorldMapConnection>>& Connections() const {
        return m_connections;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<SceneConnectionManager> s_instance;
    std::vector<platform::Ref<WorldMapConnection>> m_connections;
};

}  // namespace game
