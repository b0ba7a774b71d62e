// Where a light takes its colour, intensity and shadows from: the terrain
// skin in force, or its own settings.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class ConfigurationSource : int32_t { TerrainSkin = 0, Custom = 1 };

inline constexpr std::pair<std::string_view, ConfigurationSource> kConfigurationSourceNames[] = {
    {"TerrainSkin", ConfigurationSource::TerrainSkin},
    {"Custom", ConfigurationSource::Custom},
};

}  // namespace game
