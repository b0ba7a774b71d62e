#include "online/OnlinePlayerStatusController.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(OnlinePlayerStatusController);

bool OnlinePlayerStatusController::GetPlayerStatus(const std::string& playerId,
                                                   OnlinePlayerStatusData& status) {
    const OnlinePlayerStatusController* controller = Instance();
    if (controller == nullptr)
        return false;
    const auto& records = controller->m_onlinePlayersStatus;
    const auto found = std::find_if(records.begin(), records.end(), [&playerId](const auto& r) {
        return r.m_playerId == playerId;
    });
    if (found == records.end())
        return false;
    status = *found;
    return true;
}

void OnlinePlayerStatusController::SavePlayerStatus(const OnlinePlayerStatusData& status) {
    auto found = std::find_if(
        m_onlinePlayersStatus.begin(), m_onlinePlayersStatus.end(),
        [&status](const auto& record) { return record.m_playerId == status.m_playerId; });
    if (found == m_onlinePlayersStatus.end())
        m_onlinePlayersStatus.push_back(status);
    else
        *found = status;
}

void OnlinePlayerStatusController::Awake() {
    if (!s_instance) {
        s_instance = this;
        return;
    }
    if (s_instance.Get() != this)
        platform::Object::Destroy(gameObject());
}

void OnlinePlayerStatusController::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
