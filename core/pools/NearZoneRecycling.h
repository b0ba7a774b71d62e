// The recycling rule of pooled objects that go back to their pool only where
// no survivor would see them vanish (loot containers, gather sources).
#pragma once

#include "core/grid/GridCell.h"
#include "core/grid/GridManager.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace game {

// Never while `recycleLock` is above 0. Otherwise the grid's cell at the
// component's position (the nearest cell outside the grid) decides: in some
// survivor's near zone only a switched-off object may go; outside every near
// zone, or without a grid or an object, it may.
inline bool CanRecycleOutsideNearZones(const platform::Component& component, int recycleLock) {
    if (recycleLock > 0)
        return false;
    GridManager* grid = GridManager::Exists() ? GridManager::Instance() : nullptr;
    if (grid == nullptr || component.gameObject() == nullptr)
        return true;
    const GridCell& cell = grid->GetCell(component.transform()->position(), true);
    if (cell.NearZoneMask() != 0)
        return !component.gameObject()->activeSelf();
    return true;
}

}  // namespace game
