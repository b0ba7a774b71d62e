// A mesh renderer's material as game code sees it: colours, vectors, numbers
// and textures by shader property id (Shader::PropertyToID), and the shader
// keywords switched on. The shared material is the template's; reading
// material() makes the object's own copy, so tinting one body leaves the
// others alone. A renderer also carries what lighting and shadows make of it:
// its light-probe use and anchor, its lightmap placement, its shadow modes,
// a property block on top of its materials, and its world bounds. Headless:
// only the values are kept.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/Visibility.h"

namespace platform {

// Which emission a material feeds into global illumination.
enum class MaterialGlobalIlluminationFlags {
    None,
    RealtimeEmissive,
    BakedEmissive,
    EmissiveIsBlack
};

class Material {
public:
    Material() = default;
    explicit Material(std::string_view name) : m_name(name) {}
    // A material of the shader, named after it; none gives a material of no shader.
    explicit Material(std::shared_ptr<const Shader> shader)
        : m_name(shader != nullptr ? shader->name() : std::string()), m_shader(std::move(shader)) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    // Empty for a material of no shader.
    const std::shared_ptr<const Shader>& shader() const { return m_shader; }
    // The passes of its shader; none without a shader.
    int passCount() const { return m_shader != nullptr ? m_shader->passCount() : 0; }

    // The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetMainColor(const Color& color) { SetColor("_Color", color); }
    // The main texture's offset, the (z, w) of "_MainTex_ST" (scale (1, 1)
    // until set).
    Vector2 mainTextureOffset() const {
        const Vector4 st = MainTextureST();
        return Vector2(st.z, st.w);
    }
    void SetMainTextureOffset(const Vector2& offset) {
        const Vector4 st = MainTextureST();
        SetVector("_MainTex_ST", Vector4(st.x, st.y, offset.x, offset.y));
    }
    MaterialGlobalIlluminationFlags globalIlluminationFlags() const { return m_giFlags; }
    void SetGlobalIlluminationFlags(MaterialGlobalIlluminationFlags flags) { m_giFlags = flags; }

    // Any kind of value set under the id.
    bool HasProperty(int id) const {
        return m_colors.contains(id) || m_vectors.contains(id) || m_floats.contains(id) ||
               m_textures.contains(id) || m_vectorArrays.contains(id);
    }
    bool HasProperty(std::string_view name) const {
        return HasProperty(Shader::PropertyToID(name));
    }

    // Black for a property the material lacks.
    Color GetColor(int id) const {
        const auto found = m_colors.find(id);
        return found != m_colors.end() ? found->second : Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetColor(int id, const Color& color) { m_colors[id] = color; }
    void SetColor(std::string_view name, const Color& color) {
        SetColor(Shader::PropertyToID(name), color);
    }

    // Zero for a property the material lacks.
    Vector4 GetVector(int id) const {
        const auto found = m_vectors.find(id);
        return found != m_vectors.end() ? found->second : Vector4();
    }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetVector(int id, const Vector4& value) { m_vectors[id] = value; }
    void SetVector(std::string_view name, const Vector4& value) {
        SetVector(Shader::PropertyToID(name), value);
    }

    // Numbers and integers share one store, as in the shaders: SetInt(2)
    // reads back as 2.0f. Zero for a property the material lacks.
    float GetFloat(int id) const {
        const auto found = m_floats.find(id);
        return found != m_floats.end() ? found->second : 0.0f;
    }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetFloat(int id, float value) { m_floats[id] = value; }
    void SetFloat(std::string_view name, float value) {
        SetFloat(Shader::PropertyToID(name), value);
    }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }

    // Textures are shared assets; empty for a property the material lacks or
    // that was set to none.
    std::shared_ptr<Texture> GetTexture(int id) const {
        const auto found = m_textures.find(id);
        return found != m_textures.end() ? found->second : nullptr;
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

    // Arrays of vectors (a shader's per-light tables); empty for a property
    // the material lacks.
    const std::vector<Vector4>& GetVectorArray(int id) const {
        static const std::vector<Vector4> kNone;
        const auto found = m_vectorArrays.find(id);
        return found != m_vectorArrays.end() ? found->second : kNone;
    }
    const std::vector<Vector4>& GetVectorArray(std::string_view name) const {
        return GetVectorArray(Shader::PropertyToID(name));
    }
    void SetVectorArray(int id, std::vector<Vector4> values) {
        m_vectorArrays[id] = std::move(values);
    }
    void SetVectorArray(std::string_view name, std::vector<Vector4> values) {
        SetVectorArray(Shader::PropertyToID(name), std::move(values));
    }

    // Enabling a keyword twice keeps one entry; the order of first enabling
    // is kept.
    void EnableKeyword(std::string_view keyword) {
        if (!IsKeywordEnabled(keyword))
            m_keywords.emplace_back(keyword);
    }
    void DisableKeyword(std::string_view keyword) { std::erase(m_keywords, std::string(keyword)); }
    bool IsKeywordEnabled(std::string_view keyword) const {
        return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
    }
    const std::vector<std::string>& shaderKeywords() const { return m_keywords; }

private:
    Vector4 MainTextureST() const {
        return HasProperty("_MainTex_ST") ? GetVector("_MainTex_ST")
                                          : Vector4(1.0f, 1.0f, 0.0f, 0.0f);
    }

    std::string m_name;
    std::shared_ptr<const Shader> m_shader;
    MaterialGlobalIlluminationFlags m_giFlags = MaterialGlobalIlluminationFlags::EmissiveIsBlack;
    std::unordered_map<int, Color> m_colors;
    std::unordered_map<int, Vector4> m_vectors;
    std::unordered_map<int, float> m_floats;
    std::unordered_map<int, std::shared_ptr<Texture>> m_textures;
    std::unordered_map<int, std::vector<Vector4>> m_vectorArrays;
    std::vector<std::string> m_keywords;
};

// How a renderer takes its light from the light probes.
enum class LightProbeUsage { Off, BlendProbes, UseProxyVolume, CustomProvided };
enum class ReflectionProbeUsage { Off, BlendProbes, Simple };

// Whether a renderer casts shadows, and whether it is drawn at all otherwise.
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
public:
    Renderer() { Visibility::Track(*this); }

