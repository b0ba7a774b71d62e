// The record of an action that plays one animation of an equipable item on
// the human animator: which state, on which layer, from where and how fast.
#pragma once

#include <string>

#include "actors/actions/ActionControllerParameter.h"
#include "actors/actions/PlayerAnimationLayers.h"

namespace game {

class EquipableActionParameter : public ActionControllerParameter {
public:
    PlayerAnimationLayers AnimationLayer = PlayerAnimationLayers::None;
    std::string AnimationStateName;
    // Where playback begins, handed to the cross-fade as its time offset.
    float AttackAnimationTimeOffset = 0.0f;
    float AnimationSpeed = 1.0f;

    void Recycle(bool /*recycleAll*/) override {
        AnimationLayer = PlayerAnimationLayers::None;
        AnimationStateName.clear();
        AttackAnimationTimeOffset = 0.0f;
        AnimationSpeed = 1.0f;
    }
};

}  // namespace game
