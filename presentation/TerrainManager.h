// The camera-following terrain of a scene. What the UI needs of it so far:
// whether it is in its menu state, in which custom shadows and hidden
// effects are off while a full-screen window hides the world.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// TODO: skins, grass, day and night, shadows and the effects the menu state
// switches, once the render layer draws terrain, instanced grass and shadows
// (platform/render).
class TerrainManager : public platform::Component {
public:
    // The scene's terrain, or null.
    static TerrainManager* Instance() { return s_instance.Get(); }

    // Configures the terrain for the current camera and recalculates which
    // cells are visible; RecalculateVisibility does the latter from the live
    // camera. TODO: both wait for the render layer's terrain cells
    // (platform/render).
    void Init() {}
    void RecalculateVisibility() {}

    void SetIsInMenu(bool isInMenu) { m_isInMenu = isInMenu; }
    bool IsInMenu() const { return m_isInMenu; }

    // The colour-grading table of the current skin's post-processing; "" when
    // there is no skin or it has none.
    const std::string& CurrentSkinLut() const { return m_currentSkinLut; }
    void SetCurrentSkinLut(std::string_view lut) { m_currentSkinLut = lut; }

    // The scene's ground height: the terrain's height plus its default
    // ground level; 0 without a terrain.
    static float GroundLevel() {
        const TerrainManager* terrain = Instance();
        return terrain != nullptr ? terrain->m_terrainHeight + terrain->m_defaultGroundLevel : 0.0f;
    }
    void SetTerrainHeight(float height) { m_terrainHeight = height; }
    void SetDefaultGroundLevel(float level) { m_defaultGroundLevel = level; }

    void Awake() override { s_instance = this; }
    void OnDestroy() override {
        if (s_instance.Get() == this)
            s_instance.Reset();
    }

private:
    bool m_isInMenu = false;
    std::string m_currentSkinLut;
    float m_terrainHeight = 0.0f;
    float m_defaultGroundLevel = 0.0f;

    static inline platform::Ref<TerrainManager> s_instance;
};

}  // namespace game
