/*
 * Gives a building its baked lighting in the game: lightmaps and shadow masks on its materials,
 * baked state on its lights, interpolated probes for a position, and the switch between roof and
 * interior view. Deserialize stores records next to the paths of their objects, Awake resolves
 * those paths and checks the probe grid, and Start applies the lights and then the materials.
 * Later enablings apply the lights again. The probe readers rely on m_hasProbeData, which
 * CheckProbeData alone decides, so new probe data has to pass through it.
 */
#include "presentation/world/BuildingLightmappedPrefab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/world/MainLight.h"

namespace game {

REGISTER_COMPONENT(BuildingLightmappedPrefab);

namespace {

// The building materials' interface, resolved once.
struct MaterialIds {
    int lightmap = platform::Shader::PropertyToID("_Lightmap");
    int lightmapScaleOffset = platform::Shader::PropertyToID("_LightmapScaleOffset");
    int shadowMask = platform::Shader::PropertyToID("_ShadowMask");
    int lightMapFoldout = platform::Shader::PropertyToID("_LightMapFoldout");
    int softFactor = platform::Shader::PropertyToID("_SoftFactor");
    int shadowDarken = platform::Shader::PropertyToID("_ShadowDarken");
};

// The ids are looked up on the first call and not during static initialisation, so they do not
// depend on the order in which other globals are set up.
const MaterialIds& Ids() {
    static const MaterialIds ids;
    return ids;
}

constexpr std::string_view LIGHTMAP_OVERRIDE = "_LIGHTMAP_OVERRIDE";
constexpr std::string_view SHADOW_MASK_ON = "_SHADOW_MASK_ON";
constexpr std::string_view SHADOW_DARKEN = "_SHADOW_DARKEN";

// A material has a property its shader declares or one set on it.
bool Has(const platform::Material& material, int id) {
    return material.HasProperty(id) ||
           (material.shader() != nullptr && material.shader()->HasProperty(id));
}

void SetKeyword(platform::Material& material, std::string_view keyword, bool on) {
    if (on)
        material.EnableKeyword(keyword);
    else
        material.DisableKeyword(keyword);
}

// Floor as a grid index; the smallest index when the floor is not a number
// that fits.
int FloorIndex(float value) {
    // The largest int has no exact float form and would round up to 2147483648, letting a value
    // through that overflows the cast. A double holds both limits exactly.
    const double floored = std::floor(static_cast<double>(value));
    // The test is written as a negated range because comparisons with NaN are false: NaN thus ends
    // up here with the values that are too large or too small.
    if (!(floored >= std::numeric_limits<int>::min() && floored <= std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(floored);
}

constexpr std::pair<std::string_view, TorchLight::State> kTorchStates[] = {
    {"None", TorchLight::State::None},
    {"ForceOn", TorchLight::State::ForceOn},
    {"ForceOff", TorchLight::State::ForceOff},
    {"ForceOffQuality", TorchLight::State::ForceOffQuality},
};

constexpr std::pair<std::string_view, TextureSizeEnum> kTextureSizes[] = {
    {"_32", TextureSizeEnum::_32},     {"_64", TextureSizeEnum::_64},
    {"_128", TextureSizeEnum::_128},   {"_256", TextureSizeEnum::_256},
    {"_512", TextureSizeEnum::_512},   {"_1024", TextureSizeEnum::_1024},
    {"_2048", TextureSizeEnum::_2048}, {"_4096", TextureSizeEnum::_4096},
    {"_8192", TextureSizeEnum::_8192},
};

// Values of `stride` numbers each out of a flat list; false (and nothing
// read) when the list does not divide.
template <class T, class Fill>
bool ReadFlat(platform::JsonReader& reader, std::string_view key, int stride, std::vector<T>& out,
              Fill fill) {
    std::vector<float> flat;
    if (!reader.Optional(key, flat))
        return false;
    // With a stride of 4, a list of 12 numbers gives three values, while one of 10 is reported as
    // an error and leaves the output untouched.
    if (flat.size() % static_cast<size_t>(stride) != 0) {
        reader.Error(
            key, platform::Format("holds {0} numbers, not a multiple of {1}", flat.size(), stride));
        return false;
    }
    out.assign(flat.size() / static_cast<size_t>(stride), T{});
    // The callback gets a pointer to the first of its own stride numbers and must not read past
    // them.
    for (size_t i = 0; i < out.size(); ++i)
        fill(out[i], &flat[i * static_cast<size_t>(stride)]);
    return true;
}

}  // namespace

// Looks at the roof's own switch, so the answer does not change when the whole building is
// inactive. A building without a roof object reports false.
bool BuildingLightmappedPrefab::RoofIsVisible() const {
    const platform::GameObject* roof = m_ceiling.Get();
    return roof != nullptr && roof->activeSelf();
}

void BuildingLightmappedPrefab::SetRoofIsVisible(bool visible) {
    // A building with no roof ignores the call completely; otherwise ShowRoof would still switch
    // its interior and tell the sun about it.
    if (m_ceiling)
        ShowRoof(visible);
}

// The roof and the two interior objects are kept opposite: with show false the roof goes off while
// the shadow-only ceiling and the inside go on. Each object is optional, and SetActive is called
// only on a real change.
void BuildingLightmappedPrefab::ShowRoof(bool show) {
    if (platform::GameObject* roof = m_ceiling.Get(); roof != nullptr && roof->activeSelf() != show)
        roof->SetActive(show);
    if (platform::GameObject* ceiling = m_shadowOnlyCeiling.Get();
        ceiling != nullptr && ceiling->activeSelf() == show)
        ceiling->SetActive(!show);
    if (platform::GameObject* inside = m_inside.Get();
        inside != nullptr && inside->activeSelf() == show)
        inside->SetActive(!show);
    // The sun is told on every call, even when no object had to change, so its state follows the
    // latest request.
    if (MainLight* sun = MainLight::Instance())
        sun->SetIsInside(!show);
}

// Unlike ShowRoof, this leaves the sun alone and keeps the inside on whatever the roof does. With
// show true, roof and interior are active together, a combination ShowRoof does not set.
void BuildingLightmappedPrefab::EnableCeilingForBaking(bool show) {
    if (platform::GameObject* roof = m_ceiling.Get(); roof != nullptr && roof->activeSelf() != show)
        roof->SetActive(show);
    if (platform::GameObject* ceiling = m_shadowOnlyCeiling.Get();
        ceiling != nullptr && ceiling->activeSelf() == show)
        ceiling->SetActive(!show);
    if (platform::GameObject* inside = m_inside.Get())
        inside->SetActive(true);
}

void BuildingLightmappedPrefab::Apply() {
    if (m_lights.empty())
        return;
    // All outputs are written before any object is toggled, because the toggling below is what
    // makes the lights take them up.
    for (LightDataMap& light : m_lights)
        light.Apply();
    // Switched off and on, a light takes up its new baking output.
    for (const LightDataMap& light : m_lights) {
        if (platform::Light* shown = light.m_light.Get())
            shown->gameObject()->SetActive(false);
    }
    // The recorded state is restored, not the one the object had a moment ago. A light that other
    // code switched on or off since goes back to its recorded state with each Apply.
    for (const LightDataMap& light : m_lights) {
        if (platform::Light* shown = light.m_light.Get())
            shown->gameObject()->SetActive(light.m_isActive);
    }
}

void BuildingLightmappedPrefab::ReplaceMaterials() {
    for (const RendererDataMap& record : m_renderers) {
        platform::Renderer* renderer = record.m_renderer.Get();
        // A renderer marked as not baked keeps its own materials, and a record whose path was not
        // resolved has no renderer to write to.
        if (renderer == nullptr || !record.m_isBaked)
            continue;
        // Empty material slots are passed on as well, so that SetMaterialData can report them with
        // the object's name.
        for (platform::Material* material : renderer->materials())
            SetMaterialData(material, &record);
    }
}

// Writes the building's textures and one renderer's placement into a material. Each group of
// values is guarded by a property check, since materials with different shaders pass through here.
// Without a record the material gets the default scale and offset and counts as not interior.
void BuildingLightmappedPrefab::SetMaterialData(platform::Material* material,
                                                const RendererDataMap* rendererData) const {
    if (material == nullptr) {
        const platform::Renderer* renderer =
            rendererData != nullptr ? rendererData->m_renderer.Get() : nullptr;
        platform::Debug::LogError(
            platform::Format("[ERROR] Lightmapped Prefab. Object has no material! {0}",
                             renderer != nullptr ? renderer->gameObject()->name() : ""));
        return;
    }
    const MaterialIds& ids = Ids();
    const bool interior = rendererData != nullptr && rendererData->m_isInterior;
    if (Has(*material, ids.lightmap)) {
        material->SetTexture(ids.lightmap, m_lightMap);
        material->SetVector(ids.lightmapScaleOffset, rendererData != nullptr
                                                         ? rendererData->m_lightmapST
                                                         : RendererDataMap().m_lightmapST);
        // The keyword follows the texture: with no lightmap the property is set to null and the
        // override is switched off in the same step, so the two cannot disagree.
        SetKeyword(*material, LIGHTMAP_OVERRIDE, m_lightMap != nullptr);
    }
    if (Has(*material, ids.shadowMask)) {
        material->SetTexture(ids.shadowMask, m_shadowMask);
        SetKeyword(*material, SHADOW_MASK_ON, m_shadowMask != nullptr);
    }
    // This flag is shared by both textures and is 1 as soon as either of them is there.
    if (Has(*material, ids.lightMapFoldout))
        material->SetFloat(ids.lightMapFoldout,
                           m_lightMap != nullptr || m_shadowMask != nullptr ? 1.0f : 0.0f);
    // The darkening of interiors hangs on the soft factor: a material without that property gets
    // neither the _ShadowDarken value nor the keyword.
    if (Has(*material, ids.softFactor)) {
        material->SetFloat(ids.softFactor, interior ? SHADOW_DARKEN_FAC : 1.0f);
        if (Has(*material, ids.shadowDarken))
            material->SetFloat(ids.shadowDarken, interior ? 1.0f : 0.0f);
        SetKeyword(*material, SHADOW_DARKEN, interior);
    }
}

void BuildingLightmappedPrefab::ClearMaterialData(platform::Material* material) {
    if (material == nullptr)
        return;
    const MaterialIds& ids = Ids();
    if (Has(*material, ids.lightmap)) {
        material->SetTexture(ids.lightmap, nullptr);
        material->DisableKeyword(LIGHTMAP_OVERRIDE);
    }
    if (Has(*material, ids.shadowMask)) {
        material->SetTexture(ids.shadowMask, nullptr);
        material->DisableKeyword(SHADOW_MASK_ON);
    }
    // 1 is the value SetMaterialData also gives to materials outside an interior.
    if (Has(*material, ids.softFactor))
        material->SetFloat(ids.softFactor, 1.0f);
}

// Points are stored column by column, with z running fastest. In a grid of 10 by 5, point (2, 3)
// is at 2 * 5 + 3 = 13. Indexes outside are pulled to the edge, so (-1, 7) becomes (0, 4) and
// gives 4. An empty grid has no edge to clamp to and gives -1.
int BuildingLightmappedPrefab::GetDataIndex(int i, int j) const {
    if (m_grid.nX <= 0 || m_grid.nZ <= 0)
        return -1;
    // The clamp also takes in the smallest int that FloorIndex returns for values without a usable
    // index.
    const std::int64_t x = std::clamp<std::int64_t>(i, 0, m_grid.nX - 1);
    const std::int64_t z = std::clamp<std::int64_t>(j, 0, m_grid.nZ - 1);
    return static_cast<int>(x * m_grid.nZ + z);
}

platform::SphericalHarmonicsL2 BuildingLightmappedPrefab::GetGridProbe(int i, int j) const {
    // This check keeps the -1 of an empty grid from being cast to a huge index: the flag is set
    // only when the grid is not empty and the data holds exactly one entry per point.
    if (!m_hasProbeData)
        return {};
    return m_probeData[static_cast<size_t>(GetDataIndex(i, j))];
}

platform::Vector4 BuildingLightmappedPrefab::GetGridOcc(int i, int j) const {
    if (!m_hasProbeData)
        return {};
    return m_occlusionData[static_cast<size_t>(GetDataIndex(i, j))];
}

// Blends the four probes around a position, first along x and then along z, and does the same for
// the occlusion. Height plays no part, as the grid is flat. Only the first element of each span is
// written.
void BuildingLightmappedPrefab::ReadProbesBilinear(
    const platform::Vector3& worldPos, std::span<platform::SphericalHarmonicsL2> probeData,
    std::span<platform::Vector4> occData) const {
    // On this way out nothing is written, so the caller's previous values stay in place. Both
    // spans must have room, even if only one result is wanted.
    if (probeData.empty() || occData.empty() || !m_hasProbeData)
        return;
    // The grid is laid out in the building's local space, so one set of probes fits however the
    // building is placed or turned.
    const platform::Vector3 p = transform()->InverseTransformPoint(worldPos);
    // The divisions are sound because m_hasProbeData implies positive point counts and a positive
    // grid size.
    const float cx = m_gridSize.x / static_cast<float>(m_grid.nX);
    const float cz = m_gridSize.z / static_cast<float>(m_grid.nZ);
    // Probes sit in the middle of their cells, hence the half cell taken off. For a size of 10
    // with 10 points and the corner at 0, x = 3.75 gives 3.25: three quarters of probe 3 and one
    // quarter of probe 4.
    const float fx = (p.x - m_gridCorner.x - cx / 2.0f) / cx;
    const float fz = (p.z - m_gridCorner.z - cz / 2.0f) / cz;
    // Rounding down, not towards zero, keeps the fraction between 0 and 1 just outside the grid.
    // At -0.25 the index is -1 and the fraction 0.75; both neighbours clamp to probe 0, so the
    // edge value simply continues outwards.
    const int i = FloorIndex(fx);
    const int j = FloorIndex(fz);
    const float tx = fx - static_cast<float>(i);
    const float tz = fz - static_cast<float>(j);
    // The neighbours past the largest index are the edge itself.
    const int i1 = i == std::numeric_limits<int>::max() ? i : i + 1;
    const int j1 = j == std::numeric_limits<int>::max() ? j : j + 1;

    // The first row is blended along x at j and the second at j1; tz then mixes the two rows.
    const platform::SphericalHarmonicsL2 p00 = GetGridProbe(i, j);
    const platform::SphericalHarmonicsL2 p01 = GetGridProbe(i, j1);
    const platform::SphericalHarmonicsL2 a = p00 + (GetGridProbe(i1, j) - p00) * tx;
    const platform::SphericalHarmonicsL2 b = p01 + (GetGridProbe(i1, j1) - p01) * tx;
    probeData[0] = a + (b - a) * tz;

    // The occlusion uses the same neighbours and weights as the probe, so the two results describe
    // the same point.
    const platform::Vector4 o00 = GetGridOcc(i, j);
    const platform::Vector4 o01 = GetGridOcc(i, j1);
    const platform::Vector4 oa = o00 + (GetGridOcc(i1, j) - o00) * tx;
    const platform::Vector4 ob = o01 + (GetGridOcc(i1, j1) - o01) * tx;
    occData[0] = oa + (ob - oa) * tz;
}

// Only stores the textures. Materials show them after the next ReplaceMaterials, which Start calls
// once.
void BuildingLightmappedPrefab::SetLightMaps(std::shared_ptr<platform::Texture> lightMap,
                                             std::shared_ptr<platform::Texture> shadowMask) {
    m_lightMap = std::move(lightMap);
    m_shadowMask = std::move(shadowMask);
}

// Sets the references without switching anything. If paths were also read from JSON, Awake
// replaces each object whose path it can find.
void BuildingLightmappedPrefab::SetRoofObjects(platform::GameObject* ceiling,
                                               platform::GameObject* shadowOnlyCeiling,
                                               platform::GameObject* inside) {
    m_ceiling = ceiling;
    m_shadowOnlyCeiling = shadowOnlyCeiling;
    m_inside = inside;
}

void BuildingLightmappedPrefab::SetProbeGrid(const LightProbeGridSettings& grid,
                                             const platform::Vector3& gridCorner,
                                             const platform::Vector3& gridSize,
                                             std::vector<platform::SphericalHarmonicsL2> probeData,
                                             std::vector<platform::Vector4> occlusionData) {
    m_grid = grid;
    m_gridCorner = gridCorner;
    m_gridSize = gridSize;
    m_probeData = std::move(probeData);
    m_occlusionData = std::move(occlusionData);
    // The check comes last because it compares the grid, its size and both lists with one another.
    CheckProbeData();
}

// Decides whether the probe readers may index the data. The flag is cleared first, so a failed
// check also withdraws data that was valid earlier. A grid of 10 by 5 needs exactly 50 probes and
// 50 occlusion vectors; one list without the other is reported as an error.
void BuildingLightmappedPrefab::CheckProbeData() {
    m_hasProbeData = false;
    // A building baked without probes reads none, and says nothing.
    if (m_probeData.empty() && m_occlusionData.empty())
        return;
    // Negative counts become 0 and the product is taken in 64 bits, so odd values from the JSON
    // cannot overflow and match a list by accident.
    const std::int64_t points = static_cast<std::int64_t>(std::max(m_grid.nX, 0)) *
                                static_cast<std::int64_t>(std::max(m_grid.nZ, 0));
    // The size must be positive as well, because ReadProbesBilinear divides by the cell size
    // derived from it.
    const bool sized = m_grid.nX > 0 && m_grid.nZ > 0 && m_gridSize.x > 0.0f && m_gridSize.z > 0.0f;
    if (sized && static_cast<std::int64_t>(m_probeData.size()) == points &&
        static_cast<std::int64_t>(m_occlusionData.size()) == points) {
        m_hasProbeData = true;
        return;
    }
    platform::Debug::LogError(platform::Format(
        "[ERROR] Lightmapped Prefab {0}: its probe grid of {1} x {2} points over {3} x {4} does "
        "not match its {5} probes and {6} occlusions; the building gives no probe lighting",
        gameObject()->name(), m_grid.nX, m_grid.nZ, m_gridSize.x, m_gridSize.z, m_probeData.size(),
        m_occlusionData.size()));
}

// Reads the stored bake. Child objects appear as paths, which are kept as text here and looked up
// in Awake.
void BuildingLightmappedPrefab::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_hasShadowMask", m_hasShadowMask);
    reader.Optional("m_ceiling", m_ceilingPath);
    reader.Optional("m_shadowOnlyCeiling", m_shadowOnlyCeilingPath);
    reader.Optional("m_inside", m_insidePath);
    reader.Optional("m_reflectionProbeOverrideAnchor", m_anchorPath);
    reader.Object(
        "m_grid", [this](platform::JsonReader& grid) { m_grid.Deserialize(grid); }, false);
    reader.Object(
        "m_bakedGrid", [this](platform::JsonReader& grid) { m_bakedGrid.Deserialize(grid); },
        false);
    reader.Array(
        "m_renderers",
        [this](platform::JsonReader& element, size_t) {
            std::string path;
            RendererDataMap record;
            element.Required("m_renderer", path);
            // The path and its record are added together or not at all, because Awake pairs the
            // two lists by index. A record that fails to read must not shift the ones after it.
            if (record.Deserialize(element) && element.Ok()) {
                m_rendererPaths.push_back(std::move(path));
                m_renderers.push_back(record);
            }
        },
        false);
    reader.Array(
        "m_lights",
        [this](platform::JsonReader& element, size_t) {
            std::string path;
            LightDataMap record;
            element.Required("m_light", path);
            // The same pairing holds for the lights: m_lightPaths and m_lights grow in step.
            if (record.Deserialize(element) && element.Ok()) {
                m_lightPaths.push_back(std::move(path));
                m_lights.push_back(record);
            }
        },
        false);
    reader.Optional("m_uniqueMaterialCount", m_uniqueMaterialCount);
    // Each probe is a run of SIZE numbers and each occlusion a run of four. Whether their counts
    // fit the grid is left to CheckProbeData in Awake.
    ReadFlat(reader, "m_probeData", platform::SphericalHarmonicsL2::SIZE, m_probeData,
             [](platform::SphericalHarmonicsL2& probe, const float* values) {
                 std::copy_n(values, probe.values.size(), probe.values.begin());
             });
    ReadFlat(reader, "m_occlusionData", 4, m_occlusionData,
             [](platform::Vector4& occlusion, const float* values) {
                 occlusion = platform::Vector4(values[0], values[1], values[2], values[3]);
             });
    reader.Optional("m_gridCorner", m_gridCorner);
    reader.Optional("m_gridSize", m_gridSize);
    reader.Optional("m_isMaskOn", m_isMaskOn);
    reader.Optional("m_forceCompressed", m_forceCompressed);
    reader.OptionalEnum("m_lightmapMaxSize", m_lightmapMaxSize, kTextureSizes);
    reader.OptionalEnum("m_shadowMaskMaxSize", m_shadowMaskMaxSize, kTextureSizes);
    reader.Optional("m_bakeLightmapResolution", m_bakeLightmapResolution);
    reader.OptionalEnum("m_forceLightState", m_forceLightState, kTorchStates);
}

void BuildingLightmappedPrefab::Awake() {
    const auto find = [this](const std::string& path,
                             std::string_view what) -> platform::Transform* {
        // An empty path means that the building has no such part and is passed over silently; a
        // path that leads nowhere is logged.
        if (path.empty())
            return nullptr;
        platform::Transform* found = transform()->Find(path);
        if (found == nullptr)
            platform::Debug::LogError(
                platform::Format("[ERROR] Lightmapped Prefab {0}: no {1} at '{2}'",
                                 gameObject()->name(), what, path));
        return found;
    };
    // A reference is replaced only when its path is found, so an object set earlier through
    // SetRoofObjects survives a missing path.
    if (platform::Transform* found = find(m_ceilingPath, "roof"))
        m_ceiling = found->gameObject();
    if (platform::Transform* found = find(m_shadowOnlyCeilingPath, "shadow-only ceiling"))
        m_shadowOnlyCeiling = found->gameObject();
    if (platform::Transform* found = find(m_insidePath, "interior"))
        m_inside = found->gameObject();
    if (platform::Transform* found = find(m_anchorPath, "probe anchor"))
        m_reflectionProbeOverrideAnchor = found;
    // The bound on both sizes covers records without a path, whose renderer reference is left as
    // it is.
    for (size_t k = 0; k < m_rendererPaths.size() && k < m_renderers.size(); ++k) {
        platform::Transform* found = find(m_rendererPaths[k], "renderer");
        platform::Renderer* renderer =
            found != nullptr ? found->GetComponent<platform::Renderer>() : nullptr;
        // A missing object was already logged by find, so this message is for an object that
        // exists but carries no renderer.
        if (found != nullptr && renderer == nullptr)
            platform::Debug::LogError(
                platform::Format("[ERROR] Lightmapped Prefab {0}: no renderer on '{1}'",
                                 gameObject()->name(), m_rendererPaths[k]));
        // A failed lookup stores null and keeps the record; ReplaceMaterials skips it later.
        m_renderers[k].m_renderer = renderer;
    }
    for (size_t k = 0; k < m_lightPaths.size() && k < m_lights.size(); ++k) {
        platform::Transform* found = find(m_lightPaths[k], "light");
        platform::Light* light =
            found != nullptr ? found->GetComponent<platform::Light>() : nullptr;
        if (found != nullptr && light == nullptr)
            platform::Debug::LogError(
                platform::Format("[ERROR] Lightmapped Prefab {0}: no light on '{1}'",
                                 gameObject()->name(), m_lightPaths[k]));
        // Here too null is stored on failure, and both LightDataMap::Apply and the toggling in
        // Apply pass over such a light.
        m_lights[k].m_light = light;
    }
    // The paths have served their purpose once the references are set; without them, the loops
    // above would leave the references alone.
    m_rendererPaths.clear();
    m_lightPaths.clear();
    CheckProbeData();
}

void BuildingLightmappedPrefab::OnEnable() {
    // Before Start has run this does nothing, so the first Apply is the one in Start. Later
    // enablings renew only the lights, while the materials are not written again.
    if (m_initialized)
        Apply();
}

void BuildingLightmappedPrefab::Start() {
    // Set before the work, so that from here on an enabling of the building applies its lights by
    // itself.
    m_initialized = true;
    Apply();
    ReplaceMaterials();
}

}  // namespace game
