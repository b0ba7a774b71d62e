// Colour gradients in content files: an object with an optional "mode"
// ("Blend" or "Fixed"), "colorKeys" ([{"time": t, "color": colour}, ...])
// and "alphaKeys" ([{"time": t, "alpha": a}, ...]); a key list left out
// keeps the gradient's own keys.
#pragma once

#include <string_view>

namespace platform {

class Gradient;
class JsonReader;

// Leaves `out` as it is when the field is absent; a malformed gradient is
// reported on its fields and leaves `out` unchanged too.
void ReadGradient(JsonReader& reader, std::string_view key, Gradient& out);

}  // namespace platform
