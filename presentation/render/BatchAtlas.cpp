/*
 * Turns a random value into a texture region, either a tile of an even grid or the rectangle of a
 * listed sprite, scaled to texture coordinates. The type decides which fields count: the grid
 * sizes for one, the sprite list for the other. Reading and printing the type share one name
 * table, so the two stay in step.
 */
#include "presentation/render/BatchAtlas.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"

namespace game {

namespace {

constexpr std::pair<std::string_view, BatchAtlas::Type> kTypes[] = {
    {"None", BatchAtlas::Type::None},
    {"Grid", BatchAtlas::Type::Grid},
    {"Sprites", BatchAtlas::Type::Sprites},
};

std::string_view NameOf(BatchAtlas::Type type) {
    for (const auto& [name, value] : kTypes) {
        if (value == type)
            return name;
    }
    // Reached only by a value that the table does not list.
    return "None";
}

}  // namespace

void BatchAtlas::GetRandomUVs(float randomValue, platform::Vector4& output) const {
    const float r = std::clamp(randomValue, 0.0f, 1.0f);
    if (m_type == Type::Grid) {
        // One tile of the grid, counted row by row from the bottom left.
        if (m_gridX < 1 || m_gridY < 1)
            return;
        const int tiles = m_gridX * m_gridY;
        // On a grid 4 wide and 2 high, 0.7 gives 5.6 and so tile 5: column 1, row 1, offset (0.25,
        // 0.5), size 0.25 by 0.5. A value of 1 would give tile 8, so it is held to the last tile,
        // 7.
        const int tile = std::min(static_cast<int>(r * static_cast<float>(tiles)), tiles - 1);
        const float width = 1.0f / static_cast<float>(m_gridX);
        const float height = 1.0f / static_cast<float>(m_gridY);
        output = platform::Vector4(static_cast<float>(tile % m_gridX) * width,
                                   static_cast<float>(tile / m_gridX) * height, width, height);
        return;
    }
    if (m_type != Type::Sprites || m_sprites.empty())
        return;
    const int index =
        static_cast<int>(std::nearbyint(r * static_cast<float>(m_sprites.size()))) - 1;
    if (index < 0 || index >= static_cast<int>(m_sprites.size()))
        return;
    const platform::Sprite* sprite = m_sprites[static_cast<size_t>(index)].get();
    if (sprite == nullptr || sprite->texture() == nullptr)
        return;
    const float w = static_cast<float>(sprite->texture()->width());
    const float h = static_cast<float>(sprite->texture()->height());
    const platform::Rect& rect = sprite->rect();
    // Pixels become fractions of the texture: a 64 by 32 rectangle at (128, 0) in a 256 by 256
    // texture gives (0.5, 0, 0.25, 0.125).
    output = platform::Vector4(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

std::string BatchAtlas::ToString() const {
    return platform::Format("{0}, {1}, {2}, {3}", NameOf(m_type), m_gridX, m_gridY,
                            static_cast<int>(m_sprites.size()));
}

bool BatchAtlas::Deserialize(platform::JsonReader& reader) {
    // The sprite list is not read here and keeps what it holds.
    reader.OptionalEnum("m_type", m_type, kTypes);
    reader.Optional("m_gridX", m_gridX);
    reader.Optional("m_gridY", m_gridY);
    return reader.Ok();
}

}  // namespace game
