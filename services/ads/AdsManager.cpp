#include "services/ads/AdsManager.h"

#include "platform/core/RunState.h"
#include "platform/log/Debug.h"

namespace game {

REGISTER_RUN_STATE_RESET([] { AdsManager::Instance().ResetForTests(); });

AdsManager& AdsManager::Instance() {
    static AdsManager instance;
    return instance;
}

platform::Routine AdsManager::InitializeAds() {
    ++m_startUpsBegun;
    // The mediation SDK answers after the first frame at the earliest.
    co_await platform::NextFrame{};
    ++m_startUpsFinished;
    platform::Debug::Log("[Ads] Mediation initialised (no ad network in this build).");
}

void AdsManager::ResetForTests() {
    m_startUpsBegun = 0;
    m_startUpsFinished = 0;
}

}  // namespace game
