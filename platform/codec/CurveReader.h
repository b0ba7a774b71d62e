// Animation curves in content files: a list of keys, each [time, value] or
// [time, value, inTangent, outTangent].
#pragma once

#include <string_view>

namespace platform {

class AnimationCurve;
class JsonReader;

// Leaves `out` as it is when the field is absent; a malformed list is
// reported on the field and leaves `out` unchanged too.
void ReadAnimationCurve(JsonReader& reader, std::string_view key, AnimationCurve& out);

}  // namespace platform
