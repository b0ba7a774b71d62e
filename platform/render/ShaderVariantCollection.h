// A list of shader variants a scene compiles ahead of use, so its first
// frames do not stall on them. Headless, warming up only counts.
//   { "type": "ShaderVariantCollection", "m_shaders": ["Survivor/Skin", "FX/Fire"] }
#pragma once

#include <string>
#include <vector>

#include "platform/assets/ScriptableObject.h"

namespace platform {

class ShaderVariantCollection : public ScriptableObject {
public:
    const std::vector<std::string>& shaders() const { return m_shaders; }
    // Compiles every variant of the list. Run-time state on shared content.
    void WarmUp() const { ++m_warmUps; }
    bool isWarmedUp() const { return m_warmUps > 0; }
    int warmUps() const { return m_warmUps; }

    // Field "m_shaders": shader names, optional.
    void Deserialize(JsonReader& reader) override;

private:
    std::vector<std::string> m_shaders;
    mutable int m_warmUps = 0;
};

}  // namespace platform
