// The HUD map drawn around the main local survivor: a marker for every grid
// entity on the map, placed by projecting its horizontal position onto the
// camera's flattened right and forward axes so the map turns with the camera.
// Long-ranged markers stay on an edge circle with a fading arrow, markers
// flash, heard sounds send noise waves from the centre, entering a building
// zooms in, and the level's playable bounds are drawn as an outline. A scene
// singleton; its per-step work runs at the physics step while a player is
// registered.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "camera_hud/MiniMapIcon.h"
#include "camera_hud/MiniMapMarker.h"
#include "core/grid/EntityIconType.h"
#include "core/grid/IGridMiniMap.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "presentation/AudioCue.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class Camera;
}

namespace game {

class IGridEntity;

// A grid entity as the minimap draws it.
struct MiniMapEntity {
    MiniMapEntity(IGridEntity* entity, bool isLongRanged, int layerOverride);

    platform::Ref<MiniMapMarker> m_marker;
    IGridEntity* m_entity = nullptr;
    bool m_isLongRanged = false;
    // A flash is running on the marker: it owns the icon's colour.
    bool m_hasFlash = false;
    bool m_canBeTinted = false;
    // Negative: the icon's own layer.
    int m_layerOverride = -1;

    // Whether the entity went away without leaving the map (a destroyed
    // component); its pointer must not be used then.
    bool IsGone() const { return m_isComponent && !m_component; }

private:
    // Component entities are checked through this, since the map keeps a
    // plain pointer to the entity.
    platform::Ref<platform::Component> m_component;
    bool m_isComponent = false;
};

class MiniMap : public platform::Component, public IGridMiniMap {
public:
    // A running flash of one marker: a pulse envelope over its duration times
    // an oscillation, all in unscaled time.
    class FlashAnim {
    public:
        // A manual-stop flash holds its envelope at this normalised time
        // until it is stopped.
        static constexpr float MAX_AT_T = 0.25f;

        FlashAnim(IGridEntity* entity, MiniMapMarker* target, float amplitude, float duration,
                  float frequency, bool isAdditive, const platform::Color& tint, bool manualStop);

        IGridEntity* Entity() const { return m_entity; }
        MiniMapMarker* Target() const { return m_target.Get(); }
        float Duration() const { return m_duration; }
        void SetDuration(float seconds) { m_duration = seconds; }
        float Frequency() const { return m_frequency; }
        void SetFrequency(float frequency) { m_frequency = frequency; }
        float Amplitude() const { return m_amplitude; }
        float Phase() const { return m_phase; }
        float StartTime() const { return m_startTime; }
        const platform::Color& Tint() const { return m_tint; }
        bool IsAdditive() const { return m_isAdditive; }
        bool ManualStop() const { return m_manualStop; }
        // Switching it off past MAX_AT_T restarts the envelope from its held
        // value and keeps the oscillation going without a jump.
        void SetManualStop(bool value);
        // clamp01((now - start) / duration).
        float NormalizedTime() const;

    private:
        IGridEntity* m_entity = nullptr;
        float m_duration = 0.0f;
        float m_startTime = 0.0f;
        float m_amplitude = 0.0f;
        float m_frequency = 0.0f;
        float m_phase = 0.0f;
        bool m_manualStop = false;
        bool m_isAdditive = false;
        platform::Color m_tint = platform::Color::white();
        platform::Ref<MiniMapMarker> m_target;
    };

    MiniMap() { m_dict.fill(-1); }

    // The scene's minimap, or null when the scene has none.
    static MiniMap* Instance();
    // Set by objects that switch themselves off: the next step unlists every
    // entity whose object is inactive.
    static bool CleanUpNextFrame() { return s_cleanUpNextFrame; }
    static void SetCleanUpNextFrame(bool value) { s_cleanUpNextFrame = value; }
    bool HasPlayerTransform() const { return m_hasPlayerTransform; }

    // The main local survivor and its camera (the main camera when null);
    // without any camera the player stays unregistered.
    void RegisterPlayer(platform::Transform* mainPlayer, platform::Camera* mainCamera);
    // Unregisters the player when it is the registered one.
    void MainPlayerLeft(platform::Transform* mainPlayer);

