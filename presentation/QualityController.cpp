/*
 * Applies a quality level to the renderer and keeps the player's choice in the preferences.
 * Start-up loading, a lowered maximum, a new height and a measured level all end in
 * SetQualityLevel, which picks a record, works out the render scale, activates the pipeline asset
 * and then tells listeners. The results live in static state, but the records belong to the
 * registered controller, so a level can be applied only while one exists. The level asked for and
 * the record in force are kept apart, because the maximum may lower the second without changing
 * the first.
 */
#include "presentation/QualityController.h"

#include <cmath>
#include <cstdint>

#include "core/input/InputDevice.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Screen.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/FPSController.h"
#include "presentation/render/OpaqueTextureSettings.h"
#include "presentation/world/MainLight.h"

namespace game {

REGISTER_COMPONENT(QualityController);

REGISTER_RUN_STATE_RESET(QualityController::Reset);

void CustomQuality::Deserialize(platform::JsonReader& reader) {
    // The key strings have to match the authored content, so renaming a member must not change its
    // key.
    reader.Required("m_lwrpAsset", m_lwrpAsset);
    reader.Optional("m_lwrpAssetTablet", m_lwrpAssetTablet);
    reader.Optional("m_maxScreenHeight", m_maxScreenHeight);
    reader.Optional("m_maxTabletHeight", m_maxTabletHeight);
    reader.Optional("m_maxShaderLOD", m_maxShaderLOD);
    reader.Optional("m_postProcessing", m_postProcessing);
    reader.Optional("m_canopyAndClouds", m_canopyAndClouds);
    reader.Optional("m_grass", m_grass);
    reader.Optional("m_planarReflections", m_planarReflections);
    reader.Optional("m_opaqueTexture", m_opaqueTexture);
    reader.Optional("m_fur", m_fur);
    reader.Optional("m_SSAO", m_SSAO);
    reader.Optional("m_sharpening", m_sharpening);
    reader.Optional("m_antiAliasing", m_antiAliasing);
    reader.Optional("m_sharpeningTablet", m_sharpeningTablet);
    reader.Optional("m_antiAliasingTablet", m_antiAliasingTablet);
}

// The pointer leads into the controller's own record, so callers can edit it and it lives as long
// as the controller. An edit shows only when the level is next applied.
CustomQuality* QualityController::Settings(QualityEnum level) {
    switch (level) {
        case QualityEnum::VeryLow:
            return &m_veryLowQuality;
        case QualityEnum::Low:
            return &m_lowQuality;
        case QualityEnum::Medium:
            return &m_mediumQuality;
        case QualityEnum::High:
            return &m_highQuality;
        case QualityEnum::VeryHigh:
            return &m_veryHighQuality;
        case QualityEnum::Ultra:
            return &m_ultraQuality;
    }
    return nullptr;
}

void QualityController::SetQualityLevel(QualityEnum quality, int screenHeight, bool save) {
    QualityController* controller = Instance();
    if (controller == nullptr) {
        platform::Debug::LogError("No quality controller found in the scene");
        return;
    }
    // Only the upper end is capped: 25 becomes Ultra (20), while 4 passes through and is turned
    // away when no record is found for it.
    const QualityEnum level =
        static_cast<int>(quality) < static_cast<int>(MAX_LEVEL) ? quality : MAX_LEVEL;
    // With a maximum of Medium (5), a request for Ultra (20) keeps level at 20 but takes Medium's
    // record.
    const QualityEnum applied =
        static_cast<int>(level) < static_cast<int>(s_maximumQuality) ? level : s_maximumQuality;
    const CustomQuality* record = controller->Settings(applied);
    if (record == nullptr) {
        // A value such as 4 has no name, so its number is logged instead.
        const std::string_view name = QualityName(applied);
        platform::Debug::LogError(platform::Format(
            "Quality settings not defined for {0}",
            name.empty() ? std::to_string(static_cast<int>(applied)) : std::string(name)));
        // No static state has been written yet, so the former level stays fully in force.
        return;
    }
    // Has to be taken before the height is resolved and the statics are overwritten. It compares
    // the height as passed with the resolved one kept from the last call, so 0 counts as a change
    // once a height is kept.
    const bool changed = screenHeight != s_screenHeight || level != s_qualityLevel;

    // Measured before the asset and height are chosen, as both depend on it; the sharpening and
    // anti-aliasing switches read it later.
    s_isTablet = IsLargeScreenDevice();
    const std::string& asset = record->GetAsset(s_isTablet);
    if (screenHeight <= 0)
        screenHeight = s_isTablet ? record->m_maxTabletHeight : record->m_maxScreenHeight;
    const int screenRows = platform::Screen::height();
    if (screenHeight >= 1) {
        // On a screen of 1440 rows, 720 gives 0.5, 200 gives about 0.14 and is raised to 0.25, and
        // 2000 is held to 1.
        float scale = static_cast<float>(screenHeight) / static_cast<float>(screenRows);
        if (scale < MIN_RENDER_SCALE)
            scale = MIN_RENDER_SCALE;
        if (scale > 1.0f)
            scale = 1.0f;
        s_renderScale = scale;
    } else {
        // Neither the caller nor the record names a height: the image is rendered in full and the
        // screen's own rows are kept as the height.
        s_renderScale = 1.0f;
        screenHeight = screenRows;
    }
    // The height asked for, even where the scale's limits kept the image
    // from reaching it.
    s_screenHeight = screenHeight;

    platform::Debug::Log("Asset: " + asset);
    // Without an asset key the shadows, the pipeline and the active key stay as they were; the
    // steps after this block still run.
    if (!asset.empty()) {
        s_activeAsset = asset;
        // The level asked for decides, not the one the maximum let through.
        if (MainLight* light = MainLight::Instance())
            light->ApplyQualityShadows(level);
        // A key that names no pipeline asset leaves the one in force; the
        // shipped levels are checked to name theirs.
        if (platform::AssetDatabase::Exists(asset)) {
            if (const auto* pipeline =
                    platform::AssetDatabase::Load<platform::RenderPipelineAsset>(asset)) {
                // The scale is set first, so the pipeline already carries it when it becomes the
                // active one.
                pipeline->SetRenderScale(s_renderScale);
                platform::GraphicsSettings::SetRenderPipelineAsset(pipeline);
            }
        }
    }

    // The feature switches read this copy, so it must be in place before the opaque texture is
    // asked about and before listeners run.
    s_currentQuality = *record;
    s_qualityLevel = level;
    // Follows the writes to the level and height, because SaveSettings stores those statics and
    // not the arguments.
    if ((save || changed) && controller->m_loadAndSaveQualitySettings)
        SaveSettings();
    OpaqueTextureSettings* opaque = OpaqueTextureSettings::Instance();
    platform::Debug::Log("OpaqueTexture: " +
                         (opaque != nullptr ? opaque->gameObject()->name() : std::string()));
    if (opaque != nullptr)
        opaque->SetFeatureEnabled(OpaqueTextureEnabled());
    platform::Shader::SetGlobalMaximumLOD(record->m_maxShaderLOD);
    // Comes last, so a listener that queries the controller finds the new state. It receives the
    // level asked for, not the one the maximum let through.
    s_onQualityChanged.Invoke(s_qualityLevel);
}

void QualityController::SetMaximumQuality(QualityEnum value) {
    // Written first, because SetQualityLevel reads it. Lowering it from Ultra to Medium makes
    // Medium the level itself; setting Ultra again then finds 20 above 5 and applies nothing.
    s_maximumQuality = value;
    if (static_cast<int>(value) < static_cast<int>(s_qualityLevel))
        SetQualityLevel(value, 0, false);
}

int QualityController::ScreenHeight() {
    return s_screenHeight < 1 ? platform::Screen::height() : s_screenHeight;
}

void QualityController::SetGammaCorrection(float value) {
    // Compared with the value in force, so moving from 1.0 to 1.005 neither changes nor stores
    // anything.
    if (std::fabs(value - s_gammaCorrection) < 0.01f)
        return;
    s_gammaCorrection = value < MIN_GAMMA_CORRECTION ? MIN_GAMMA_CORRECTION : value;
    platform::PlayerPrefs::SetFloat(GAMMA_CORR, s_gammaCorrection);
    platform::PlayerPrefs::Save();
}

void QualityController::SaveSettings() {
    platform::PlayerPrefs::SetInt(URP_QUALITY, static_cast<int>(s_qualityLevel));
    // This is the resolved height, so even one that came from the record is passed back as an
    // explicit height on the next load.
    platform::PlayerPrefs::SetInt(URP_RES, s_screenHeight);
    platform::PlayerPrefs::Save();
}

QualityEnum QualityController::GetDefaultQualityLevel() {
    // A missing result must not be read as 0 frames per second, which would end in VeryLow.
    if (!platform::PlayerPrefs::HasKey(BENCHMARK_FPS))
        return QualityEnum::High;
    const float fps = platform::PlayerPrefs::GetFloat(BENCHMARK_FPS);
    // Tested from the highest threshold down: 60 gives Ultra, 30 High, 20 Medium and 10 VeryLow.
    // Low and VeryHigh are never a default.
    if (fps >= BENCHMARK_THRESH)
        return QualityEnum::Ultra;
    if (fps >= BENCHMARK_THRESH_MEDIUM)
        return QualityEnum::High;
    if (fps >= BENCHMARK_THRESH_LOW)
        return QualityEnum::Medium;
    return QualityEnum::VeryLow;
}

namespace {

// A stored file from before the keys were renamed keeps the player's level
// and height: moved to the current keys once, the old keys removed.
void MoveOldQualityKeys() {
    using platform::PlayerPrefs;
    if (!PlayerPrefs::HasKey(QualityController::OLD_QUALITY_KEY) &&
        !PlayerPrefs::HasKey(QualityController::OLD_RES_KEY))
        return;
    // A level under the current key wins over the old one. The old height moves only together with
    // the old level, and only where no current height is stored.
    if (!PlayerPrefs::HasKey(QualityController::URP_QUALITY) &&
        PlayerPrefs::HasKey(QualityController::OLD_QUALITY_KEY)) {
        PlayerPrefs::SetInt(QualityController::URP_QUALITY,
                            PlayerPrefs::GetInt(QualityController::OLD_QUALITY_KEY));
        if (!PlayerPrefs::HasKey(QualityController::URP_RES) &&
            PlayerPrefs::HasKey(QualityController::OLD_RES_KEY))
            PlayerPrefs::SetInt(QualityController::URP_RES,
                                PlayerPrefs::GetInt(QualityController::OLD_RES_KEY));
    }
    // Removed whether or not anything was moved, so the next start finds no old key and returns
    // early.
    PlayerPrefs::DeleteKey(QualityController::OLD_QUALITY_KEY);
    PlayerPrefs::DeleteKey(QualityController::OLD_RES_KEY);
    PlayerPrefs::Save();
}

}  // namespace

void QualityController::LoadSettings() {
    // Must precede the reads below, or a player with only the old keys would get the default
    // level.
    MoveOldQualityKeys();
    int level =
        platform::PlayerPrefs::GetInt(URP_QUALITY, static_cast<int>(GetDefaultQualityLevel()));
    // A stored number below the maximum that is not a level is left for SetQualityLevel to reject.
    if (level > static_cast<int>(MAX_LEVEL))
        level = static_cast<int>(MAX_LEVEL);
    // A missing height becomes 0, which selects the record's own. Although no save is requested, a
    // level that differs from the current state is still stored.
    SetQualityLevel(static_cast<QualityEnum>(level), platform::PlayerPrefs::GetInt(URP_RES, 0),
                    false);
    // As stored: the setter's lower limit does not apply here.
    s_gammaCorrection = platform::PlayerPrefs::GetFloat(GAMMA_CORR, 1.0f);
    platform::Debug::Log(platform::Format("Saved Gamma Correction: {0}", s_gammaCorrection));
}

void QualityController::LoadCustomSettings(QualityEnum quality) {
    // Read before the level is applied, because applying it may store a new height.
    const int height = platform::PlayerPrefs::GetInt(URP_RES, 0);
    switch (quality) {
        case QualityEnum::VeryLow:
        case QualityEnum::Low:
        case QualityEnum::Medium:
            FPSController::SetIsHighFrameRate(false);
            BatterySavingMode::SetState(BatterySavingMode::StateEnum::On);
            break;
        case QualityEnum::High:
        case QualityEnum::VeryHigh:
        case QualityEnum::Ultra:
            FPSController::SetIsHighFrameRate(true);
            BatterySavingMode::SetState(BatterySavingMode::StateEnum::Off);
            break;
    }
    // Saving is requested outright, so a measured level is stored even when it equals the current
    // one.
    SetQualityLevel(quality, height, true);
}

bool QualityController::IsLargeScreenDevice() {
    // A density reported as 0 falls under the lower limit and becomes 150, so the division below
    // never meets a zero.
    float dpi = platform::Screen::dpi();
    if (dpi > 1000.0f || dpi < 25.0f)
        dpi = 150.0f;
    // In whole pixels, as the device reports them; 64 bits, so no screen
    // size can overflow the sum.
    const int64_t width = platform::Screen::width();
    const int64_t height = platform::Screen::height();
    // The order of width and height does not matter, so turning the device keeps the answer. 2048
    // by 1536 pixels at 264 dpi is 2560 / 264, about 9.7 inches and large; 2400 by 1080 at 400 dpi
    // is about 6.6 and not.
    const double diagonal = std::sqrt(static_cast<double>(height * height + width * width)) / dpi;
    return diagonal >= LARGE_SCREEN;
}

void QualityController::Reset() {
    s_instance.Reset();
    s_qualityLevel = QualityEnum::Ultra;
    s_screenHeight = 0;
    s_isTablet = false;
    s_currentQuality.reset();
    s_maximumQuality = QualityEnum::Ultra;
    s_renderScale = 1.0f;
    s_gammaCorrection = 1.0f;
    s_activeAsset.clear();
    // Drops the subscribers too, which OnDestroy does not do, so listeners have to subscribe again
    // after a reset.
    s_onQualityChanged.Clear();
}

void QualityController::Awake() {
    // The first controller to wake stays registered; a later one neither replaces it nor loads
    // settings.
    if (s_instance)
        return;
    // Registered before loading, since SetQualityLevel looks the controller up and would otherwise
    // only log an error.
    s_instance = this;
    if (m_loadAndSaveQualitySettings)
        LoadSettings();
}

void QualityController::OnDestroy() {
    // A duplicate that never registered must not clear the state of the controller in charge.
    if (s_instance.Get() != this)
        return;
    s_instance.Reset();
    // With no record every feature switch reads true again. The render scale, active asset, gamma
    // correction and subscribers are left as they are.
    s_currentQuality.reset();
    s_qualityLevel = QualityEnum::Ultra;
    s_screenHeight = 0;
    s_maximumQuality = QualityEnum::Ultra;
}

void QualityController::Deserialize(platform::JsonReader& reader) {
    // Reads one nested object into one record, so all six levels share the same field rules.
    const auto record = [&reader](std::string_view key, CustomQuality& out) {
        reader.Object(
            key, [&out](platform::JsonReader& child) { out.Deserialize(child); }, true);
    };
    record("m_ultraQuality", m_ultraQuality);
    record("m_veryHighQuality", m_veryHighQuality);
    record("m_highQuality", m_highQuality);
    record("m_mediumQuality", m_mediumQuality);
    record("m_lowQuality", m_lowQuality);
    record("m_veryLowQuality", m_veryLowQuality);
    reader.Optional("m_loadAndSaveQualitySettings", m_loadAndSaveQualitySettings);
}

namespace {

// The input scales its dead zone and on-screen joysticks on a large screen.
[[maybe_unused]] const bool kInputAsksForLargeScreens =
    InputDevice::IsLargeScreenDeviceHook.Set(&QualityController::IsLargeScreenDevice);

}  // namespace

}  // namespace game
