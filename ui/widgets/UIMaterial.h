// A material a UI graphic can be drawn with instead of its default one: the
// buttons' shared disabled and require-something looks are two of them,
// loaded by key from the built-in resources.
#pragma once

#include "platform/assets/ScriptableObject.h"

namespace game {

class UIMaterial : public platform::ScriptableObject {
public:
    // No fields of its own yet: the headless renderer draws no shaders.
    void Deserialize(platform::JsonReader& reader) override;
};

}  // namespace game
