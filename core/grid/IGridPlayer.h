// A near-zone owner's survivor, as the grid sees it: a component on the
// owner's object (player's Survivor implements it). Minimap markers follow
// the local player's near zones only, and the grid's MaskContainsPlayer
// counts only those.
#pragma once

namespace game {

class IGridPlayer {
public:
    virtual ~IGridPlayer() = default;
    virtual bool IsLocalPlayer() const = 0;
};

}  // namespace game
