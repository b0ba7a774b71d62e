#include "camera_hud/MiniMap.h"

#include <algorithm>

#include "core/grid/GridEntity.h"

namespace game {

MiniMap* MiniMap::Instance() {
    return s_instance.Get();
}

void MiniMap::Awake() {
    if (!s_instance)
        s_instance = this;
}

void MiniMap::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

MiniMap::Marker* MiniMap::Find(const GridEntity* entity) {
    auto it = std::find_if(m_markers.begin(), m_markers.end(),
                           [entity](const Marker& m) { return m.entity.Get() == entity; });
    return it == m_markers.end() ? nullptr : &*it;
}

const MiniMap::Marker* MiniMap::FindMarker(const GridEntity* entity) const {
    return const_cast<MiniMap*>(this)->Find(entity);
}

void MiniMap::Style(Marker& marker, const GridEntity& entity) const {
    marker.icon = entity.Icon();
    auto style = m_styleLayers.find(marker.icon);
    marker.layer = marker.layerOverride >= 0      ? marker.layerOverride
                   : style != m_styleLayers.end() ? style->second
                                                  : 0;
    marker.hasTint = entity.HasTint();
    marker.tint = entity.Tint();
}

bool MiniMap::RegisterEntity(GridEntity* entity, bool isLongRanged, int layerOverride) {
    if (entity == nullptr || !HasStyle(entity->Icon()))
        return false;
    // Markers of entities destroyed behind the minimap's back go first.
    std::erase_if(m_markers, [](const Marker& m) { return !m.entity; });
    Marker* marker = Find(entity);
    if (marker == nullptr)
        marker = &m_markers.emplace_back();
    marker->entity = entity;
    marker->hasEdgeArrow = isLongRanged;
    marker->layerOverride = layerOverride;
    Style(*marker, *entity);
    return true;
}

void MiniMap::UnregisterEntity(GridEntity* entity) {
    std::erase_if(m_markers, [entity](const Marker& m) { return m.entity.Get() == entity; });
}

bool MiniMap::IconChanged(GridEntity* entity) {
    Marker* marker = Find(entity);
    if (marker == nullptr || marker->icon == entity->Icon())
        return true;
    if (!HasStyle(entity->Icon())) {
        UnregisterEntity(entity);
        return false;
    }
    Style(*marker, *entity);
    return true;
}

void MiniMap::ChangeEntityLayer(GridEntity* entity, int layer) {
    if (Marker* marker = Find(entity)) {
        marker->layerOverride = layer;
        Style(*marker, *entity);
    }
}

void MiniMap::Flash(GridEntity* entity, float amplitude, float duration, float frequency,
                    bool isAdditive, const platform::Color& color, bool manualStop) {
    Marker* marker = Find(entity);
    if (marker == nullptr)
        return;
    if (marker->hasFlash && marker->flashManualStop && !manualStop)
        return;
    marker->hasFlash = false;
    marker->isFlashing = false;
    if (amplitude <= 0.0f || duration <= 0.0f)
        return;
    // TODO: the pulse animation of the marker over the flash's duration, once
    // markers are objects on the minimap's canvas (see the styles).
    marker->hasFlash = true;
    marker->isFlashing = true;
    marker->flashManualStop = manualStop;
    marker->flashAmplitude = amplitude;
    marker->flashDuration = duration;
    marker->flashFrequency = frequency;
    marker->flashIsAdditive = isAdditive;
    marker->flashColor = color;
}

void MiniMap::StopFlash(GridEntity* entity, float fadeOutSeconds) {
    Marker* marker = Find(entity);
    if (marker == nullptr)
        return;
    marker->isFlashing = false;
    if (fadeOutSeconds <= 0.0f) {
        marker->hasFlash = false;
        return;
    }
    // TODO: scale the frequency to keep the pulses per remaining time once
    // flashes animate; the flash is shortened to the fade-out only.
    marker->flashDuration = fadeOutSeconds;
    marker->flashManualStop = false;
}

}  // namespace game