    // Whether some camera saw the renderer in the last frame rendered.
    bool isVisible() const { return m_isVisible; }

    // The first shared material; there is always one.
    Material& sharedMaterial() { return *m_sharedMaterials.front(); }
    const Material& sharedMaterial() const { return *m_sharedMaterials.front(); }
    // Shared materials are compared by identity: two renderers given the same
    // pointer draw with one material.
    const std::shared_ptr<Material>& sharedMaterialPtr() const { return m_sharedMaterials.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        SetSharedMaterials({std::move(material)});
    }
    // One per sub-mesh. An empty list, or an empty entry, gets a new blank
    // material so that every slot can be read.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const {
        return m_sharedMaterials;
    }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        if (materials.empty())
            materials.push_back(nullptr);
        for (auto& material : materials) {
            if (material == nullptr)
                material = std::make_shared<Material>();
        }
        m_sharedMaterials = std::move(materials);
        m_hasInstance = false;
        m_slotInstances.clear();
        m_hasSlotInstances = false;
    }
    // The object's own copy, made from the first shared material on first use.
    Material& material() {
        if (!m_hasInstance) {
            m_instance = *m_sharedMaterials.front();
            m_hasInstance = true;
        }
        return m_instance;
    }
    bool HasMaterialInstance() const { return m_hasInstance; }
    // The object's own copy of every slot, made on first use; the first is
    // material(). Valid until the shared materials change.
    std::vector<Material*> materials() {
        std::vector<Material*> own{&material()};
        if (!m_hasSlotInstances) {
            for (size_t slot = 1; slot < m_sharedMaterials.size(); ++slot)
                m_slotInstances.push_back(*m_sharedMaterials[slot]);
            m_hasSlotInstances = true;
        }
        for (Material& instance : m_slotInstances)
            own.push_back(&instance);
        return own;
    }

    // Values on top of the materials. Setting copies the block; getting
    // copies the renderer's into the one given (an empty block when none
    // was set).
    void SetPropertyBlock(const MaterialPropertyBlock& block) {
        m_propertyBlock = block;
        m_hasPropertyBlock = true;
    }
    void GetPropertyBlock(MaterialPropertyBlock& block) const {
        if (m_hasPropertyBlock)
            block = m_propertyBlock;
        else
            block.Clear();
    }
    bool HasPropertyBlock() const { return m_hasPropertyBlock; }

    LightProbeUsage lightProbeUsage() const { return m_lightProbeUsage; }
    void SetLightProbeUsage(LightProbeUsage usage) { m_lightProbeUsage = usage; }
    ReflectionProbeUsage reflectionProbeUsage() const { return m_reflectionProbeUsage; }
    void SetReflectionProbeUsage(ReflectionProbeUsage usage) { m_reflectionProbeUsage = usage; }
    // The point the probes are read at instead of the bounds' centre; null
    // for none.
    Transform* probeAnchor() const { return m_probeAnchor.Get(); }
    void SetProbeAnchor(Transform* anchor) { m_probeAnchor = anchor; }

    // Scale (x, y) and offset (z, w) of the renderer in its lightmap.
    const Vector4& lightmapScaleOffset() const { return m_lightmapScaleOffset; }
    void SetLightmapScaleOffset(const Vector4& scaleOffset) { m_lightmapScaleOffset = scaleOffset; }

    ShadowCastingMode shadowCastingMode() const { return m_shadowCastingMode; }
    void SetShadowCastingMode(ShadowCastingMode mode) { m_shadowCastingMode = mode; }
    bool receiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool receive) { m_receiveShadows = receive; }

    // The world-space box the renderer covers: what SetBounds gave (a box at
    // the origin of no size until then). A mesh renderer answers its mesh
    // filter's mesh instead, when it has one.
    virtual Bounds bounds() const { return m_bounds; }
    void SetBounds(const Bounds& bounds) { m_bounds = bounds; }

private:
    friend class Visibility;
    bool m_isVisible = false;
    bool m_seenThisFrame = false;
    std::vector<std::shared_ptr<Material>> m_sharedMaterials{std::make_shared<Material>()};
    Material m_instance;
    bool m_hasInstance = false;
    // Slots after the first, once materials() made them.
    std::vector<Material> m_slotInstances;
    bool m_hasSlotInstances = false;
    MaterialPropertyBlock m_propertyBlock;
    bool m_hasPropertyBlock = false;
    LightProbeUsage m_lightProbeUsage = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage m_reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    Ref<Transform> m_probeAnchor;
    Vector4 m_lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    ShadowCastingMode m_shadowCastingMode = ShadowCastingMode::On;
    bool m_receiveShadows = true;
    Bounds m_bounds;
};

}  // namespace platform
