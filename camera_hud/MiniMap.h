// The gameplay HUD's minimap: a marker for every grid entity it lists,
// styled from the entity's icon type, with edge arrows for long-ranged
// markers and flashes.
#pragma once

#include <map>
#include <vector>

#include "core/grid/EntityIconType.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace game {

class GridEntity;

class MiniMap : public platform::Component {
public:
    // One marker of a listed entity, as the minimap shows it.
    struct Marker {
        platform::Ref<GridEntity> entity;
        EntityIconType icon = EntityIconType::None;
        bool hasEdgeArrow = false;
        int layer = 0;
        int layerOverride = -1;
        bool hasTint = false;
        platform::Color tint = platform::Color::white();
        bool isFlashing = false;
        bool hasFlash = false;
        bool flashManualStop = false;
        float flashAmplitude = 0.0f;
        float flashDuration = 0.0f;
        float flashFrequency = 0.0f;
        bool flashIsAdditive = false;
        platform::Color flashColor;
    };

    // The scene's minimap, or null when the scene has none.
    static MiniMap* Instance();

    // The marker style of an icon type; an icon without one shows no marker.
    // TODO: sprites, pivots, scales and facing of the styles, once the
    // markers are objects on the minimap's canvas (camera_hud/); only the
    // minimap layer of each style is kept so far.
    void SetIconStyle(EntityIconType icon, int layer) { m_styleLayers[icon] = layer; }
    bool HasStyle(EntityIconType icon) const { return m_styleLayers.count(icon) != 0; }

    // Lists the entity with a marker styled from its icon; false, listing
    // nothing, when the icon has no style.
    bool RegisterEntity(GridEntity* entity, bool isLongRanged, int layerOverride);
    // Nothing for an entity that is not listed.
    void UnregisterEntity(GridEntity* entity);
    // Restyles the entity's marker; false, unlisting it, when the new icon
    // has no style. True for an entity that is not listed.
    bool IconChanged(GridEntity* entity);
    void ChangeEntityLayer(GridEntity* entity, int layer);
    void Flash(GridEntity* entity, float amplitude, float duration, float frequency,
               bool isAdditive, const platform::Color& color, bool manualStop);
    void StopFlash(GridEntity* entity, float fadeOutSeconds);

    // Unlists every entity at once, for the recycling of a scene; the
    // entities are not told.
    void ClearAllEntities() { m_markers.clear(); }

    // The entity's marker, or null when it is not listed.
    const Marker* FindMarker(const GridEntity* entity) const;
    size_t MarkerCount() const { return m_markers.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    Marker* Find(const GridEntity* entity);
    void Style(Marker& marker, const GridEntity& entity) const;

    std::map<EntityIconType, int> m_styleLayers;
    std::vector<Marker> m_markers;

    static inline platform::Ref<MiniMap> s_instance;
};

}  // namespace game
