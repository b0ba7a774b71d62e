// Who hears of a controller's boosters (the HUD booster bar): told
// synchronously when one is added, merged or removed.
#pragma once

namespace game {

class BoosterController;
class BoosterData;

class IBoosterListener {
public:
    virtual ~IBoosterListener() = default;
    virtual void BoosterAdded(BoosterController& controller, BoosterData& booster) = 0;
    virtual void BoosterMerged(BoosterController& controller, BoosterData& booster) = 0;
    virtual void BoosterRemoved(BoosterController& controller, BoosterData& booster) = 0;
};

}  // namespace game
