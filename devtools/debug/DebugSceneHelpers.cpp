/*
 * Scene helpers that act on whole transform hierarchies, and a baker that turns raw bytes into a
 * volume texture. Stripping physics and copying poses share one parents-first walk; the copy adds
 * a search by name in the target for each transform visited. Baking checks the size, fills the
 * texel colours from the bytes, and replaces the kept volume only after both steps succeed.
 */
#include "devtools/debug/DebugSceneHelpers.h"

#include <functional>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Texture3D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/SystemInfo.h"

namespace game {

REGISTER_COMPONENT(DebugObjectDisabled);
REGISTER_COMPONENT(SystemInfoDebug);
REGISTER_COMPONENT(ClearColliderTool);
REGISTER_COMPONENT(CopyTransformsInHeriarchy);
REGISTER_COMPONENT(Create3DTexture);

namespace {

// The object and every object below it, parents before their children.
void VisitHierarchy(platform::Transform* root, const std::function<void(platform::Transform*)>& f) {
    // The callback runs before the children are counted, so it may remove components from the
    // object it is given; the transform itself must survive the call.
    f(root);
    for (int i = 0; i < root->childCount(); ++i)
        VisitHierarchy(root->GetChild(i), f);
}

template <class T>
void DestroyFirstInHierarchy(platform::Transform* root) {
    VisitHierarchy(root, [](platform::Transform* t) {
        if (T* first = t->gameObject()->GetComponent<T>())
            platform::Object::DestroyImmediate(first);
    });
}

// The first transform named `name` at or below root, parents first.
platform::Transform* FindFirstNamed(platform::Transform* root, const std::string& name) {
    // The search goes down each branch to its end before the next sibling, so a deep match in the
    // first branch wins over a shallow one in the second.
    if (root->gameObject()->name() == name)
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (platform::Transform* found = FindFirstNamed(root->GetChild(i), name))
            return found;
    }
    return nullptr;
}

}  // namespace

// ---- DebugObjectDisabled ----

void DebugObjectDisabled::OnDisable() {
    platform::Debug::Log(gameObject()->name() + " DISABLED");
}

// ---- SystemInfoDebug ----

std::string SystemInfoDebug::GetSystemInfoFormat() {
    std::string text;
    text.reserve(255);
    for (const platform::SystemInfo::Property& property : platform::SystemInfo::Properties())
        text += property.name + ": " + property.value + "\n";
    return text;
}

// ---- ClearColliderTool ----

void ClearColliderTool::ClearAllColliders() {
    DestroyFirstInHierarchy<platform::Collider>(transform());
}

void ClearColliderTool::ClearAllConfigurableJoints() {
    DestroyFirstInHierarchy<platform::Joint>(transform());
}

void ClearColliderTool::ClearAllRigidbodies() {
    DestroyFirstInHierarchy<platform::Rigidbody>(transform());
}

// ---- CopyTransformsInHeriarchy ----

void CopyTransformsInHeriarchy::CopyTransformsPositionsAndRotationAndScale() {
    DoCopyTransformsInHeriarchy(m_source.Get(), m_target.Get());
}

void CopyTransformsInHeriarchy::DoCopyTransformsInHeriarchy(platform::Transform* source,
                                                            platform::Transform* target) {
    if (source == nullptr || target == nullptr)
        return;
    // When several source transforms share a name they all write to the same target transform, and
    // the last one visited prevails. A name absent from the target is skipped without a log line.
    VisitHierarchy(source, [target](platform::Transform* from) {
        const std::string& name = from->gameObject()->name();
        platform::Transform* to = FindFirstNamed(target, name);
        if (to == nullptr)
            return;
        to->SetLocalPosition(from->localPosition());
        to->SetLocalRotation(from->localRotation());
        to->SetLocalScale(from->localScale());
        platform::Debug::Log("Changed transform of " + name);
    });
}

// ---- Create3DTexture ----

Create3DTexture::Create3DTexture() = default;
// Defined here, where Texture3D is a complete type, because the header only declares it and the
// unique_ptr needs the full type to delete the volume.
Create3DTexture::~Create3DTexture() = default;

void Create3DTexture::Bake() {
    if (m_size < 1) {
        platform::Debug::LogError("[ERROR] Create3DTexture: the size must be at least 1");
        return;
    }
    if (!CreateNoise()) {
        // CreateNoise has already sized m_pixels when it refuses, so the message gives the true
        // number of texels needed.
        platform::Debug::LogError("[ERROR] Create3DTexture: " + std::to_string(m_binary.size()) +
                                  " bytes for " + std::to_string(m_pixels.size()) +
                                  " texels; nothing baked");
        return;
    }
    // Filled as a local first, so Texture() keeps returning the old volume until the new one is
    // applied. The move then destroys the old one, and pointers to it become invalid.
    auto volume = std::make_unique<platform::Texture3D>(m_size, m_size, m_size,
                                                        platform::TextureFormat::Alpha8, false);
    volume->SetPixels(m_pixels);
    volume->Apply();
    m_tex3d = std::move(volume);
}

bool Create3DTexture::CreateNoise() {
    // Widened before multiplying, since a side of 1291 already gives more texels than an int can
    // hold. A size below 1 counts as 0, which yields no texels and returns true.
    const size_t size = static_cast<size_t>(m_size < 1 ? 0 : m_size);
    m_pixels.assign(size * size * size, platform::Color::clear());
    if (m_binary.size() < m_pixels.size())
        return false;
    for (size_t i = 0; i < size; ++i) {
        for (size_t j = 0; j < size; ++j) {
            for (size_t k = 0; k < size; ++k) {
                // k is x, j is y and i is z, with x running fastest: for size 2, texel (1, 0, 1)
                // reads byte 1 + 2 * (0 + 1 * 2) = 5.
                const size_t index = k + size * (j + i * size);
                const float value = static_cast<float>(m_binary[index]) / 255.0f;
                m_pixels[index] = platform::Color(value, value, value, value);
            }
        }
    }
    return true;
}

void Create3DTexture::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_size", m_size);
    reader.Optional("m_path", m_path);
}

}  // namespace game
