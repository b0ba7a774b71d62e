#include "platform/physics/LayerMask.h"

#include <array>

namespace platform {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0)
            mask |= 1u << static_cast<unsigned>(layer);
    }
    return static_cast<int>(mask);
}

int LayerMask::GetMask(std::span<const std::string> names) {
    unsigned mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0)
            mask |= 1u << static_cast<unsigned>(layer);
    }
    return static_cast<int>(mask);
}

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string kNone;
    if (layer < 0 || layer >= kLayerCount)
        return kNone;
    return Names()[static_cast<size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount)
        return false;
    Names()[static_cast<size_t>(layer)] = name;
    return true;
}

}  // namespace platform
