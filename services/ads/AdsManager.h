// The ad-mediation start-up of the app. There is no ad SDK in this build: the
// start-up routine completes at once and records that it ran.
#pragma once

#include "platform/routine/Routine.h"

namespace game {

class AdsManager {
public:
    static AdsManager& Instance();

    // The frame-stepped start-up, run once per app run by the game
    // controller; nothing waits for its result.
    platform::Routine InitializeAds();

    // How many times the start-up was begun and finished.
    int StartUpsBegun() const { return m_startUpsBegun; }
    int StartUpsFinished() const { return m_startUpsFinished; }
    bool IsInitialized() const { return m_startUpsFinished > 0; }

    // Forgets the start-ups, as a fresh app run has none; Engine::Reset runs
    // it.
    void ResetForTests();

private:
    int m_startUpsBegun = 0;
    int m_startUpsFinished = 0;
};

}  // namespace game
