// The survivor's gait chooser: which feet animation (walk, run, sneak) the
// movement plays. Behaviours that need a quiet approach force the sneak gait.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: the gait selection from speed and crouch, footstep sounds and the
// noise for the creatures' hearing, once the survivor's movement sets its
// speed (HumanController, player/) and the sound cues play (SoundManager,
// presentation/); so far the forced sneak gait.
class FeetController : public platform::Component {
public:
    // While set, the sneaking gait is used whatever the speed.
    bool ForceSneakMode() const { return m_forceSneakMode; }
    void SetForceSneakMode(bool force) { m_forceSneakMode = force; }

    // Floor flags set by the scene's water and wood trigger volumes, read by
    // the footsteps and water effects.
    bool m_isOverWater = false;
    bool m_isOverWood = false;

private:
    bool m_forceSneakMode = false;
};

}  // namespace game
