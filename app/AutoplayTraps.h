// The traps of `survivor run --autoplay`: in a mission level the automatic
// play places one trap the survivor carries on a HUD weapon button, as a
// player does (the trap's button, then the attack button), once per level
// visit, and takes back in hand what it held before.
#pragma once

#include "items/definitions/ItemIds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class TouchButton;
class TouchJoystick;
}  // namespace platform

namespace game {
class LevelInitBootstrap;
}  // namespace game

namespace survivor {

class AutoplayTrapPlacer {
public:
    // Seconds in a live level before it looks for a trap, and between looks.
    static constexpr float LOOK_SECONDS = 1.0f;
    // How long the trap may take to come to hand, and a placement to show.
    static constexpr float IN_HAND_SECONDS = 0.5f;
    static constexpr float PLACE_WAIT_SECONDS = 3.0f;
    static constexpr int PLACE_TRIES = 3;
    // A refused spot (too near another trap) is left with the stick for
    // this long before the next try.
    static constexpr float STEP_ASIDE_SECONDS = 1.2f;

    // After every frame, before the campaign steps; `levelLive` when a
    // mission level is played. True while it has the survivor's hands (a
    // button held this frame, a trap on its way to the ground): the campaign
    // waits meanwhile.
    bool AfterFrame(bool levelLive);

    // Units of `kind` in the survivor's bag and equipment; 0 without one.
    static int CarriedUnits(game::ItemIds kind);
    // The bag's first stack of a trap; -1 when none, or when a HUD weapon
    // button already holds one or this level visit's trap is placed.
    int TrapStackToReady() const;
    // A HUD weapon button holds a trap this level visit has yet to place.
    bool HasTrapToPlace() const;

private:
    enum class Phase { Look, InHand, Placing, StepAside };

    bool Press(platform::TouchButton* button);
    // The thumb on the HUD's stick toward (x, z); (0, 0) lifts it.
    void HoldStick(float x, float z);
    // Done for this level visit: the weapon held before back in hand.
    void Finish();

    Phase m_phase = Phase::Look;
    // The level visit whose trap is placed, or given up on.
    platform::Ref<game::LevelInitBootstrap> m_doneIn;
    platform::Ref<platform::TouchButton> m_pressed;  // held since the last frame
    platform::Ref<platform::TouchButton> m_weaponBack;
    platform::Ref<platform::TouchJoystick> m_stick;  // while the thumb is on it
    game::ItemIds m_kind = game::ItemIds::None;
    int m_carriedBefore = 0;
    int m_tries = 0;
    float m_phaseSince = 0.0f;
    float m_nextLook = 0.0f;
};

}  // namespace survivor
