/*
 * Renders the scene mirrored in a horizontal plane into a texture that shaders read as a global.
 * AddRenderPasses reads the camera's settings, turns the shader keyword on or off and stores the
 * values in the pass; Execute then builds the mirrored view on a disabled helper camera, draws the
 * chosen layers and puts the camera's own matrices back. The texture and the helper camera outlive
 * the frame and are reused. Create must come before AddRenderPasses, which uses the pass without a
 * check.
 */
#include "presentation/render/PlanarReflectionFeature.h"

#include <cmath>

#include "core/util/GraphicsExt.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Visibility.h"
#include "presentation/render/PlanarReflectionSettings.h"

namespace game {

REGISTER_ASSET(PlanarReflectionFeature);

using platform::Matrix4x4;
using platform::Vector3;
using platform::Vector4;

PlanarReflectionPass::PlanarReflectionPass(std::string_view tag, platform::RenderPassEvent event)
    : m_reflectionTexId(platform::Shader::PropertyToID(REFLECTION_TEX)),
      m_rtId(platform::Shader::PropertyToID(RT_NAME)) {
    renderPassEvent = event;
    SetProfilingName(tag);
}

// Only stores the values; they take effect when Execute runs.
void PlanarReflectionPass::SetupPass(int layerMask, platform::Color skyColor, int width,
                                     float offset, bool cullingRequired, bool glInvert) {
    m_filterLayerMask = layerMask;
    m_skyColor = skyColor;
    m_width = width;
    m_offset = offset;
    m_cullingRequired = cullingRequired;
    m_glInvert = glInvert;
}

// Keeps the camera's proportions: a width of 512 at 1920 x 1080 gives 288 rows. Rounding before
// the cast matters, since a float quotient just under 288 would otherwise be cut to 287.
int PlanarReflectionPass::ReflectionHeight(int width, float aspect) {
    return static_cast<int>(std::nearbyint(static_cast<float>(width) / aspect));
}

void PlanarReflectionPass::MakeResources(const platform::Camera& camera) {
    const float aspect =
        static_cast<float>(camera.pixelWidth()) / static_cast<float>(camera.pixelHeight());
    // Kept together with the view so that Execute can restore both once the reflection is drawn.
    m_cameraProjection = Matrix4x4::Perspective(camera.fieldOfView(), aspect,
                                                camera.nearClipPlane(), camera.farClipPlane());
    m_cameraView = camera.worldToCameraMatrix();
    if (m_texture == nullptr) {
        m_texture = std::make_shared<platform::RenderTexture>(
            m_width, ReflectionHeight(m_width, aspect), 16);
        m_texture->SetWrapMode(platform::TextureWrapMode::Repeat);
        m_texture->SetName(RT_NAME);
    }
    m_textureCreated = true;
    if (!m_reflectionCamera) {
        // Only its matrices and culling are used; it never renders itself.
        platform::GameObject* go = platform::GameObject::Create(RT_NAME);
        auto* reflectionCamera = go->AddComponent<platform::Camera>();
        reflectionCamera->SetEnabled(false);
        m_reflectionCamera = reflectionCamera;
    }
}

// The order of the steps matters: the mirrored view has to be set on the helper camera before the
// clip plane is worked out in that camera's space, and the projection is bent to that plane before
// the matrices are recorded and the culling is done.
void PlanarReflectionPass::Execute(platform::ScriptableRenderContext& context,
                                   platform::RenderingData& renderingData) {
    platform::Camera* camera = renderingData.cameraData.camera;
    if (camera == nullptr)
        return;
    MakeResources(*camera);
    platform::Camera& reflection = *m_reflectionCamera;
    reflection.SetNearClipPlane(camera->nearClipPlane());
    reflection.SetFarClipPlane(camera->farClipPlane());

    Matrix4x4 mirror = Matrix4x4::identity();
    // The vector describes the plane y = m_offset. Mirroring turns a height y into 2 * m_offset -
    // y, so with an offset of 2 an eye at height 5 moves to -1.
    GraphicsExt::CalculateReflectionMatrix(mirror, Vector4(0.0f, 1.0f, 0.0f, -m_offset));
    const platform::Transform* eye = camera->transform();
    // The mirror stands on the right, so a world point is reflected first and then seen through
    // the camera's ordinary view.
    reflection.SetWorldToCameraMatrix(camera->worldToCameraMatrix() * mirror);
    reflection.transform()->SetPosition(mirror.MultiplyPoint(eye->position()));
    const Vector4 clipPlane = GraphicsExt::CameraSpacePlane(
        &reflection, Vector3(0.0f, m_offset, 0.0f), Vector3::up(), 1.0f, 0.0f);
    Matrix4x4 projection = camera->projectionMatrix();
    // Tilts the near plane onto the mirror plane, so that geometry below it does not show up in
    // the reflection.
    GraphicsExt::CalculateObliqueMatrix(projection, clipPlane);
    reflection.SetProjectionMatrix(projection);
    const Vector3 euler = eye->eulerAngles();
    reflection.transform()->SetEulerAngles(Vector3(0.0f, euler.y, euler.z));

    platform::CommandBuffer* cmd = platform::CommandBufferPool::Get(profilingName());
    if (m_glInvert)
        cmd->SetInvertCulling(true);
    cmd->SetViewProjectionMatrices(reflection.worldToCameraMatrix(), reflection.projectionMatrix());
    cmd->SetRenderTarget({m_rtId}, {m_rtId});
    cmd->ClearRenderTarget(true, true,
                           Vector4(m_skyColor.r, m_skyColor.g, m_skyColor.b, m_skyColor.a));
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();

    // The camera's culling results, or the reflection camera's own: its view
    // shows what lies above the plane in the mirror, where the camera may
    // see nothing, and clips away what lies under it. (The renderer's
    // adjustments of culling concern shadow casters only.)
    const std::vector<platform::Renderer*>* culled = &context.plan().visibleRenderers;
    // Without a pipeline asset the camera's own list is used even when separate culling was asked
    // for.
    if (m_cullingRequired && platform::GraphicsSettings::renderPipelineAsset() != nullptr) {
        platform::Visibility::Cull(reflection, m_reflectionCulling);
        culled = &m_reflectionCulling;
    }
    // Refilled on each run with the culled renderers that pass the same layer mask as the draws
    // below.
    m_drawn.clear();
    for (platform::Renderer* renderer : *culled) {
        const int layer = renderer->gameObject()->layer();
        // The range test keeps the shift valid for a 32-bit mask. A mask of 16, for example, lets
        // through layer 4 only.
        if (layer >= 0 && layer < 32 && (m_filterLayerMask & (1 << layer)) != 0)
            m_drawn.emplace_back(renderer);
    }
    // Two draws over the same layers, one per shader pass tag, so that objects with either kind of
    // pass appear in the reflection.
    cmd->Draw(platform::Shader::PropertyToID(PASS_TAG_FORWARD), m_filterLayerMask, true);
    cmd->Draw(platform::Shader::PropertyToID(PASS_TAG_UNLIT), m_filterLayerMask, true);

    // Later passes draw with whatever matrices and culling are in force, so both are put back
    // here. Turning the inversion off does no harm when it was never turned on.
    cmd->SetViewProjectionMatrices(m_cameraView, m_cameraProjection);
    cmd->SetInvertCulling(false);
    context.ExecuteCommandBuffer(*cmd);
    platform::CommandBufferPool::Release(cmd);
    platform::Shader::SetGlobalTexture(m_reflectionTexId, m_texture);
}

void PlanarReflectionPass::FrameCleanup(platform::CommandBuffer& /*cmd*/) {
    // Only the flag is dropped; the texture stays for the next frame.
    m_textureCreated = false;
}

std::unique_ptr<platform::ScriptableRendererFeature> PlanarReflectionFeature::Clone() const {
    return std::make_unique<PlanarReflectionFeature>(*this);
}

void PlanarReflectionFeature::Create() {
    // Runs before the opaque objects so that their shaders can already sample the finished
    // reflection.
    m_pass = std::make_unique<PlanarReflectionPass>(
        name(), platform::RenderPassEvent::BeforeRenderingOpaques);
}

// The keyword is global shader state, touched only when the wanted state differs from the last one
// set here.
void PlanarReflectionFeature::SetFeatureActive(bool state) {
    if (state == m_isActive)
        return;
    if (state)
        platform::Shader::EnableKeyword(KEYWORD);
    else
        platform::Shader::DisableKeyword(KEYWORD);
    m_isActive = state;
}

void PlanarReflectionFeature::AddRenderPasses(platform::ScriptableRenderer& renderer,
                                              platform::RenderingData& renderingData) {
    platform::Camera* camera = renderingData.cameraData.camera;
    const PlanarReflectionSettings* settings =
        camera != nullptr ? camera->GetComponent<PlanarReflectionSettings>() : nullptr;
    const bool active = settings != nullptr && settings->IsActive();
    // Called before the early return on purpose: a camera without active settings must turn off
    // the keyword that an earlier camera turned on.
    SetFeatureActive(active);
    if (!active)
        return;
    // The mirrored view turns faces around, so culling is always inverted.
    m_pass->SetupPass(settings->LayerMask(), settings->SkyColor(), settings->Resolution(),
                      settings->Offset(), settings->CullingRequired(), true);
    renderer.EnqueuePass(m_pass.get());
}

}  // namespace game
