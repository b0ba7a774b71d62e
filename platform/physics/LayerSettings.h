// The project's own layer names, as the content's layer settings give them
// (assets/config/Layers.json): read when the engine is pointed at its content,
// before any scene or template resolves a layer by name.
#pragma once

#include <filesystem>

namespace platform {

struct LayerSettings {
    // Forgets the names an earlier load gave, then names the layers the file
    // lists: { "layers": [ { "layer": 15, "name": "Terrain" }, ... ] }. A
    // missing file names nothing more than the built-in layers. An entry with
    // a layer outside 0..31, a layer that already has a name (a built-in one
    // or one listed twice), or an empty or repeated name is reported with the
    // file and the field and skipped; the other entries still apply. False
    // when anything was reported.
    static bool Load(const std::filesystem::path& file);
    // Forgets every name the content gave: only the built-in names stay.
    // Engine::Reset runs it, so each run names its layers from its content.
    static void Reset();
};

}  // namespace platform
