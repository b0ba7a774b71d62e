// How the minimap draws one icon type: the sprite, tint, pivot and scale of
// its markers, a fixed rotation or the object's facing, its draw layer, and
// whether the zoom and the object's own scale apply.
#pragma once

#include <string>

#include "core/grid/EntityIconType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class JsonReader;
}

namespace game {

struct MiniMapIcon {
    EntityIconType m_iconType = EntityIconType::None;
    std::string m_sprite;
    platform::Color m_tint = platform::Color::white();
    platform::Vector3 m_scale = platform::Vector3::one();
    platform::Vector2 m_pivot{0.5f, 0.5f};
    // Degrees about the screen axis, for icons without facing.
    float m_rotation = 0.0f;
    // The icon turns with its object.
    bool m_hasFacing = false;
    bool m_applyZoom = true;
    // The object does not move: its marker is placed only when it is set up.
    bool m_isStatic = true;
    // The marker is scaled by the object's own local scale.
    bool m_applyScale = false;
    int m_layer = 1;
    // The scale at zoom 1.
    platform::Vector3 m_defaultScale = platform::Vector3::one();

    void Init() { m_defaultScale = m_scale; }
    void SetZoom(float zoom) {
        if (m_applyZoom)
            m_scale = m_defaultScale * zoom;
    }

    // Every field by its own name, all optional; false on a field in error.
    bool Deserialize(platform::JsonReader& reader);
};

}  // namespace game
