// Draws one sprite in the world, tinted by a colour; the renderer is on while
// the component is enabled. Headless: only the state that game code sets and
// reads is kept.
#pragma once

#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class SpriteRenderer : public Component {
public:
    // The sprite's asset key; "" for none.
    const std::string& sprite() const { return m_sprite; }
    void SetSprite(std::string_view key) { m_sprite = key; }
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    // The drawn size in local units, (1, 1) until set.
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 size) { m_size = size; }

private:
    std::string m_sprite;
    Color m_color = Color::white();
    Vector2 m_size{1.0f, 1.0f};
};

}  // namespace platform
