// Engine-internal: builds game objects from their JSON description, for
// templates and scenes alike.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Transform;
class JsonReader;
class ContentErrors;

class ObjectBuilder {
public:
    // Builds the object described by `reader` under `parent` (or as a root of
    // the current creation scene), staged inactive: no component is woken.
    // Returns the object even when errors were added; the caller decides.
    static GameObject* BuildStaged(JsonReader& reader, Transform* parent, bool& wantsActive,
                                   int depth = 0);
    // Destroys a staged object that failed; nothing was woken, so nothing is told.
    static void Discard(GameObject* staged);
};

}  // namespace platform
