#include "presentation/PostProcessingSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/util/GraphicsExt.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "presentation/QualityController.h"

namespace game {

REGISTER_COMPONENT(PostProcessingSettings);
REGISTER_ASSET(PostProcessingSO);

namespace {

// The two strips of the base-table blend, shared by every settings
// component once made: the table being blended, and where the blend began.
struct SharedLuts {
    std::shared_ptr<platform::RenderTexture> tmp;
    std::shared_ptr<platform::RenderTexture> tmpCopy;
};
SharedLuts& Shared() {
    static SharedLuts luts;
    return luts;
}
REGISTER_RUN_STATE_RESET([] { Shared() = SharedLuts(); });

constexpr int kStripWidth = PostProcessingSettings::LUT_SIZE * PostProcessingSettings::LUT_SIZE;

std::unique_ptr<platform::Material> MaterialOf(const std::string& shader) {
    if (shader.empty())
        return nullptr;
    return std::make_unique<platform::Material>(std::make_shared<const platform::Shader>(shader));
}

constexpr std::pair<std::string_view, ConfigSSAO::Downsample> kDownsample[] = {
    {"None", ConfigSSAO::Downsample::None},
    {"x2", ConfigSSAO::Downsample::x2},
    {"x4", ConfigSSAO::Downsample::x4}};

// The bloom and fog-of-war fields a settings asset and a camera's settings
// share, under the same names.
template <class T>
void ReadBloom(platform::JsonReader& reader, T& s) {
    reader.Optional("m_bloom", s.m_bloom);
    reader.Optional("m_intensity", s.m_intensity);
    reader.Optional("m_threshold", s.m_threshold);
    reader.Optional("m_radius", s.m_radius);
    reader.Optional("m_iterations", s.m_iterations);
    reader.Optional("m_antiFlicker", s.m_antiFlicker);
    reader.Optional("m_radius2", s.m_radius2);
}

template <class T>
void ReadFogOfWarLook(platform::JsonReader& reader, T& s) {
    reader.Optional("m_fogOfWarTint", s.m_fogOfWarTint);
    reader.Optional("m_fogOfWarTint2", s.m_fogOfWarTint2);
    reader.Optional("m_fogOfWarNoise", s.m_fogOfWarNoise);
    reader.Optional("m_fogOfWarDisp", s.m_fogOfWarDisp);
    reader.Optional("m_fogOfWarScanline", s.m_fogOfWarScanline);
    reader.Optional("m_fogOfWarScanline2", s.m_fogOfWarScanline2);
    reader.Optional("m_fogOfWarScanSpeed", s.m_fogOfWarScanSpeed);
    reader.Optional("m_fogOfWarScanDisp", s.m_fogOfWarScanDisp);
    reader.Optional("m_fogOfWarScanSpacing", s.m_fogOfWarScanSpacing);
    reader.Optional("m_fogOfWarWarp", s.m_fogOfWarWarp);
}

}  // namespace

void ConfigSSAO::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_color", m_color);
    reader.OptionalEnum("m_downsampling", m_downsampling, kDownsample);
    reader.Optional("m_radius", m_radius);
    reader.Optional("m_bias", m_bias);
    reader.Optional("m_blur", m_blur);
    reader.Optional("m_exponent", m_exponent);
}

void PostProcessingSO::Deserialize(platform::JsonReader& reader) {
    ReadBloom(reader, *this);
    reader.Optional("m_colorCorrection", m_colorCorrection);
    reader.Optional("m_lut", m_lut);
    reader.Optional("m_ambientOcclusion", m_ambientOcclusion);
    reader.Object(
        "m_configSSAO", [this](platform::JsonReader& r) { m_configSSAO.Deserialize(r); }, false);
    ReadFogOfWarLook(reader, *this);
}

PostProcessingSettings::PostProcessingSettings() = default;
PostProcessingSettings::~PostProcessingSettings() = default;

// ---- derived switches ----