    // Draws the entity; false when its icon type has no MiniMapIcon. Makes
    // no duplicate check: grid entities register only while off the map.
    bool RegisterEntity(IGridEntity* entity, bool isLongRanged, int layerOverride) override;
    // Nothing for an entity that is not on the map.
    void UnregisterEntity(IGridEntity* entity) override;
    // Restyles the entity's marker; false, unlisting it, when the new icon
    // has no MiniMapIcon. True for an entity that is not on the map.
    bool IconChanged(IGridEntity* entity) override;
    void EntityMoved(IGridEntity* entity);
    void ChangeEntityLayer(IGridEntity* entity, int layer) override;
    // Destroys the markers of every listed entity and unlists them, for the
    // recycling of a scene; the entities are not told. Pooled markers stay.
    void ClearAllEntities();

    // A weak additive white flash (amplitude 0.2, 3 s, frequency 30).
    void Flash(IGridEntity* entity, bool manualStop);
    void Flash(IGridEntity* entity, float amplitude, float duration, float frequency,
               bool isAdditive, bool manualStop);
    // Replaces the entity's flashes, except that a timed flash never
    // replaces a manual-stop one. An amplitude or duration of 0 or less only
    // removes them.
    void Flash(IGridEntity* entity, float amplitude, float duration, float frequency,
               bool isAdditive, const platform::Color& tint, bool manualStop) override;
    // Ends the entity's flash within the fade-out, or at once for 0 or less.
    void StopFlash(IGridEntity* entity, float fadeOutTime) override;

    // Sends a noise wave from the centre; nothing for None.
    void PlayNoise(HearingIntensities intensity);
    // 1 with the building roof shown, 3 inside a building; only while a
    // player is registered.
    void Zoom(float zoom);
    // The level's playable bounds from the terrain.
    void SetMapBounds(platform::Vector3 center, platform::Vector2 size, float scale,
                      bool isExitZone, bool isActive);
    // The level edge picture; an empty sprite hides it.
    void SetMapEdge(std::string_view sprite, platform::Vector2 pos, float scale);

    // The envelope of flashes and noise waves:
    // (1 - cos(2 pi (t + 0.2 h sin(pi t)))) / 2.
    static float Pulse(float t, float h);
    // The flash's colour at unscaled time `now`.
    static platform::Color GetFlash(const FlashAnim& flash, float now);

    // What the map shows, for the HUD and tests.
    const MiniMapEntity* FindMapEntity(const IGridEntity* entity) const;
    size_t MapEntityCount() const { return m_mapEntities.size(); }
    // The entity's first running flash, or null.
    const FlashAnim* FindFlash(const IGridEntity* entity) const;
    size_t FlashCount() const { return m_flashAnims.size(); }
    const std::vector<platform::Ref<platform::Image>>& NoisePulses() const { return m_noisePulses; }
    float RadiusScale() const { return m_radiusScale; }
    // The edge limit and fade at the current zoom.
    float CurrentEdgeLimit() const { return m_edgeLimitTmp; }
    float CurrentEdgeFade() const { return m_edgeFadeTmp; }
    platform::Vector2 Offset() const { return m_offset; }
    size_t PooledMarkerCount() const { return m_markerPool.size(); }
    size_t PooledLongRangedMarkerCount() const { return m_longRangedMarkerPool.size(); }

