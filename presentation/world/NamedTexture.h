// Textures that the outdoor world's content names ("m_albedo1": "Snow"):
// headless a texture is its name on one pixel, enough for the game to pass
// it on and for a test to see which one it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/codec/JsonReader.h"
#include "platform/render/Texture.h"

namespace game {

// Reads the optional texture name under key; an absent or empty name leaves
// out as it was.
inline void ReadNamedTexture(platform::JsonReader& reader, std::string_view key,
                             std::shared_ptr<platform::Texture>& out) {
    std::string name;
    if (!reader.Optional(key, name) || name.empty())
        return;
    out = std::make_shared<platform::Texture>(1, 1);
    out->SetName(name);
}

}  // namespace game
