// Shader assets, and the shaders' global properties: values every material
// reads by property id, written by game code (the storm's flash, the wind)
// and by the render pipeline's command buffers (textures, matrices,
// keywords). Headless, the store is what the shaders would see.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace platform {

class Texture;

class Shader {
public:
    // A shader asset: its name and the properties it declares, which a
    // material of it may set with effect. Set in the editor; content.
    explicit Shader(std::string_view name, const std::vector<std::string>& properties = {})
        : m_name(name) {
        for (const std::string& property : properties)
            m_properties.push_back(PropertyToID(property));
    }
    const std::string& name() const { return m_name; }
    // The shader's passes, which a draw addresses by index; one unless set.
    int passCount() const { return m_passCount; }
    void SetPassCount(int count) { m_passCount = count < 1 ? 1 : count; }
    bool HasProperty(int id) const {
        for (int property : m_properties) {
            if (property == id)
                return true;
        }
        return false;
    }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }

    // The same name always gives the same id.
    static int PropertyToID(std::string_view name) {
        Registry& r = R();
        const auto found = r.ids.find(name);
        if (found != r.ids.end())
            return found->second;
        r.names.emplace_back(name);
        const int id = static_cast<int>(r.names.size());
        r.ids.emplace(r.names.back(), id);
        return id;
    }
    // The name of an id PropertyToID gave; "" for any other.
    static std::string_view PropertyName(int id) {
        const Registry& r = R();
        return id >= 1 && id <= static_cast<int>(r.names.size())
                   ? std::string_view(r.names[static_cast<size_t>(id) - 1])
                   : std::string_view();
    }

    // Zero for a property never set.
    static Vector4 GetGlobalVector(int id) { return Find(R().vectors, id, Vector4()); }
    static void SetGlobalVector(int id, const Vector4& value) { R().vectors[id] = value; }
    static float GetGlobalFloat(int id) { return Find(R().floats, id, 0.0f); }
    static void SetGlobalFloat(int id, float value) { R().floats[id] = value; }
    // Identity for a matrix never set.
    static Matrix4x4 GetGlobalMatrix(int id) {
        return Find(R().matrices, id, Matrix4x4::identity());
    }
    static void SetGlobalMatrix(int id, const Matrix4x4& value) { R().matrices[id] = value; }
    // A global texture is either a render target of the pipeline, by the id
    // of its name, or a texture object; 0 and null for one never set.
    static int GetGlobalTextureTarget(int id) { return Find(R().targets, id, 0); }
    static void SetGlobalTextureTarget(int id, int targetNameId) {
        R().targets[id] = targetNameId;
        R().textures.erase(id);
    }
    static std::shared_ptr<Texture> GetGlobalTexture(int id) {
        return Find(R().textures, id, std::shared_ptr<Texture>());
    }
    static void SetGlobalTexture(int id, std::shared_ptr<Texture> texture) {
        R().textures[id] = std::move(texture);
        R().targets.erase(id);
    }

    // Keywords switched on for every material, by name.
    static void EnableKeyword(std::string_view keyword) {
        R().keywords[PropertyToID(keyword)] = true;
    }
    static void DisableKeyword(std::string_view keyword) {
        R().keywords[PropertyToID(keyword)] = false;
    }
    static bool IsKeywordEnabled(std::string_view keyword) {
        return Find(R().keywords, PropertyToID(keyword), false);
    }

    // The highest shader level of detail any material may use.
    static int globalMaximumLOD() { return R().maximumLOD; }
    static void SetGlobalMaximumLOD(int lod) { R().maximumLOD = lod; }

    // Forgets every value (ids stay), as a fresh start of the renderer.
    static void ResetGlobals() {
        Registry& r = R();
        r.vectors.clear();
        r.floats.clear();
        r.matrices.clear();
        r.targets.clear();
        r.textures.clear();
        r.keywords.clear();
        r.maximumLOD = DEFAULT_MAXIMUM_LOD;
    }

    static constexpr int DEFAULT_MAXIMUM_LOD = 2147483647;

private:
    std::string m_name;
    std::vector<int> m_properties;
    int m_passCount = 1;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };
    struct Registry {
        // A deque keeps each name where it is, so the map's keys stay valid.
        std::deque<std::string> names;
        std::unordered_map<std::string_view, int, NameHash, std::equal_to<>> ids;
        std::unordered_map<int, Vector4> vectors;
        std::unordered_map<int, float> floats;
        std::unordered_map<int, Matrix4x4> matrices;
        std::unordered_map<int, int> targets;
        std::unordered_map<int, std::shared_ptr<Texture>> textures;
        std::unordered_map<int, bool> keywords;
        int maximumLOD = DEFAULT_MAXIMUM_LOD;
    };
    static Registry& R() {
        static Registry registry;
        return registry;
    }
    template <class Map, class V>
    static V Find(const Map& map, int id, V fallback) {
        const auto found = map.find(id);
        return found != map.end() ? found->second : fallback;
    }
};

}  // namespace platform
