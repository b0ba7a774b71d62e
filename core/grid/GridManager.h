// The scene's spatial entity grid over the ground plane (world x and z):
// files every world entity by cell and layer, answers what lies near a point
// without physics queries, and keeps the near zones of up to eight owners
// (the survivors) as bit masks on the cells and their entities.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/grid/GridCell.h"
#include "core/grid/IGridEntity.h"
#include "platform/object/Component.h"

namespace game {

class GridManager : public platform::Component {
public:
    struct GridSettings {
        float m_x0 = -27.0f;
        float m_z0 = -27.0f;
        float m_x1 = 83.0f;
        float m_z1 = 83.0f;
        float m_cellSize = 2.0f;
        // Cells: the reach of FindNearest unless the spread is ignored.
        int m_maxSpread = 8;
        // Cells: half the side of a near zone.
        int m_nearZone = 8;
    };

    static constexpr int MAX_NEAR_ZONES = 8;

    // The registered grid, or null.
    static GridManager* Instance();
    // True while a built grid is registered.
    static bool Exists();

    float CellSize() const { return m_cellSize; }
    int Columns() const { return m_N1; }
    int Rows() const { return m_N2; }
    // Counts only before the grid is built (when the component is created).
    GridSettings& Settings() { return m_settings; }

    // Outside the grid: the nearest edge cell with snapping, else the null cell.
    GridCell& GetCell(int column, int row, bool snapToNearest = true);
    GridCell& GetCell(const platform::Vector3& position, bool snapToNearest = true);
    bool IsOutOfBounds(int column, int row) const;
    void ClampI(int& column) const;
    void ClampJ(int& row) const;
    void ClampBounds(int& column0, int& column1, int& row0, int& row1) const;
    // The settings' bounds become (x, z) to (x + width, z + depth); counts
    // only before the grid is built.
    void SetBounds(float x, float z, float width, float depth);
    // Cell indices of a world position, rounded half to even; not clamped.
    void GetIndices(const platform::Vector3& position, int& column, int& row) const;

    static GridLayerType GetDefaultLayerForEntityType(EntityType type);

    // Refiles the entity when the position lies in another cell than the
    // stored indices; they and mask then take the new cell's values. An
    // entity beyond the bounds is filed in the nearest edge cell.
    bool RefreshGridPosition(IGridEntity* entity, const platform::Vector3& position, int& column,
                             int& row, int& nearZoneMask);
    void RemoveFromGrid(IGridEntity* entity);
    void ChangeGridLayer(IGridEntity* entity, GridLayerType newLayer);

    // Logs an error when all eight slots are taken. An owner registered
    // again keeps its slot.
    void RegisterNearZoneOwner(IGridEntity* entity);
    // The owner's zone leaves the cells (its entities hear it leave) and its
    // slot is freed.
    void RemoveNearZoneOwner(IGridEntity* entity);
    void RefreshNearZones();
    void RefreshNearZone(int slot);
    IGridEntity* GetNearZoneOwner(int slot) const;
    int NearZoneOwnerCount() const { return m_nearZoneCount; }
    // Whether a zone in the mask belongs to the local player's survivor (its
    // owner's object carries an IGridPlayer that is the local player).
    bool MaskContainsPlayer(int mask) const;

    // Searches fill the caller's list with every matching entity of the
    // square of cells around the position (no distance test), each once.
    void Search(const platform::Vector3& position, EntityType type, float radius,
                std::vector<IGridEntity*>& list);
    void Search(const platform::Vector3& position, std::span<const EntityType> types, float radius,
                std::vector<IGridEntity*>& list);
    void Search(const platform::Vector3& position, EntityType type,
                std::vector<IGridEntity*>& list) {
        Search(position, type, 0.0f, list);
    }
    void Search(const platform::Vector3& position, std::span<const EntityType> types,
                std::vector<IGridEntity*>& list) {
        Search(position, types, 0.0f, list);
    }
    // The nearest of the first ring of cells (around the centre cell) that
    // holds a candidate, within the radius; null when none.
    IGridEntity* FindNearest(const platform::Vector3& position, EntityType type, float radius);
    IGridEntity* FindNearest(const platform::Vector3& position, std::span<const EntityType> types,
                             float radius);
    IGridEntity* FindNearest(const platform::Vector3& position, EntityType type,
                             bool ignoreMaxSpread = false);
    IGridEntity* FindNearest(const platform::Vector3& position, std::span<const EntityType> types,
                             bool ignoreMaxSpread = false);
    // The cells of the 3 × 3 square around the position that lie in the grid.
    void GetAdjacent(const platform::Vector3& position, std::vector<GridCell*>& list);
    // The border of the square of the given radius (cells) around the
    // centre's cell, clamped into the grid.
    std::vector<GridCell*> GetEdge(const platform::Vector3& centre, int radius = 3);
    // A cell between minimum and maximum (exclusive) cells away on each axis,
    // in a random direction, clamped into the grid.
    GridCell& GetRandomCellInRange(const platform::Vector3& centre, int minimum, int maximum);

    // Reads "m_settings" (every field optional).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Rect {
        int c0, c1, r0, r1;
    };

    void Build();
    GridCell& CellAt(int column, int row) {
        return m_grid[static_cast<size_t>(column) * static_cast<size_t>(m_N2) +
                      static_cast<size_t>(row)];
    }
    int RingCount(float radius) const;
    template <class FindInCell>
    IGridEntity* FindNearestInRings(const platform::Vector3& position, float radius,
                                    FindInCell&& findInCell);
    Rect ClampedSquare(int ci, int cj, int r) const;
    // Visits the cells of the clamped square of ring r that the clamped
    // square of ring r − 1 does not hold (ring 0: the centre when it lies in
    // the grid), in ring order: top row, bottom row, left column, right column.
    template <class F>
    void VisitRing(int ci, int cj, int r, bool centreInGrid, F&& visit);
    void ClearNearZone(int slot);
    void EmptySlot(int slot);

    GridSettings m_settings;
    float m_x0 = 0.0f;
    float m_z0 = 0.0f;
    float m_x1 = 0.0f;
    float m_z1 = 0.0f;
    float m_cellSize = 1.0f;
    int m_maxSpread = 0;
    int m_nearZone = 0;
    int m_N1 = 0;
    int m_N2 = 0;
    bool m_isBuilt = false;
    std::vector<GridCell> m_grid;
    GridCell m_nullCell = GridCell::Null();

    std::array<IGridEntity*, MAX_NEAR_ZONES> m_nearZoneOwners{};
    std::array<bool, MAX_NEAR_ZONES> m_hasNearZoneOwner{};
    int m_nearZoneCount = 0;
    struct CellIndex {
        int x = 0;
        int y = 0;
    };
    std::array<CellIndex, MAX_NEAR_ZONES> m_nearZoneOwnerPositions{};
    // Whether the slot's zone is drawn on the cells around its recorded cell.
    std::array<bool, MAX_NEAR_ZONES> m_hasNearZoneDrawn{};

    static inline platform::Ref<GridManager> m_instance;
    static inline bool m_isSetup = false;
};

}  // namespace game
