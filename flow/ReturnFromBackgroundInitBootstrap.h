// Runs every time the app comes back to the foreground: closes the windows,
// lets a running start-up or scene loading get out of the way and repeats
// the configuration and version gate of the start-up, so that a minimum game
// version raised while the app slept stops the game with the update prompt.
// A failed gate parks the game behind a partial loading and runs once more.
#pragma once

#include "flow/InitBootstrap.h"
#include "platform/routine/Routine.h"

namespace game {

class ReturnFromBackgroundInitBootstrap : public InitBootstrap {
public:
    // Game seconds between the other initialisations getting out of the way
    // and the gate.
    static constexpr float MARGIN_SECONDS = 0.3f;
    // The time-out of the waits for the start-up and a running loading; it
    // is recorded on the steps but nothing enforces it.
    static constexpr float WAIT_TIME_OUT = 999.0f;

    // Starts a run without a callback. A run already in progress goes on:
    // it has not reached the gate it would repeat, or is in it.
    void ReturnedFromBackground();
    // Back after a recorded pause starts a run; anything else finishes a
    // run in progress (with success unless errors were recorded). Either
    // way the pause is recorded.
    void OnApplicationPause(bool pauseStatus) override;
    bool WasPaused() const { return m_wasPaused; }

    // The framework's finish; a run with errors while no loading runs then
    // parks the game behind a partial loading and starts again once that
    // waits for its target.
    void FinishInitBootstrap() override;

protected:
    platform::Routine StartInitRoutine() override;

private:
    platform::Routine ParkBehindPartialLoading();

    bool m_wasPaused = false;
    const platform::WaitForSeconds m_waitSomeTime{MARGIN_SECONDS};
};

}  // namespace game
