// A region of a texture drawn as one picture: the atlas tiles of the grass
// batches. Headless: only the rectangle (in pixels) and the texture are kept.
#pragma once

#include <memory>

#include "platform/math/Bounds.h"
#include "platform/render/Texture.h"

namespace platform {

class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect)
        : m_texture(std::move(texture)), m_rect(rect) {}

    // Empty for a sprite whose texture is gone.
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const Rect& rect() const { return m_rect; }

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
};

}  // namespace platform
