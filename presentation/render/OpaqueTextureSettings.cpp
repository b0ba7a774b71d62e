/*
 * Decides, frame by frame, whether the camera is asked for its opaque copy. The quality's
 * permission enters through SetFeatureEnabled and goes on to the registered objects, while Update
 * compares what the mode and the visible objects want with the last request and writes a change to
 * the camera data. Only one component is active at a time, held in s_instance.
 */
#include "presentation/render/OpaqueTextureSettings.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/QualityController.h"
#include "presentation/render/RequiresOpaqueTexture.h"

namespace game {

REGISTER_COMPONENT(OpaqueTextureSettings);
REGISTER_RUN_STATE_RESET(OpaqueTextureSettings::Reset);

void OpaqueTextureSettings::SetMode(OpaqueTextureMode mode) {
    m_mode = mode;
    SetFeatureEnabled(QualityController::OpaqueTextureEnabled(), true);
}

void OpaqueTextureSettings::SetFeatureEnabled(bool state, bool force) {
    // The first push goes through even when it matches the initial false, because m_isInit is not
    // set yet.
    if (!force && m_isInit && m_featureEnabled == state)
        return;
    m_isInit = true;
    m_featureEnabled = state;
    // An object switched off here may deregister or be destroyed: work
    // from a copy.
    const std::vector<platform::Ref<RequiresOpaqueTexture>> objects = m_objs;
    for (const platform::Ref<RequiresOpaqueTexture>& ref : objects) {
        if (RequiresOpaqueTexture* obj = ref.Get())
            obj->SetFeatureEnabled(state);
    }
}

void OpaqueTextureSettings::Register(RequiresOpaqueTexture* obj) {
    if (obj == nullptr)
        return;
    if (std::find(m_objs.begin(), m_objs.end(), platform::Ref<RequiresOpaqueTexture>(obj)) ==
        m_objs.end())
        m_objs.emplace_back(obj);
    // Asks at once instead of waiting for Update, and so also during the ignored frames.
    if (m_featureEnabled && AnyVisible())
        SetOpaqueTextureActive(true);
}

void OpaqueTextureSettings::Deregister(RequiresOpaqueTexture* obj) {
    if (obj == nullptr)
        return;
    // Clears out references whose object is gone along with the one asked for.
    std::erase_if(m_objs, [obj](const platform::Ref<RequiresOpaqueTexture>& ref) {
        return !ref || ref.Get() == obj;
    });
}

bool OpaqueTextureSettings::AnyVisible() const {
    return std::any_of(m_objs.begin(), m_objs.end(),
                       [](const platform::Ref<RequiresOpaqueTexture>& ref) {
                           return ref && ref.Get()->IsVisible();
                       });
}

void OpaqueTextureSettings::Start() {
    FindCameraData();
    SetFeatureEnabled(QualityController::OpaqueTextureEnabled());
}

void OpaqueTextureSettings::OnEnable() {
    if (s_instance)
        return;
    s_instance = this;
    // In EnabledOnlyIfRequired mode an empty list keeps the permission off here; Start pushes the
    // quality's answer without this condition.
    SetFeatureEnabled(QualityController::OpaqueTextureEnabled() &&
                      (m_mode != OpaqueTextureMode::EnabledOnlyIfRequired || !m_objs.empty()));
}

void OpaqueTextureSettings::OnDisable() {
    if (s_instance.Get() != this)
        return;
    // Cleared before the push, so Instance() already gives null while the objects are being
    // switched off.
    s_instance = nullptr;
    SetFeatureEnabled(false);
}

void OpaqueTextureSettings::OnDestroy() {
    if (s_instance.Get() != this)
        return;
    m_objs.clear();
    s_instance = nullptr;
}

void OpaqueTextureSettings::Update() {
    // A second switch stays passive while another is the active one.
    if (s_instance.Get() != this)
        return;
    // With the default of 5, the first five updates return here and the sixth makes the first
    // check.
    if (m_ignoreFrames > 0) {
        --m_ignoreFrames;
        return;
    }
    bool wanted = false;
    if (!m_featureEnabled)
        wanted = false;
    else if (m_mode == OpaqueTextureMode::AlwaysEnabled)
        wanted = true;
    else
        wanted = AnyVisible();
    // m_opaqueEnabled starts as true, so with nothing visible the first check already finds a
    // difference and withdraws the request.
    if (wanted != m_opaqueEnabled)
        SetOpaqueTextureActive(wanted);
}

void OpaqueTextureSettings::FindCameraData() {
    m_cameraData = GetComponent<platform::AdditionalCameraData>();
}

// Only EnabledOnlyIfRequired follows the state passed in. The other two modes go by the quality:
// if it allows the copy both ask for it, and if not, AlwaysEnabled still asks while
// EnabledOnQuality does not. m_opaqueEnabled is then false in both, which matches what Update
// wants while the permission is off.
void OpaqueTextureSettings::SetOpaqueTextureActive(bool state) {
    if (!m_cameraData)
        FindCameraData();
    platform::AdditionalCameraData* data = m_cameraData.Get();
    if (data == nullptr)
        return;
    bool require = false;
    if (m_mode == OpaqueTextureMode::EnabledOnlyIfRequired) {
        require = state;
        m_opaqueEnabled = state;
    } else if (QualityController::OpaqueTextureEnabled()) {
        require = true;
        m_opaqueEnabled = true;
    } else {
        require = m_mode == OpaqueTextureMode::AlwaysEnabled;
        m_opaqueEnabled = false;
    }
    data->SetRequiresColorOption(require ? platform::CameraOverrideOption::On
                                         : platform::CameraOverrideOption::Off);
}

void OpaqueTextureSettings::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_mode", m_mode, kOpaqueTextureModeNames);
    reader.Optional("m_ignoreFrames", m_ignoreFrames);
}

}  // namespace game
