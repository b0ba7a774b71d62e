// The last known status of every player the game hears of, the local
// player's own included, which the squad features read to find where the
// squad's members play.
#pragma once

#include <string>
#include <vector>

#include "online/OnlinePlayerStatusData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class OnlinePlayerStatusController : public platform::Component {
public:
    // The registered controller, or null.
    static OnlinePlayerStatusController* Instance() { return s_instance.Get(); }

    // The last status known of `playerId`; false when none is known (or
    // there is no controller).
    static bool GetPlayerStatus(const std::string& playerId, OnlinePlayerStatusData& status);

    // Keeps `status` as its player's last known one: the player's record is
    // updated in place, or added when it is the first.
    void SavePlayerStatus(const OnlinePlayerStatusData& status);

    const std::vector<OnlinePlayerStatusData>& OnlinePlayersStatus() const {
        return m_onlinePlayersStatus;
    }

    // The first one is the instance; a later one destroys its own object.
    void Awake() override;
    void OnDestroy() override;

private:
    // At most one record per player id; records are never removed.
    std::vector<OnlinePlayerStatusData> m_onlinePlayersStatus;

    static inline platform::Ref<OnlinePlayerStatusController> s_instance;
};

}  // namespace game
