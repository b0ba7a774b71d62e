// The survivor's automatic play: while it plays, it steers the survivor and
// presses its buttons in place of the player.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: the automatic play's decisions and its input lock, once the survivor
// moves and aims by input (HumanController, player/); so far whether it
// plays, which behaviours that steer the survivor themselves test.
class AutoplayAI : public platform::Component {
public:
    bool IsPlaying() const { return m_isPlaying; }
    void SetIsPlaying(bool isPlaying) { m_isPlaying = isPlaying; }

private:
    bool m_isPlaying = false;
};

}  // namespace game
