// A set of the 32 object layers as a bit mask, and the layers' names: what
// physics queries filter by and what content names layers with.
#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    // Converting on purpose, as the engine's masks convert to and from int.
    constexpr LayerMask(int mask) : value(mask) {}    // NOLINT
    constexpr operator int() const { return value; }  // NOLINT

    // The mask of the named layers; names no layer has add nothing.
    template <class... Names>
    requires(std::convertible_to<const Names&, std::string_view>&&...) static int GetMask(
        const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(std::span<const std::string> names);

    // The layer of that name; -1 when no layer has it (and for "").
    static int NameToLayer(std::string_view name);
    // The layer's name; "" for an unnamed layer or one outside 0..31.
    static const std::string& LayerToName(int layer);
    // Names a layer; false (nothing changes) for a layer outside 0..31.
    // Layers 0, 1, 2, 4 and 5 start with the engine's built-in names
    // "Default", "TransparentFX", "Ignore Raycast", "Water" and "UI"; the
    // others are unnamed until the content names them.
    static bool SetLayerName(int layer, std::string_view name);

    // Whether the mask holds the layer (false outside 0..31).
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount &&
               ((static_cast<unsigned>(mask) >> static_cast<unsigned>(layer)) & 1u) != 0;
    }
};

}  // namespace platform
