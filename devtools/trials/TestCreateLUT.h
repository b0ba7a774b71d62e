// Bakes the neutral colour table into a writable texture, to try colour
// grading by hand: N slices of N x N side by side, blue choosing the slice.
#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/render/Texture.h"

namespace game {

class TestCreateLUT : public platform::Component {
public:
    // N is the texture's height; columns past N x N are left as they were.
    void Bake();

    void SetTexture(std::shared_ptr<platform::Texture> texture) { m_texture = std::move(texture); }
    const std::shared_ptr<platform::Texture>& Texture() const { return m_texture; }

private:
    std::shared_ptr<platform::Texture> m_texture;
};

}  // namespace game