    // Set-up in code, before the object first wakes (the template fields).
    // A missing marker template gives bare markers under the minimap itself.
    void AddIcon(MiniMapIcon icon);
    void SetLayers(const std::vector<platform::Transform*>& layers);
    void SetTemplate(MiniMapMarker* marker) { m_template.Set(marker); }
    void SetTemplateWithArrow(MiniMapMarkerWithArrow* marker) { m_templateWithArrow.Set(marker); }
    void SetTemplateNoisePulse(platform::Image* image) { m_templateNoisePulse.Set(image); }
    void SetMapEdgeImage(platform::Image* image) { m_mapEdge.Set(image); }
    void SetMapEdge2Image(platform::Image* image) { m_mapEdge2.Set(image); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // Fields "m_icons" (records), "m_layers" (paths), "m_template",
    // "m_templateWithArrow", "m_templateNoisePulse", "m_mapEdge",
    // "m_mapEdge2" (paths below the minimap) and the tuning values below,
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;

    platform::Color m_mapEdgeGrey{0.5f, 0.5f, 0.5f, 1.0f};
    // Map units per metre.
    float m_radiusScale = 11.0f;
    // World distance in metres at which long-ranged markers stop.
    float m_edgeLimit = 13.0f;
    // Fade rate per metre beyond the edge.
    float m_edgeFade = 2.5f;
    float m_waveSpeed = 65.0f;
    float m_waveSpread = 52.0f;
    float m_waveGain = 0.15f;
    float m_waveMinAlpha = 0.02f;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_template, "m_template");
        f(m_templateWithArrow, "m_templateWithArrow");
        f(m_templateNoisePulse, "m_templateNoisePulse");
        f(m_mapEdge, "m_mapEdge");
        f(m_mapEdge2, "m_mapEdge2");
    }

    MiniMapEntity* Find(const IGridEntity* entity);
    const MiniMapIcon* IconOf(EntityIconType type) const;
    platform::Transform* GetLayer(int index) const;
    platform::Transform* Root() const;

    void CleanUp();
    void RefreshRootTransform();
    void RefreshEntities();
    void RefreshEntityPosition(MiniMapEntity& mapEntity);
    void RefreshTint(MiniMapEntity& mapEntity);
    void RefreshFlashAnimations();
    void RefreshNoiseAnimations();
    void RefreshEdge();
    platform::Vector2 MapPosition(platform::Vector3 relative) const;

    MiniMapMarker* GetOrCreateMapMarker(bool longRanged);
    MiniMapMarker* CreateMarker(bool longRanged);
    bool InitEntity(MiniMapEntity& mapEntity);
    void ReleaseMapMarker(MiniMapMarker* marker);
    static void SetIconActive(MiniMapMarker& marker, bool state);
    void RemoveMapEntityAt(size_t index);
    void RemoveFlashesOf(const IGridEntity* entity);

    std::vector<MiniMapIcon> m_icons;
    std::vector<std::string> m_layerPaths;
    std::vector<platform::Ref<platform::Transform>> m_layers;
    WidgetPart<MiniMapMarker> m_template;
    WidgetPart<MiniMapMarkerWithArrow> m_templateWithArrow;
    WidgetPart<platform::Image> m_templateNoisePulse;
    WidgetPart<platform::Image> m_mapEdge;
    WidgetPart<platform::Image> m_mapEdge2;

    std::vector<platform::Ref<platform::Image>> m_noisePulses;
    std::vector<FlashAnim> m_flashAnims;
    std::vector<MiniMapEntity> m_mapEntities;
    // Index into m_icons by icon type + 1; -1 for none. The first icon of a
    // type wins.
    std::array<int, static_cast<size_t>(EntityIconType::LootSpear) + 2> m_dict{};
    bool m_hasPlayerTransform = false;
    platform::Ref<platform::Transform> m_playerTransform;
    platform::Ref<platform::Transform> m_cameraTransform;
    float m_defaultRadius = 11.0f;
    platform::Ref<platform::Transform> m_rootTransform;
    std::vector<platform::Ref<MiniMapMarker>> m_markerPool;
    std::vector<platform::Ref<MiniMapMarker>> m_longRangedMarkerPool;
    platform::Vector3 m_playerPosition;
    platform::Vector3 m_camForward{0.0f, 0.0f, 1.0f};
    platform::Vector3 m_camRight{1.0f, 0.0f, 0.0f};
    platform::Vector2 m_offset;
    platform::Color m_mapEdgeTint = platform::Color::white();
    float m_edgeLimitTmp = 13.0f;
    float m_edgeFadeTmp = 2.5f;
    float m_edgeScale = 1.0f;
    platform::Vector3 m_edgePos;
    platform::Vector2 m_edgeSize;

    static inline platform::Ref<MiniMap> s_instance;
    static inline bool s_cleanUpNextFrame = false;
};

}  // namespace game