void PostProcessingSettings::SetBlend(float value) {
    m_blend = std::clamp(value, 0.0f, 1.0f);
}

bool PostProcessingSettings::HasSSAO() const {
    return enabled() && QualityController::SSAOEnabled() && m_ambientOcclusion &&
           !m_shaderSSAO.empty() && m_hasConfigSSAO && m_configSSAO.m_color.a > 0.0f;
}

bool PostProcessingSettings::HasPostOpaqueFX() const {
    return enabled() &&
           (HasSSAO() || (QualityController::SharpeningEnabled() && m_sharpening > 0.0f) ||
            (QualityController::AntiAliasingEnabled() && m_antiAliasing));
}

bool PostProcessingSettings::HasPostTransparentFX() const {
    return QualityController::PostProcessingEnabled() && enabled() &&
           (HasColorCorrection() || (m_bloom && m_intensity > 0.0f));
}

bool PostProcessingSettings::HasFurFX() const {
    return QualityController::FurEnabled() && enabled() && m_fur && m_furShells > 0;
}

platform::Material* PostProcessingSettings::PostProcessMaterial() {
    if (m_material == nullptr)
        m_material = MaterialOf(m_shader);
    return m_material.get();
}

platform::Material* PostProcessingSettings::MaterialSSAO() {
    if (m_materialSSAO == nullptr)
        m_materialSSAO = MaterialOf(m_shaderSSAO);
    return m_materialSSAO.get();
}

void PostProcessingSettings::SetLUTTable(std::string_view lut) {
    m_lut = lut;
    m_blendSet = false;
}

std::shared_ptr<platform::Texture> PostProcessingSettings::TextureOf(const std::string& key) {
    if (key.empty())
        return nullptr;
    std::shared_ptr<platform::Texture>& texture = m_lutTextures[key];
    if (texture == nullptr) {
        texture = std::make_shared<platform::Texture>(kStripWidth, LUT_SIZE);
        texture->SetName(key);
    }
    return texture;
}

// ---- the 3D table ----

std::shared_ptr<platform::RenderTexture> PostProcessingSettings::LookupTexture3D() {
    if (!m_colorCorrection)
        return nullptr;
    const float gamma = QualityController::GammaCorrection();
    if (!m_blendSet || IsBlendingLut() || std::fabs(m_blend - m_lastBlend) > 0.01f ||
        std::fabs(gamma - m_lastGamma) > 0.01f)
        BlendLut();
    return m_lutBlend3D;
}

void PostProcessingSettings::BlendLut() {
    if (!HasColorCorrection())
        return;
    if (m_blendMaterial3D == nullptr)
        m_blendMaterial3D = MaterialOf(m_blendShader3D);
    if (m_lutBlend3D == nullptr) {
        platform::RenderTextureDescriptor descriptor(LUT_SIZE, LUT_SIZE);
        descriptor.dimension = platform::TextureDimension::Tex3D;
        descriptor.volumeDepth = LUT_SIZE;
        descriptor.sRGB = true;
        m_lutBlend3D = std::make_shared<platform::RenderTexture>(descriptor);
        m_lutBlend3D->SetName("Post Processing LUT 3D");
        m_lutBlend3D->SetFilterMode(platform::FilterMode::Bilinear);
        m_lutBlend3D->SetWrapMode(platform::TextureWrapMode::Clamp);
    }
    const std::shared_ptr<platform::Texture> primary = TextureOf(m_lut);
    const float gamma = QualityController::GammaCorrection();
    if (m_blendMaterial3D != nullptr) {
        if (!m_blendSet) {
            m_blendMaterial3D->SetTexture("_Tex2", m_lut2.empty() ? primary : TextureOf(m_lut2));
            m_blendMaterial3D->SetFloat("_Scale", static_cast<float>(LUT_SIZE));
            m_blendMaterial3D->SetFloat(
                "_Offset", primary != nullptr ? static_cast<float>(primary->height()) : 0.0f);
        }
        m_blendMaterial3D->SetFloat("_Blend", m_blend);
        m_blendMaterial3D->SetFloat("_Warp", gamma);
    }
    const std::shared_ptr<platform::Texture> source =
        m_useTmpLut && Shared().tmp != nullptr
            ? std::static_pointer_cast<platform::Texture>(Shared().tmp)
            : primary;
    GraphicsExt::Blit3D(source, m_lutBlend3D.get(), m_blendMaterial3D.get(), 0);
    m_lastBlend = m_blend;
    m_lastGamma = gamma;
    m_blendSet = true;
}

