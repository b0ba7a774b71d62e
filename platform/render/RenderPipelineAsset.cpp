/*
 * Loads the render pipeline's settings and the renderer feature list from JSON, resolving asset
 * keys to shared objects through the asset database. Bad values are reported to the reader and
 * reading goes on, so one pass can collect several errors. The render scale can also be changed
 * later through its setter, which clamps a value that loading would reject.
 */
#include "platform/render/RenderPipelineAsset.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/render/ScriptableRenderer.h"

namespace platform {

REGISTER_ASSET(RenderPipelineAsset);

void ScriptableRendererData::Deserialize(JsonReader& reader) {
    std::vector<std::string> keys;
    if (!reader.Optional("m_RendererFeatures", keys))
        return;
    for (const std::string& key : keys) {
        const auto* feature = AssetDatabase::Load<ScriptableRendererFeature>(key, &reader.Errors());
        if (feature == nullptr) {
            // A bad key is reported and skipped, so the list holds no null pointers and the keys
            // after it are still checked. Features that load keep the order of the asset.
            reader.Error("m_RendererFeatures", "'" + key + "' is not a renderer feature");
            continue;
        }
        m_RendererFeatures.push_back(feature);
    }
}

// Const because the scale is a mutable member of a shared asset. A request of 3 becomes 2, and one
// of 0 becomes 0.1.
void RenderPipelineAsset::SetRenderScale(float scale) const {
    m_RenderScale = std::clamp(scale, 0.1f, 2.0f);
}

void RenderPipelineAsset::Deserialize(JsonReader& reader) {
    static constexpr std::pair<std::string_view, Downsampling> kDownsampling[] = {
        {"None", Downsampling::None},
        {"_2xBilinear", Downsampling::_2xBilinear},
        {"_4xBox", Downsampling::_4xBox},
        {"_4xBilinear", Downsampling::_4xBilinear}};
    std::string rendererKey;
    // An empty key counts as no renderer data and is not an error.
    if (reader.Optional("m_RendererData", rendererKey) && !rendererKey.empty()) {
        m_RendererData = AssetDatabase::Load<ScriptableRendererData>(rendererKey, &reader.Errors());
        if (m_RendererData == nullptr)
            reader.Error("m_RendererData", "'" + rendererKey + "' is not renderer data");
    }
    // Read into a local first, so an out-of-range value never reaches the member, which keeps its
    // earlier scale. The negated test rejects NaN as well.
    float scale = m_RenderScale;
    if (reader.Optional("m_RenderScale", scale)) {
        if (!(scale >= 0.1f && scale <= 2.0f))
            reader.Error("m_RenderScale", "must lie within 0.1 and 2");
        else
            m_RenderScale = scale;
    }
    reader.Optional("m_SupportsCameraDepthTexture", m_SupportsCameraDepthTexture);
    reader.Optional("m_SupportsCameraOpaqueTexture", m_SupportsCameraOpaqueTexture);
    reader.OptionalEnum("m_OpaqueDownsampling", m_OpaqueDownsampling, kDownsampling);
    reader.Optional("m_SupportsHDR", m_SupportsHDR);
    // This field is read straight into the member, so a rejected count has to be put back to 1 to
    // keep the promise of 1, 2, 4 or 8. A value of 3, for example, is reported and leaves 1.
    if (reader.Optional("m_MSAA", m_MSAA) &&
        !(m_MSAA == 1 || m_MSAA == 2 || m_MSAA == 4 || m_MSAA == 8)) {
        reader.Error("m_MSAA", "must be 1, 2, 4 or 8 samples");
        m_MSAA = 1;
    }
    reader.Optional("m_MainLightShadowsSupported", m_MainLightShadowsSupported);
    reader.Optional("m_AdditionalLightShadowsSupported", m_AdditionalLightShadowsSupported);
    reader.Optional("m_ScreenSpaceShadows", m_ScreenSpaceShadows);
    reader.Optional("m_UseStructuredBuffers", m_UseStructuredBuffers);
    reader.Optional("m_ShadowDistance", m_ShadowDistance);
    reader.Optional("m_ShadowDepthBias", m_ShadowDepthBias);
    reader.Optional("m_ShadowNormalBias", m_ShadowNormalBias);
}

}  // namespace platform
