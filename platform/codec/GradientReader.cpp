/*
 * Reads a gradient object into local copies that start from the gradient's present mode and keys,
 * and writes them back only when JsonReader::Object reports success, so the gradient is not left
 * half changed.
 */
#include "platform/codec/GradientReader.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/math/Gradient.h"

namespace platform {
namespace {

constexpr std::array<std::pair<std::string_view, GradientMode>, 2> kModes{{
    {"Blend", GradientMode::Blend},
    {"Fixed", GradientMode::Fixed},
}};

}  // namespace

void ReadGradient(JsonReader& reader, std::string_view key, Gradient& out) {
    if (!reader.Has(key))
        return;
    GradientMode mode = out.mode();
    std::vector<GradientColorKey> colors = out.colorKeys();
    std::vector<GradientAlphaKey> alphas = out.alphaKeys();
    const bool ok = reader.Object(
        key,
        [&](JsonReader& g) {
            g.OptionalEnum("mode", mode, kModes);
            // The old keys are dropped only when the field is present, so an empty list hands
            // SetKeys no keys instead of keeping the old ones.
            if (g.Has("colorKeys")) {
                colors.clear();
                g.Array(
                    "colorKeys",
                    [&](JsonReader& k, size_t) {
                        GradientColorKey c;
                        // The single & reads both fields even when the first fails. With && a bad
                        // time would leave color unread, and Finish would then call it unknown.
                        if (k.Required("time", c.time) & k.Required("color", c.color))
                            colors.push_back(c);
                    },
                    true);
            }
            if (g.Has("alphaKeys")) {
                alphas.clear();
                g.Array(
                    "alphaKeys",
                    [&](JsonReader& k, size_t) {
                        GradientAlphaKey a;
                        if (k.Required("time", a.time) & k.Required("alpha", a.alpha))
                            alphas.push_back(a);
                    },
                    true);
            }
        },
        true);
    if (!ok)
        return;
    out.SetKeys(std::move(colors), std::move(alphas));
    out.SetMode(mode);
}

}  // namespace platform