// ---- table changes ----

void PostProcessingSettings::MakeSharedLuts() {
    SharedLuts& shared = Shared();
    for (auto* slot : {&shared.tmp, &shared.tmpCopy}) {
        if (*slot == nullptr) {
            *slot = std::make_shared<platform::RenderTexture>(kStripWidth, LUT_SIZE);
            (*slot)->SetName(slot == &shared.tmp ? "LUT Blend Tmp" : "LUT Blend Tmp Copy");
        }
    }
}

void PostProcessingSettings::SetLUT(std::string_view lut, float duration, bool fadeIn) {
    if (lut.empty())
        return;
    const bool wasBlending = !m_blendTarget.empty();
    if (m_blendRoutine) {
        StopCoroutine(m_blendRoutine);
        m_blendRoutine = {};
    }
    // A settings component that cannot run a blend (switched off, or on an
    // inactive camera) takes the table at once.
    if (duration <= 0.0f || !isActiveAndEnabled()) {
        m_lut = lut;
        m_blendTarget.clear();
        m_blendSet = false;
        m_useTmpLut = false;
        m_lutBlendTime = 0.0f;
        return;
    }
    if (lut == m_lut && !wasBlending)
        return;
    m_blendTarget = lut;
    m_lutBlendTime = std::min(duration, MAX_LUT_BLEND_SECONDS);
    m_useTmpLut = true;
    MakeSharedLuts();
    SharedLuts& shared = Shared();
    if (m_tmpLutIsEmpty) {
        platform::Graphics::Blit(TextureOf(m_lut).get(), *shared.tmp);
        m_tmpLutIsEmpty = false;
    }
    if (m_blendMaterial2D == nullptr)
        m_blendMaterial2D = MaterialOf(m_blendShader2D);
    platform::Graphics::Blit(shared.tmp.get(), *shared.tmpCopy);
    if (m_blendMaterial2D != nullptr)
        m_blendMaterial2D->SetTexture("_Tex2", TextureOf(m_blendTarget));
    m_blendRoutine = StartCoroutine(BlendLUTRoutine(m_lutBlendTime, fadeIn));
}

platform::Routine PostProcessingSettings::BlendLUTRoutine(float duration, bool fadeIn) {
    float progress = 0.0f;
    while (progress < 1.0f) {
        progress += platform::Time::unscaledDeltaTime() / duration;
        SharedLuts& shared = Shared();
        if (m_blendMaterial2D != nullptr && shared.tmp != nullptr) {
            m_blendMaterial2D->SetFloat("_Blend", progress);
            platform::Graphics::Blit(shared.tmpCopy, *shared.tmp, *m_blendMaterial2D, 0);
        }
        if (fadeIn)
            m_blend = m_blend + (0.0f - m_blend) * std::clamp(progress, 0.0f, 1.0f);
        co_await platform::NextFrame();
    }
    co_await platform::NextFrame();
    m_lut = m_blendTarget;
    m_blendTarget.clear();
    m_useTmpLut = false;
    m_blendSet = false;
    m_blendRoutine = {};
}

