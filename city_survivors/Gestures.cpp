#include "city_survivors/Gestures.h"

#include <vector>

#include "platform/core/RunState.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"

namespace game {

REGISTER_RUN_STATE_RESET(Gestures::Reset);

void Gestures::ShortLock() {
    m_nextSelection = platform::Time::unscaledTimeAsDouble() + SHORT_LOCK_SECONDS;
}

bool Gestures::IsLocked() {
    return platform::Time::unscaledTimeAsDouble() < m_nextSelection;
}

bool Gestures::GetOverGameObject(platform::Vector2 screenPosition) {
    if (IsLocked())
        return true;
    std::vector<platform::RaycastResult> hits;
    platform::EventSystem::RaycastAll(screenPosition, hits);
    for (const platform::RaycastResult& hit : hits) {
        const platform::GameObject* object = hit.gameObject.Get();
        if (object != nullptr && !object->CompareTag(TAG_TO_AVOID))
            return true;
    }
    return false;
}

void Gestures::Reset() {
    m_nextSelection = 0.0;
}

}  // namespace game
