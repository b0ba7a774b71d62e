/*
 * Implements three render passes and the store of vector buffers that lighting code can share. A
 * pass records into a command buffer borrowed from the pool, submits it to the context and gives
 * it back. The shadow pass also carries state between its steps: Setup picks the lights and the
 * atlas size, Configure allocates the atlas, Execute draws and uploads, and FrameCleanup releases
 * the atlas, so they must run in that order.
 */
#include "presentation/render/ForwardRendererPasses2.h"

#include <string>

#include "platform/core/RunState.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Light.h"

namespace game {

using platform::CommandBuffer;
using platform::CommandBufferPool;
using platform::Shader;

InvokeOnRenderObjectCallbackPass2::InvokeOnRenderObjectCallbackPass2(
    platform::RenderPassEvent event)
    : m_drawId(Shader::PropertyToID("Render Object Callbacks")) {
    renderPassEvent = event;
    SetProfilingName("Render Object Callbacks");
}

void InvokeOnRenderObjectCallbackPass2::Execute(platform::ScriptableRenderContext& context,
                                                platform::RenderingData&) {
    CommandBuffer* cmd = CommandBufferPool::Get(profilingName());
    cmd->Draw(m_drawId);
    // Submitting comes before releasing, because once released the buffer may be handed to another
    // user of the pool.
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

CapturePass2::CapturePass2(platform::RenderPassEvent event) {
    renderPassEvent = event;
    SetProfilingName("Capture Pass");
}

void CapturePass2::Execute(platform::ScriptableRenderContext& context,
                           platform::RenderingData& renderingData) {
    CommandBuffer* cmd = CommandBufferPool::Get("Capture Pass");
    // A null list means nobody asked for a capture, and the buffer is then submitted without any
    // capture commands.
    if (const auto* actions = renderingData.cameraData.captureActions) {
        for (const platform::CaptureAction& action : *actions)
            action(m_colorHandle.Identifier(), *cmd);
    }
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

AdditionalLightsShadowCasterPass2::AdditionalLightsShadowCasterPass2(
    platform::RenderPassEvent event)
    : m_sliceDrawId(Shader::PropertyToID("Additional Shadow Slice")),
      m_shadowParamsId(Shader::PropertyToID("_AdditionalShadowParams")),
      m_mapSizeId(Shader::PropertyToID("_AdditionalShadowmapSize")),
      m_worldToShadowId(Shader::PropertyToID("_AdditionalLightsWorldToShadow")),
      m_shadowsBufferId(Shader::PropertyToID("_AdditionalShadowsBuffer")),
      m_shadowsIndicesId(Shader::PropertyToID("_AdditionalShadowsIndices")) {
    renderPassEvent = event;
    SetProfilingName("Render Additional Shadows");
    m_atlas.Init("_AdditionalLightsShadowmapTexture");
    // Looks up _AdditionalShadowOffset0 to _AdditionalShadowOffset3 once here, so Execute builds
    // no strings.
    for (int i = 0; i < 4; ++i)
        m_offsetIds[i] = Shader::PropertyToID("_AdditionalShadowOffset" + std::to_string(i));
}

// Returns whether there is anything to draw. With a sun at index 0 as the main light, a torch with
// hard shadows at 1 and a lamp without shadows at 2, the list becomes {1} and the result is true.
bool AdditionalLightsShadowCasterPass2::Setup(platform::RenderingData& renderingData) {
    // Cleared ahead of the early returns, so lights of an earlier frame cannot linger when this
    // one has no shadows.
    m_shadowCastingLights.clear();
    if (!renderingData.shadowData.supportsAdditionalLightShadows)
        return false;
    const auto* lights = renderingData.lightData.visibleLights;
    if (lights == nullptr)
        return false;
    for (size_t i = 0; i < lights->size(); ++i) {
        const platform::VisibleLight& visible = (*lights)[i];
        if (static_cast<int>(i) == renderingData.lightData.mainLightIndex ||
            visible.light == nullptr || visible.light->shadows() == platform::LightShadows::None)
            continue;
        // Stores a position in visibleLights, not a light, so Execute has to be given the same
        // list that was seen here.
        m_shadowCastingLights.push_back(static_cast<int>(i));
    }
    // Kept for Configure and Execute. Both sizes must be above zero, since Execute divides by
    // them.
    m_width = renderingData.shadowData.additionalLightsShadowmapWidth;
    m_height = renderingData.shadowData.additionalLightsShadowmapHeight;
    return !m_shadowCastingLights.empty();
}

void AdditionalLightsShadowCasterPass2::Configure(CommandBuffer& cmd,
                                                  const platform::RenderTextureDescriptor&) {
    cmd.GetTemporaryRT(m_atlas.id,
                       platform::RenderTextureDescriptor(m_width, m_height,
                                                         platform::RenderTextureFormat::Depth, 16),
                       platform::FilterMode::Bilinear);
    // The atlas has a depth format and no colour image beside it, so it stands in for both
    // attachments.
    ConfigureTarget(m_atlas.Identifier(), m_atlas.Identifier());
}

void AdditionalLightsShadowCasterPass2::Execute(platform::ScriptableRenderContext& context,
                                                platform::RenderingData& renderingData) {
    CommandBuffer* cmd = CommandBufferPool::Get(profilingName());
    // Both arrays are rebuilt on each call, in the order of m_shadowCastingLights. A light adds
    // four matrix rows and one parameter entry, so the third light has rows 8 to 11 and entry 2.
    m_worldToShadowRows.clear();
    m_shadowParams.clear();
    const auto& lights = *renderingData.lightData.visibleLights;
    for (int index : m_shadowCastingLights) {
        const platform::VisibleLight& visible = lights[static_cast<size_t>(index)];
        cmd->Draw(m_sliceDrawId);
        // The light's world-to-shadow matrix, row by row.
        const platform::Matrix4x4 worldToShadow = visible.localToWorldMatrix.inverse();
        // The light's matrix leads from its own space to the world, so the inverse leads from the
        // world back to the light.
        m_worldToShadowRows.emplace_back(worldToShadow.m00, worldToShadow.m01, worldToShadow.m02,
                                         worldToShadow.m03);
        m_worldToShadowRows.emplace_back(worldToShadow.m10, worldToShadow.m11, worldToShadow.m12,
                                         worldToShadow.m13);
        m_worldToShadowRows.emplace_back(worldToShadow.m20, worldToShadow.m21, worldToShadow.m22,
                                         worldToShadow.m23);
        m_worldToShadowRows.emplace_back(worldToShadow.m30, worldToShadow.m31, worldToShadow.m32,
                                         worldToShadow.m33);
        const bool soft = visible.light->shadows() == platform::LightShadows::Soft;
        // Soft shadows give (1, 1, 0, 0) and hard ones (1, 0, 0, 0).
        m_shadowParams.emplace_back(1.0f, soft ? 1.0f : 0.0f, 0.0f, 0.0f);
    }
    const float invW = 1.0f / static_cast<float>(m_width);
    const float invH = 1.0f / static_cast<float>(m_height);
    // Half a texel towards each of the four diagonals. In an atlas 1000 wide, invW is 0.001 and
    // the horizontal offsets are -0.0005 and 0.0005.
    const platform::Vector4 offsets[4] = {{-0.5f * invW, -0.5f * invH, 0.0f, 0.0f},
                                          {0.5f * invW, -0.5f * invH, 0.0f, 0.0f},
                                          {-0.5f * invW, 0.5f * invH, 0.0f, 0.0f},
                                          {0.5f * invW, 0.5f * invH, 0.0f, 0.0f}};
    // Both branches upload the same two arrays; only the names they are bound to differ.
    if (renderingData.useStructuredBuffers) {
        cmd->SetGlobalVectorArray(m_shadowsBufferId, m_shadowParams);
        cmd->SetGlobalVectorArray(m_shadowsIndicesId, m_worldToShadowRows);
    } else {
        cmd->SetGlobalVectorArray(m_worldToShadowId, m_worldToShadowRows);
        cmd->SetGlobalVectorArray(m_shadowParamsId, m_shadowParams);
    }
    for (int i = 0; i < 4; ++i)
        cmd->SetGlobalVector(m_offsetIds[i], offsets[i]);
    cmd->SetGlobalVector(m_mapSizeId, platform::Vector4(invW, invH, static_cast<float>(m_width),
                                                        static_cast<float>(m_height)));
    // Published under the name it was allocated with, so passes after this one can sample the
    // atlas.
    cmd->SetGlobalTexture(m_atlas.id, m_atlas.Identifier());
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

void AdditionalLightsShadowCasterPass2::FrameCleanup(CommandBuffer& cmd) {
    // Pairs with the GetTemporaryRT in Configure and must use the same id. By now the passes that
    // sample the atlas must be done.
    cmd.ReleaseTemporaryRT(m_atlas.id);
}

namespace {
// A static inside a function is made on first use, so it exists whenever it is needed, whatever
// order the static objects of the program are initialised in.
std::unique_ptr<ShaderData2>& Holder() {
    static std::unique_ptr<ShaderData2> holder;
    return holder;
}
// Dropping the instance lets the next run start with empty buffers. References obtained from
// instance() before the reset are invalid afterwards.
REGISTER_RUN_STATE_RESET([] { Holder().reset(); });
}  // namespace

ShaderData2& ShaderData2::instance() {
    if (Holder() == nullptr)
        Holder() = std::make_unique<ShaderData2>();
    return *Holder();
}

// Buffers grow and never shrink here. A buffer of 10 asked for 4 comes back with all 10 entries
// and their old values, while a request for 16 discards the old values and returns 16 fresh ones.
// Callers must therefore track their own count and overwrite what they use.
std::vector<platform::Vector4>& ShaderData2::Grow(std::vector<platform::Vector4>& buffer,
                                                  int size) {
    if (static_cast<int>(buffer.size()) < size) {
        buffer.clear();
        buffer.resize(static_cast<size_t>(size));
    }
    return buffer;
}

// The reference stays tied to the member, but a later, larger request may move the elements, so
// pointers into the buffer should not be kept.
std::vector<platform::Vector4>& ShaderData2::GetLightDataBuffer(int size) {
    return Grow(m_lightData, size);
}
std::vector<platform::Vector4>& ShaderData2::GetLightIndicesBuffer(int size) {
    return Grow(m_lightIndices, size);
}
std::vector<platform::Vector4>& ShaderData2::GetShadowDataBuffer(int size) {
    return Grow(m_shadowData, size);
}
std::vector<platform::Vector4>& ShaderData2::GetShadowIndicesBuffer(int size) {
    return Grow(m_shadowIndices, size);
}

// Leaves all four buffers empty but usable: the next request for one or more entries takes the
// growing path and gets fresh values.
void ShaderData2::Dispose() {
    m_lightData = {};
    m_lightIndices = {};
    m_shadowData = {};
    m_shadowIndices = {};
}

}  // namespace game