void PostProcessingSettings::SetLUT2(std::string_view lut, float duration, bool fadeIn) {
    if (lut == m_lut2) {
        // The table fading out is asked for again: it fades back in from
        // where it is, instead of vanishing although it is wanted.
        if (!lut.empty() && duration > 0.0f && fadeIn && m_blendState == BlendState::BlendOut) {
            m_blendState = BlendState::BlendIn;
            m_blendDuration = duration;
        }
        return;
    }
    if (duration <= 0.0f) {
        m_lut2 = lut;
        m_blendSet = false;
        if (fadeIn)
            m_blend = lut.empty() ? 0.0f : 1.0f;
        return;
    }
    if (lut.empty()) {
        if (fadeIn) {
            m_blendState = BlendState::BlendOut;
            m_blendDuration = duration;
        }
        return;
    }
    m_lut2 = lut;
    m_blendSet = false;
    if (fadeIn) {
        m_blend = 0.0f;
        m_blendState = BlendState::BlendIn;
        m_blendDuration = duration;
    }
}

void PostProcessingSettings::SetTerrainData(const PostProcessingSO* settings, bool skipLUT) {
    if (m_source == ConfigurationSource::Custom || settings == nullptr)
        return;
    m_bloom = settings->Bloom();
    m_antiFlicker = settings->AntiFlicker();
    m_colorCorrection = settings->ColorCorrection();
    m_intensity = settings->Intensity();
    m_threshold = settings->Threshold();
    m_radius = settings->Radius();
    m_radius2 = settings->Radius2();
    m_iterations = settings->Iterations();
    SetConfigSSAO(settings->GetConfigSSAO());
    m_fogOfWarTint = settings->FogOfWarTint();
    m_fogOfWarTint2 = settings->FogOfWarTint2();
    m_fogOfWarNoise = settings->FogOfWarNoise();
    m_fogOfWarDisp = settings->FogOfWarDisp();
    m_fogOfWarScanline = settings->FogOfWarScanline();
    m_fogOfWarScanline2 = settings->FogOfWarScanline2();
    m_fogOfWarScanSpeed = settings->FogOfWarScanSpeed();
    m_fogOfWarScanDisp = settings->FogOfWarScanDisp();
    m_fogOfWarScanSpacing = settings->FogOfWarScanSpacing();
    m_fogOfWarWarp = settings->FogOfWarWarp();
    m_ambientOcclusion = false;
    if (!skipLUT) {
        m_lut = settings->Lut();
        m_blendSet = false;
    }
}

// ---- lifecycle ----

void PostProcessingSettings::ApplyDepthTextureRule() {
    platform::Camera* camera = m_camera.Get();
    if (camera == nullptr || !m_ambientOcclusion || !QualityController::SSAOEnabled())
        return;
    auto* data = camera->GetComponent<platform::AdditionalCameraData>();
    if (data == nullptr)
        data = camera->gameObject()->AddComponent<platform::AdditionalCameraData>();
    data->SetRequiresDepthTexture(true);
}

void PostProcessingSettings::Awake() {
    m_camera = GetComponent<platform::Camera>();
}

void PostProcessingSettings::Start() {
    m_camera = GetComponent<platform::Camera>();
    m_cameraSet = true;
    ApplyDepthTextureRule();
    if (platform::Camera* camera = m_camera.Get(); camera != nullptr && !camera->allowHDR()) {
        camera->SetAllowHDR(true);
        platform::Debug::LogWarning(HDR_FORCED_WARNING);
    }
    m_hasCalledStart = true;
}

void PostProcessingSettings::OnEnable() {
    ++m_enableCount;
    if (!m_hasCalledStart)
        return;
    if (const platform::RenderPipelineAsset* asset =
            platform::GraphicsSettings::renderPipelineAsset()) {
        s_shadowDistance = asset->shadowDistance();
        s_depthBias = asset->shadowDepthBias();
        s_normalBias = asset->shadowNormalBias();
    }
    ApplyDepthTextureRule();
    m_blendSet = false;
}

void PostProcessingSettings::OnDisable() {
    if (m_blendRoutine) {
        StopCoroutine(m_blendRoutine);
        m_blendRoutine = {};
    }
    if (!m_blendTarget.empty()) {
        m_lut = m_blendTarget;
        m_blendTarget.clear();
        m_blendSet = false;
    }
    m_tmpLutIsEmpty = true;
    m_useTmpLut = false;
}

