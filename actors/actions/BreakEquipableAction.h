// Plays the short animation of an item that breaks in the hand, for one second.
#pragma once

#include "actors/actions/EquipableActionParameter.h"
#include "actors/actions/GenericActionController.h"
#include "core/timing/Timer.h"

namespace game {

class BreakEquipableAction : public GenericActionController<EquipableActionParameter> {
public:
    static constexpr float CROSS_FADE_TIME = 0.05f;

    BreakEquipableAction();

    void Play(ActionControllerPlayer* player, const EquipableActionParameter& parameter) override;
    void Update() override;

private:
    Timer m_timer;
};

}  // namespace game
