// The camera-following terrain of a scene: a grid of cells under the main
// camera's view footprint, snapped to a world lattice, that says where grass
// grows and which of it the camera sees; the instanced grass batches draw
// its visible cells. It also owns the scene's ground level, the terrain skin
// in use and the switch between menu and game views.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/math/ITerrainGrass.h"
#include "core/util/Array2D.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/world/GPUBatch.h"
#include "presentation/world/TerrainGridCell.h"

namespace platform {
class Camera;
class CameraBrain;
class Routine;
}  // namespace platform

namespace game {

class CustomShadows;
class HiddenEffectsCamera;
class TerrainSkinSO;

class TerrainManager : public platform::Component, public ITerrainGrass {
public:
    // Further settings, grouped as the designers see them.
    struct Advanced {
        const TerrainSkinSO* m_defaultSkin = nullptr;  // used when no skin is set; shared
        // The canopy-and-cloud shadows the skin switches and the
        // hidden-effects camera; scene objects, not owned.
        platform::Ref<CustomShadows> m_customShadows;
        platform::Ref<HiddenEffectsCamera> m_hiddenEffects;
        // The first construction method makes a square grid.
        bool m_squareGrid = false;
        // The grass type of grass cells.
        int m_defaultGrassType = 1;
    };

    // The scene's terrain, or null: the first to wake registers.
    static TerrainManager* Instance() { return s_instance.Get(); }

    // The instance's LocalGroundLevel; 0 without a terrain.
    static float GroundLevel();
    // The component's height plus its default ground level.
    float LocalGroundLevel() const;
    // The height of the follow target of the main camera brain's live
    // virtual camera; LocalGroundLevel without one; 0 without a terrain.
    static float GetCameraTargetGroundLevel();

    // The skin in use; setting it applies it.
    const TerrainSkinSO* Skin() const { return m_skin; }
    void SetSkin(const TerrainSkinSO* skin);
    // Applies the skin (or the default skin) when the quality level, the
    // gamma correction or the skin applied last have changed, or after a
    // reset of m_skinSet. skipLUT leaves the colour table's blend out.
    void ApplySkin(bool skipLUT);

    bool IsGridReady() const { return m_hasGrid; }

    // Reloads the grass mask when needed and rebuilds the grid from the
    // camera's current view.
    void Refresh();
    // Updates the cells from the camera's view; a simple step only shifts
    // the grid when the camera slid, computing the uncovered cells.
    void RefreshGrid(bool isSimpleStep);
    // Recomputes every cell now; RecalculateVisibility does so again 0.15 s
    // later, after the camera has settled.
    void RecalculateVisibilityNow();
    void RecalculateVisibility();
    // Starts the terrain effects (the realtime lightmap) for the current
    // camera and computes the grid. Nothing without a realtime lightmap.
    void Init();
    void DelayedInit(float delay);

    // A window covers the game: shadows and hidden effects are switched off
    // in the menu; back in the game the skin is applied again.
    void SetIsInMenu(bool isInMenu);
    bool IsInMenu() const { return m_isInMenu; }

    // The colour-grading table of the current skin's post-processing; "" when
    // there is no skin, it has no post-processing or that has no table.
    const std::string& CurrentSkinLut() const;

    // The cell at a world position; the null cell outside the grid or
    // without one.
    TerrainGridCell GetCell(const platform::Vector3& worldPos) const;
    TerrainGridCell GetCellUnsafe(float x, float z) const;
    // Copies of the cells whose lattice point lies within the radius (XZ),
    // first index outer; with a forward direction, only those within the
    // angle (degrees, either side) of it.
    std::vector<TerrainGridCell> GetCells(const platform::Vector3& worldPos, float radius) const;
    std::vector<TerrainGridCell> GetCells(const platform::Vector3& worldPos, float radius,
                                          const platform::Vector3& forward, float angle) const;
    // Every cell, first index outer.
    void GridOp(const std::function<void(int, int)>& operation) const;
    void GridOp(const std::function<void(TerrainGridCell)>& operation) const;

