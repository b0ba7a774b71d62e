#include "platform/physics/LayerSettings.h"

#include <nlohmann/json.hpp>

#include <bitset>
#include <string>

#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/physics/LayerMask.h"

namespace platform {
namespace {

// The layers the last load named, so that the next one (or Reset) can take
// those names back without touching the built-in ones.
std::bitset<LayerMask::kLayerCount>& ContentNamed() {
    static std::bitset<LayerMask::kLayerCount> named;
    return named;
}

void ReadEntry(JsonReader& entry) {
    int32_t layer = -1;
    std::string name;
    const bool hasLayer = entry.Required("layer", layer);
    const bool hasName = entry.Required("name", name);
    if (!hasLayer || !hasName)
        return;
    if (layer < 0 || layer >= LayerMask::kLayerCount) {
        entry.Error("layer", "must be between 0 and 31");
        return;
    }
    if (name.empty()) {
        entry.Error("name", "must not be empty");
        return;
    }
    const std::string& current = LayerMask::LayerToName(layer);
    if (!current.empty()) {
        entry.Error("layer",
                    "layer " + std::to_string(layer) + " is already named \"" + current + "\"");
        return;
    }
    const int other = LayerMask::NameToLayer(name);
    if (other >= 0) {
        entry.Error("name", "\"" + name + "\" already names layer " + std::to_string(other));
        return;
    }
    LayerMask::SetLayerName(layer, name);
    ContentNamed().set(static_cast<size_t>(layer));
}

}  // namespace

bool LayerSettings::Load(const std::filesystem::path& file) {
    Reset();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return true;
    ContentErrors errors;
    nlohmann::json root;
    if (ParseJsonFile(file, root, errors)) {
        JsonReader reader(root, file.string(), "", errors);
        reader.Array(
            "layers", [](JsonReader& entry, size_t) { ReadEntry(entry); }, true);
        reader.Finish();
    }
    for (const ContentError& error : errors)
        Debug::LogError("[ERROR] Layer settings: " + error.ToString());
    return errors.Empty();
}

// A run names its layers from its own content (Load); the names of a run
// before it are forgotten.
REGISTER_RUN_STATE_RESET(LayerSettings::Reset);

void LayerSettings::Reset() {
    std::bitset<LayerMask::kLayerCount>& named = ContentNamed();
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        if (named.test(static_cast<size_t>(layer)))
            LayerMask::SetLayerName(layer, "");
    }
    named.reset();
}

}  // namespace platform
