// The survivor's automatic play: while it plays, it steers the survivor and
// presses its buttons in place of the player.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: the automatic play's decisions (search, move, gather, fight, reload,
// heal, leave) and its input lock come with the automatic play itself; so
// far whether it plays, which the survivor's input dispatch and behaviours
// that steer the survivor themselves read.
class AutoplayAI : public platform::Component {
public:
    bool IsPlaying() const { return m_isPlaying; }
    void SetIsPlaying(bool isPlaying) { m_isPlaying = isPlaying; }
    // The player's double-speed choice, shown and flipped by the HUD.
    // TODO: the game's time scale follows it while autoplay plays, with the
    // automatic play itself.
    bool IsDoubleSpeed() const { return m_isDoubleSpeed; }
    void SetIsDoubleSpeed(bool isDoubleSpeed) { m_isDoubleSpeed = isDoubleSpeed; }

private:
    bool m_isPlaying = false;
    bool m_isDoubleSpeed = false;
};

}  // namespace game