    // Whether the grass mask lets grass grow at a world position (over the
    // terrain rectangle of the last grid update); false without a mask.
    bool GetIsGrass(float x, float z) const override;
    // True unless a building of the city grid stands on the cell at (x, z).
    static bool CheckIfCityGridCellIsEmpty(float x, float z);

    // Fingerprints of the parameters that shape the grid and the batches.
    std::string HashGridParams() const;
    std::string HashBatchParams() const;

    // The grid as it stands (empty before the first computation), its area
    // (centre and half sizes) and its cell size.
    const Array2D<TerrainGridCell>& Grid() const { return m_grid; }
    const platform::Bounds& GridBounds() const { return m_gridBounds; }
    const platform::Vector3& GridSpacing() const { return m_gridSpacing; }
    // The side of the loaded grass mask in bits; 0 without one.
    int BinaryMaskSize() const { return m_binaryMaskSize; }
    // The mask's bytes, as a designer's grass mask asset holds them; the
    // next Refresh loads them.
    void SetGrassMask(std::vector<uint8_t> bytes);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Fields (all optional): "m_grassMask" (the mask's bytes in Base64),
    // "m_perlin", "m_perlinScale", "m_gridResolution", "m_useNewGridGen",
    // "m_grassDensity", "m_gridExtrude", "m_forwardExtrude",
    // "m_defaultGroundLevel", "m_squareGrid", "m_defaultGrassType",
    // "m_defaultSkin" (a terrain skin's key), "m_batches".
    void Deserialize(platform::JsonReader& reader) override;

    // Designer settings.
    float m_perlin = 1.75f;             // position jitter, in cells
    float m_perlinScale = 0.8f;         // noise frequency per world unit
    int m_gridResolution = 30;          // cells along the longer side (first method)
    bool m_useNewGridGen = true;        // cells by density
    float m_grassDensity = 1.0f;        // cells per world unit
    float m_gridExtrude = 5.0f;         // margin around the view footprint
    float m_forwardExtrude = 7.5f;      // extra reach of the footprint's far edge
    float m_defaultGroundLevel = 0.0f;  // ground height above the component's own
    Advanced m_advanced;
    std::vector<GPUBatch> m_batches;

private:
    void CreateGrid();
    void CheckGrid();
    void TransformAndCullGrid(bool isSimpleStep);
    void PrepareBatches();
    platform::Camera* MainCamera();
    // The follow target's height of the brain's live virtual camera, else
    // LocalGroundLevel.
    float TargetGroundLevel();
    // The view footprint at the height, its far corners pushed forward; false
    // when the view does not meet the ground (a corner at infinity).
    bool Footprint(platform::Camera* camera, float height);
    bool MaskBit(float x, float z, const platform::Vector4& bounds) const;
    platform::Routine RecalculateLater(float delay);
    platform::Routine InitLater(float delay);

    std::vector<uint8_t> m_grassMask;
    Array2D<TerrainGridCell> m_grid;
    bool m_hasGrid = false;
    TerrainGridCell m_nullCell = TerrainGridCell::NullCell();
    platform::Bounds m_gridBounds;
    platform::Vector3 m_cornersTmp[4];
    platform::Vector3 m_gridSpacing;
    platform::Vector3 m_cameraPosition;
    platform::Vector3 m_cameraEuler;
    platform::Vector4 m_lastBounds{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Ref<platform::Camera> m_camera;
    platform::Ref<platform::CameraBrain> m_brain;
    float m_gridCameraHeight = 0.0f;
    bool m_skinSet = false;
    bool m_hasGrassMask = false;
    bool m_isInMenu = false;
    bool m_isSSAOActive = false;
    int m_lastQuality = 0;
    float m_lastGamma = 1.0f;
    const TerrainSkinSO* m_skin = nullptr;  // shared definition, not owned
    std::vector<uint8_t> m_binaryMaskArr;
    int m_binaryMaskSize = 0;

    static inline platform::Ref<TerrainManager> s_instance;
};

// A marker for the terrain's authoring tools; does nothing in the game.
class TerrainTools : public platform::Component {};

}  // namespace game
