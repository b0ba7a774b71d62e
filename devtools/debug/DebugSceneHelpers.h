// Small helpers developers put in test scenes or call while preparing
// content: a log line when an object is switched off, the device's system
// facts as text, stripping a model of its physics, copying a pose from one
// hierarchy onto another by names, and baking a noise volume from raw bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Texture3D;
class Transform;
}  // namespace platform

namespace game {

// Logs the object's name followed by " DISABLED" whenever it is disabled.
class DebugObjectDisabled : public platform::Component {
public:
    void OnDisable() override;
};

class SystemInfoDebug : public platform::Component {
public:
    // One line per property of the platform's system facts, in their order:
    // "<name>: <value>\n".
    static std::string GetSystemInfoFormat();
};

// Strips physics from a model: on its own object and then on every child,
// recursively, the first component of the kind goes at once.
class ClearColliderTool : public platform::Component {
public:
    void ClearAllColliders();
    // The platform's joints are all of one family: the first joint goes,
    // whatever its kind.
    void ClearAllConfigurableJoints();
    void ClearAllRigidbodies();
};

// Copies a pose between two copies of a hierarchy: every transform under the
// source (the source included) gives its local position, rotation and scale
// to the first transform of the same name under the target.
class CopyTransformsInHeriarchy : public platform::Component {
public:
    void SetSource(platform::Transform* source) { m_source = source; }
    void SetTarget(platform::Transform* target) { m_target = target; }

    // From the source to the target; nothing without both.
    void CopyTransformsPositionsAndRotationAndScale();
    // Logs "Changed transform of <name>" for each transform changed.
    static void DoCopyTransformsInHeriarchy(platform::Transform* source,
                                            platform::Transform* target);

private:
    platform::Ref<platform::Transform> m_source;
    platform::Ref<platform::Transform> m_target;
};

// Bakes a cube of m_size texels per side, alpha only and without mipmaps,
// from the raw bytes: texel (x, y, z) takes byte x + size * (y + size * z)
// divided by 255 in every channel.
class Create3DTexture : public platform::Component {
public:
    Create3DTexture();
    ~Create3DTexture() override;

    void SetBinary(std::vector<std::uint8_t> bytes) { m_binary = std::move(bytes); }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    // Where an authoring tool saves the baked volume.
    const std::string& Path() const { return m_path; }

    // A new volume, filled and applied. Refused, with an error and the last
    // volume kept, when the bytes are fewer than the texels or the size is
    // below 1.
    void Bake();
    // Fills the texel colours from the bytes; false when they are too few.
    bool CreateNoise();

    // The last baked volume; null before.
    platform::Texture3D* Texture() const { return m_tex3d.get(); }
    const std::vector<platform::Color>& Pixels() const { return m_pixels; }

    // "m_size", "m_path", both optional; the bytes are given in code.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<std::uint8_t> m_binary;
    int m_size = 64;
    std::string m_path = "Assets/tex3d.asset";
    std::unique_ptr<platform::Texture3D> m_tex3d;
    std::vector<platform::Color> m_pixels;
};

}  // namespace game
