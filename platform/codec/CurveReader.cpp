/*
 * Reads a list of keyframes through JsonReader::Raw and replaces the curve only after every key
 * has passed its checks.
 */
#include "platform/codec/CurveReader.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/math/AnimationCurve.h"

namespace platform {

void ReadAnimationCurve(JsonReader& reader, std::string_view key, AnimationCurve& out) {
    const nlohmann::json* raw = reader.Raw(key);
    if (raw == nullptr)
        return;
    std::vector<Keyframe> keys;
    bool ok = raw->is_array();
    for (size_t i = 0; ok && i < raw->size(); ++i) {
        const nlohmann::json& k = (*raw)[i];
        ok = k.is_array() && (k.size() == 2 || k.size() == 4);
        // Checked ahead of get<float>, which would throw on a string and turn true into 1.
        for (size_t j = 0; ok && j < k.size(); ++j)
            ok = k[j].is_number();
        if (!ok)
            break;
        keys.push_back(k.size() == 2 ? Keyframe(k[0].get<float>(), k[1].get<float>())
                                     : Keyframe(k[0].get<float>(), k[1].get<float>(),
                                                k[2].get<float>(), k[3].get<float>()));
    }
    if (!ok) {
        reader.Error(key, "expected a list of keys [time, value] or [time, value, in, out]");
        return;
    }
    // An empty list passes the checks too and builds the curve from no keys.
    out = AnimationCurve(std::move(keys));
}

}  // namespace platform
