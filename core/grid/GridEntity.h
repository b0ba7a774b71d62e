// The component that puts a scene object on the spatial grid: it knows its
// entity type, layer and cell, follows its object from cell to cell when its
// owner asks, takes its cell's near-zone mask and turns the mask's changes
// into enter and exit notices for its listeners and its minimap marker.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/grid/GridCell.h"
#include "core/grid/IGridEntity.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {
class Routine;
}

namespace game {

class GridEntity : public platform::Component, public IGridEntity {
public:
    static constexpr int SEARCH_BUFFER = 10;
    // (old column, old row, new column, new row)
    using GridChangedCallback = std::function<void(int, int, int, int)>;

    EntityType Type() const override { return m_type; }
    void SetType(EntityType type) override { m_type = type; }
    EntityIconType Icon() const override { return m_icon; }
    void SetIcon(EntityIconType icon) override;
    GridLayerType Layer() const override { return m_layer; }
    // A change after the first goes through the grid, so the entity moves
    // between its cell's layer lists.
    void SetLayer(GridLayerType layer) override;
    platform::Vector3 position() override;
    int GridX() const override { return m_gridX; }
    int GridY() const override { return m_gridY; }
    bool IsComponent() const override { return true; }
    int NearZoneMask() const override { return m_nearZoneMask; }
    // Changed bits give enter and exit notices while a grid exists and the
    // object is active itself.
    void SetNearZoneMask(int mask) override;
    platform::GameObject* SceneObject() const override { return gameObject(); }
    void RemoveFromGrid() override;
    // Called by the grid on CleanUp-layer entities whose cell leaves every
    // near zone; nothing here.
    void CleanUp() override {}

    bool IsOnMiniMap() const { return m_isOnMiniMap; }
    void SetIsOnMiniMap(bool value) { m_isOnMiniMap = value; }
    const GridChangedCallback& OnGridChanged() const { return m_gridChangedCallback; }
    void SetOnGridChanged(GridChangedCallback callback);
    bool IsLongRangedMarker() const { return m_isLongRangedMarker; }
    void SetIsLongRangedMarker(bool value);
    int MiniMapLayerOverride() const { return m_miniMapLayerOverride; }
    void SetMiniMapLayerOverride(int value);
    bool HasTint() const { return m_hasTint; }
    void SetHasTint(bool value) { m_hasTint = value; }
    const platform::Color& Tint() const { return m_tint; }
    void SetTint(const platform::Color& value) { m_tint = value; }
    // Whether the entity is filed when it is initialised (before it starts).
    void SetNeedToCheckInGrid(bool value) { m_needToCheckInGrid = value; }

    // Refiles the entity after its object moved; true when it changed cell.
    bool CheckGridPosition();
    void SetMiniMapState(bool state);

    // All return the entity's one reused result list, valid until the next
    // search; it is made anew when its capacity is below the buffer size.
    std::vector<IGridEntity*>& Search(EntityType type, float radius = 0.0f,
                                      int bufferSize = SEARCH_BUFFER);
    std::vector<IGridEntity*>& Search(std::span<const EntityType> types, float radius = 0.0f,
                                      int bufferSize = SEARCH_BUFFER);
    std::vector<IGridEntity*>& Search(std::span<GridCell* const> cells, EntityType type,
                                      int bufferSize = SEARCH_BUFFER);
    std::vector<IGridEntity*>& Search(std::span<GridCell* const> cells,
                                      std::span<const EntityType> types,
                                      int bufferSize = SEARCH_BUFFER);
    // The cells around the entity; valid while the grid lives.
    std::vector<GridCell*>& GetAdjacentCells();
    void CleanSearchBuffers();

    void InitializeIfNeeded();
    virtual void OnEnterNearZone(IGridEntity* owner);
    virtual void OnExitNearZone(IGridEntity* owner);
    // Toggles the minimap flash of the marker.
    void Flash();
    // Sets the type and its default layer directly; only while running.
    void EditorSetType(EntityType type);

    void Deserialize(platform::JsonReader& reader) override;
    void Awake() final { CacheComponents(); }
    void Start() final { StartTracking(); }
    void OnEnable() final { EnterGrid(); }
    void OnDisable() final { LeaveGrid(); }
    void OnDestroy() final { DetachFromGrid(); }

protected:
    virtual void CacheComponents();
    virtual void StartTracking();
    virtual void EnterGrid();
    virtual void LeaveGrid();
    virtual void DetachFromGrid();

    EntityType m_type = EntityType::Enemy;
    EntityIconType m_icon = EntityIconType::None;
    bool m_hasTint = false;
    platform::Color m_tint = platform::Color::white();
    bool m_isLongRangedMarker = false;
    int m_miniMapLayerOverride = -1;
    GridLayerType m_layer = GridLayerType::None;

private:
    platform::Routine DelayedInit();
    void ShowMarkerIfInPlayerZoneOrLongRanged();
    void ShowLongRangedMarkerIfHidden();
    bool OwnerIsLocalPlayer(IGridEntity* owner) const;
    std::vector<IGridEntity*>& SearchBuffer(int bufferSize);

    int m_gridX = -1;
    int m_gridY = -1;
    bool m_hasGridCallback = false;
    bool m_isChangingLayer = false;
    bool m_searchInit = false;
    bool m_adjacentInit = false;
    bool m_hasManager = false;
    bool m_hasListeners = false;
    int m_nearZoneMask = 0;
    platform::Vector3 m_cachedPosition;
    GridChangedCallback m_gridChangedCallback;
    std::vector<IGridEntity*> m_lastSearchResult;
    std::vector<GridCell*> m_nearbyCells;
    std::vector<platform::Ref<platform::Component>> m_listeners;
    bool m_needToCheckInGrid = true;
    bool m_initialized = false;
    bool m_isOnMiniMap = false;
    EntityIconType m_originalIconType = EntityIconType::None;
    float m_flashAmp = 1.0f;
    float m_flashFq = 1.0f;
    bool m_flashIsAdditive = true;
    platform::Color m_flashColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool m_isFlashing = false;
    platform::Coroutine m_delayedInit;
};

// A development aid: refiles its object's grid entity every frame and can
// make it a near-zone owner.
class GirdEntityForDevelopment : public platform::Component {
public:
    bool m_updatePosition = true;
    bool m_setAsPlayerZone = false;

    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void Update() override;

private:
    platform::Routine RegisterAsOwnerLater();
    platform::Ref<GridEntity> m_gridEntity;
};

}  // namespace game
