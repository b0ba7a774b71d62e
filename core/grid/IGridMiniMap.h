// The minimap as the grid entities see it: they put their markers on it and
// take them off, restyle, move to another layer and flash them. The HUD's
// minimap (camera_hud's MiniMap) implements it and tells where to find it.
#pragma once

#include "core/util/LoadTimeHook.h"
#include "platform/math/Color.h"

namespace game {

class IGridEntity;

class IGridMiniMap {
public:
    // The scene's minimap; null when the scene has none.
    static inline LoadTimeHook<IGridMiniMap*()> FindHook;
    static IGridMiniMap* Instance() { return FindHook(); }

    virtual ~IGridMiniMap() = default;
    // Draws the entity; false when its icon type has no marker style.
    virtual bool RegisterEntity(IGridEntity* entity, bool isLongRanged, int layerOverride) = 0;
    // Nothing for an entity that is not on the map.
    virtual void UnregisterEntity(IGridEntity* entity) = 0;
    // Restyles the entity's marker; false, unlisting it, when the new icon
    // has no style. True for an entity that is not on the map.
    virtual bool IconChanged(IGridEntity* entity) = 0;
    virtual void ChangeEntityLayer(IGridEntity* entity, int layer) = 0;
    // Replaces the entity's flashes, except that a timed flash never
    // replaces a manual-stop one.
    virtual void Flash(IGridEntity* entity, float amplitude, float duration, float frequency,
                       bool isAdditive, const platform::Color& tint, bool manualStop) = 0;
    // Ends the entity's flash within the fade-out, or at once for 0 or less.
    virtual void StopFlash(IGridEntity* entity, float fadeOutTime) = 0;
};

}  // namespace game
