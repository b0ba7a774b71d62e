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

    void SetIsInMenu(bool isInMenu) { m_isInMenu = isInMenu; }
    bool IsInMenu() const { return m_isInMenu; }

    // The colour-grading table of the current skin's post-processing; "" when
    // there is no skin or it has none.
    const std::string& CurrentSkinLut() const { return m_currentSkinLut; }
    void SetCurrentSkinLut(std::string_view lut) { m_currentSkinLut = lut; }

    void Awake() override { s_instance = this; }
    void OnDestroy() override {
        if (s_instance.Get() == this)
            s_instance.Reset();
    }

private:
    bool m_isInMenu = false;
    std::string m_currentSkinLut;

    static inline platform::Ref<TerrainManager> s_instance;
};

}  // namespace game
