// What hears a grid entity enter or leave a survivor's near zone: a
// component on the same object as the entity.
#pragma once

namespace game {

class IGridEntity;

class INearZoneListener {
public:
    virtual ~INearZoneListener() = default;
    // mask is the entity's new near-zone mask.
    virtual void OnEnterNearZone(IGridEntity* owner, int mask) = 0;
    virtual void OnExitNearZone(IGridEntity* owner, int mask) = 0;
};

}  // namespace game
