// The ambient-occlusion parameters a camera's settings or a terrain skin's
// post-processing block carry, and what the ambient-occlusion feature reads
// of a camera's settings.
#pragma once

#include <memory>

#include "platform/math/Color.h"

namespace platform {
class JsonReader;
class Material;
}  // namespace platform

namespace game {

struct ConfigSSAO {
    // The resolution divisor of the occlusion targets.
    enum class Downsample { None = 1, x2 = 2, x4 = 4 };

    // Alpha 0 switches ambient occlusion off.
    platform::Color m_color = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
    Downsample m_downsampling = Downsample::x2;
    float m_radius = 5.0f;
    float m_bias = 0.0f;
    // 0 or less: no blur.
    float m_blur = 1.8f;
    float m_exponent = 2.0f;

    // Fields, all optional: "m_color", "m_downsampling" ("None", "x2",
    // "x4"), "m_radius", "m_bias", "m_blur", "m_exponent".
    void Deserialize(platform::JsonReader& reader);
};

class IConfigSSAO {
public:
    virtual ~IConfigSSAO() = default;
    virtual bool HasPostOpaqueFX() const = 0;
    virtual bool DebugSSAO() const = 0;
    virtual platform::Material* MaterialSSAO() = 0;
    // Null when none is set.
    virtual const ConfigSSAO* GetConfigSSAO() const = 0;
    virtual float Sharpening() const = 0;
    virtual bool HasSSAO() const = 0;
    virtual bool AntiAliasing() const = 0;
};

}  // namespace game
