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

private:
    bool m_isPlaying = false;
};

}  // namespace game
