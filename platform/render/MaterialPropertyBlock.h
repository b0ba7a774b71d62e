// Values given to one draw or one renderer on top of its material: numbers,
// vectors, vector arrays and textures by shader property id, and the light
// probes and probe occlusion of a renderer lit by probes of its own. Grass
// batches hand their per-instance data to the instanced draw through one; a
// renderer keeps a copy of the block last assigned to it. Headless: only the
// values are kept, for tests to read.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Shader.h"
#include "platform/render/SphericalHarmonicsL2.h"

namespace platform {

class Texture;

class MaterialPropertyBlock {
public:
    // No value of any kind.
    bool isEmpty() const {
        return m_floats.empty() && m_vectors.empty() && m_vectorArrays.empty() &&
               m_textures.empty() && m_shCoefficients.empty() && m_probeOcclusion.empty();
    }
    void Clear() {
        m_floats.clear();
        m_vectors.clear();
        m_vectorArrays.clear();
        m_textures.clear();
        m_shCoefficients.clear();
        m_probeOcclusion.clear();
    }

    bool HasProperty(int id) const {
        return m_floats.contains(id) || m_vectors.contains(id) || m_vectorArrays.contains(id) ||
               m_textures.contains(id);
    }
    bool HasProperty(std::string_view name) const {
        return HasProperty(Shader::PropertyToID(name));
    }

    // Zero for a value never set.
    float GetFloat(int id) const { return Find(m_floats, id, 0.0f); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetFloat(int id, float value) { m_floats[id] = value; }
    void SetFloat(std::string_view name, float value) {
        SetFloat(Shader::PropertyToID(name), value);
    }

    Vector4 GetVector(int id) const { return Find(m_vectors, id, Vector4()); }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetVector(int id, const Vector4& value) { m_vectors[id] = value; }
    void SetVector(std::string_view name, const Vector4& value) {
        SetVector(Shader::PropertyToID(name), value);
    }

    // The array is copied; setting it again with another length replaces it
    // whole. Empty for an array never set.
    std::span<const Vector4> GetVectorArray(int id) const {
        const auto found = m_vectorArrays.find(id);
        return found != m_vectorArrays.end() ? std::span<const Vector4>(found->second)
                                             : std::span<const Vector4>();
    }
    std::span<const Vector4> GetVectorArray(std::string_view name) const {
        return GetVectorArray(Shader::PropertyToID(name));
    }
    void SetVectorArray(int id, std::span<const Vector4> values) {
        m_vectorArrays[id].assign(values.begin(), values.end());
    }
    void SetVectorArray(std::string_view name, std::span<const Vector4> values) {
        SetVectorArray(Shader::PropertyToID(name), values);
    }

    std::shared_ptr<Texture> GetTexture(int id) const {
        return Find(m_textures, id, std::shared_ptr<Texture>());
    }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    void SetTexture(int id, std::shared_ptr<Texture> texture) {
        m_textures[id] = std::move(texture);
    }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }

    // The probe lighting of the instances drawn, one probe (and one occlusion,
    // a light per channel) each; copied whole, replacing what was there.
    // Empty when never set.
    void CopySHCoefficientArraysFrom(std::span<const SphericalHarmonicsL2> probes) {
        m_shCoefficients.assign(probes.begin(), probes.end());
    }
    std::span<const SphericalHarmonicsL2> GetSHCoefficients() const { return m_shCoefficients; }
    void CopyProbeOcclusionArrayFrom(std::span<const Vector4> occlusion) {
        m_probeOcclusion.assign(occlusion.begin(), occlusion.end());
    }
    std::span<const Vector4> GetProbeOcclusion() const { return m_probeOcclusion; }

private:
    template <class Map, class V>
    static V Find(const Map& map, int id, V fallback) {
        const auto found = map.find(id);
        return found != map.end() ? found->second : fallback;
    }

    std::unordered_map<int, float> m_floats;
    std::unordered_map<int, Vector4> m_vectors;
    std::unordered_map<int, std::vector<Vector4>> m_vectorArrays;
    std::unordered_map<int, std::shared_ptr<Texture>> m_textures;
    std::vector<SphericalHarmonicsL2> m_shCoefficients;
    std::vector<Vector4> m_probeOcclusion;
};

}  // namespace platform
