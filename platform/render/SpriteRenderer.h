// Draws one sprite in the world, tinted by a colour; the renderer is on while
// the component is enabled. Headless: only the state that game code sets and
// reads is kept.
#pragma once

#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {

class SpriteRenderer : public Component {
public:
    // The sprite's asset key; "" for none.
    const std::string& sprite() const { return m_sprite; }
    void SetSprite(std::string_view key) { m_sprite = key; }
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

private:
    std::string m_sprite;
    Color m_color = Color::white();
};

}  // namespace platform
