// A small texture-atlas description carried by the terrain's instanced grass
// batches: a grid of equal tiles or a list of sprites, from which a random
// value picks one region.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Sprite.h"

namespace platform {
class JsonReader;
}

namespace game {

class BatchAtlas {
public:
    enum class Type { None = 0, Grid = 1, Sprites = 2 };

    bool HasRandomUVs() const { return m_type != Type::None; }
    // Writes the region (x, y offset, width, height in texture coordinates)
    // that the random value in [0, 1] picks; leaves the output unchanged
    // when it picks nothing.
    void GetRandomUVs(float randomValue, platform::Vector4& output) const;
    // "{type}, {gridX}, {gridY}, {sprite count}".
    std::string ToString() const;

    // Fields, all optional: "m_type" ("None", "Grid", "Sprites"), "m_gridX",
    // "m_gridY".
    // False when a field is broken.
    bool Deserialize(platform::JsonReader& reader);

    Type m_type = Type::None;
    int m_gridX = 10;
    int m_gridY = 10;
    // Entries may be empty.
    std::vector<std::shared_ptr<platform::Sprite>> m_sprites;
};

}  // namespace game