void PostProcessingSettings::Update() {
    if (platform::Camera* camera = m_camera.Get()) {
        static const int kInverseView = platform::Shader::PropertyToID("_InverseViewMatrix");
        platform::Shader::SetGlobalMatrix(kInverseView, camera->worldToCameraMatrix().inverse());
    }
    const float step = platform::Time::deltaTime() / m_blendDuration;
    if (m_blendState == BlendState::BlendIn) {
        m_blend += step;
        if (m_blend >= 1.0f) {
            m_blend = 1.0f;
            m_blendState = BlendState::None;
        }
    } else if (m_blendState == BlendState::BlendOut) {
        m_blend -= step;
        if (m_blend <= 0.0f) {
            m_lut2.clear();
            m_blend = 0.0f;
            m_blendSet = false;
            m_blendState = BlendState::None;
        }
    }
}

void PostProcessingSettings::Deserialize(platform::JsonReader& reader) {
    static constexpr std::pair<std::string_view, Mode> kModes[] = {{"Render", Mode::Render},
                                                                   {"DebugDepth", Mode::DebugDepth},
                                                                   {"DebugSSAO", Mode::DebugSSAO},
                                                                   {"DebugHDR", Mode::DebugHDR}};
    reader.OptionalEnum("m_source", m_source, kConfigurationSourceNames);
    reader.OptionalEnum("m_mode", m_mode, kModes);
    reader.Optional("m_depthStart", m_depthStart);
    reader.Optional("m_depthRange", m_depthRange);
    reader.Optional("m_hdrStart", m_hdrStart);
    reader.Optional("m_hdrRange", m_hdrRange);
    ReadBloom(reader, *this);
    reader.Optional("m_depthOfField", m_depthOfField);
    reader.Optional("m_dofStart", m_dofStart);
    reader.Optional("m_dofEnd", m_dofEnd);
    reader.Optional("m_dofRadius", m_dofRadius);
    reader.Optional("m_dofIntensity", m_dofIntensity);
    reader.Optional("m_fogOfWar", m_fogOfWar);
    reader.Optional("m_fogOfWarMask", m_fogOfWarMask);
    ReadFogOfWarLook(reader, *this);
    reader.Optional("m_colorCorrection", m_colorCorrection);
    reader.Optional("m_lut", m_lut);
    reader.Optional("m_lut2", m_lut2);
    float blend = m_blend;
    if (reader.Optional("m_blend", blend))
        SetBlend(blend);
    reader.Optional("m_shader", m_shader);
    reader.Optional("m_blendShader3D", m_blendShader3D);
    reader.Optional("m_blendShader2D", m_blendShader2D);
    reader.Optional("m_shaderSSAO", m_shaderSSAO);
    reader.Optional("m_ambientOcclusion", m_ambientOcclusion);
    if (reader.Has("m_configSSAO")) {
        m_hasConfigSSAO = reader.Object(
            "m_configSSAO", [this](platform::JsonReader& r) { m_configSSAO.Deserialize(r); },
            false);
    }
    reader.Optional("m_fur", m_fur);
    reader.Optional("m_furLayers", m_furLayers);
    reader.Optional("m_furShells", m_furShells);
    reader.Optional("m_furAlphaNoDepth", m_furAlphaNoDepth);
    reader.Optional("m_antiAliasing", m_antiAliasing);
    reader.Optional("m_sharpening", m_sharpening);
    reader.Optional("m_shadowDistance", m_shadowDistance);
    reader.Optional("m_depthBias", m_depthBias);
    reader.Optional("m_normalBias", m_normalBias);
    if (reader.Optional("m_blendDuration", m_blendDuration) && !(m_blendDuration > 0.0f)) {
        reader.Error("m_blendDuration", "must be above 0");
        m_blendDuration = 1.0f;
    }
}

}  // namespace game
