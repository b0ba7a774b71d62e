// Whether the game camera makes its copy of the opaque image
// ("_CameraOpaqueTexture"), which water, glass and heat haze sample. The copy
// costs a full-screen pass, so OpaqueTextureSettings, on the game camera,
// asks for it only while it is needed: objects that sample it carry
// RequiresOpaqueTexture and register while they are on screen. When the
// quality level does not allow the copy, those objects are switched off.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class AdditionalCameraData;
class JsonReader;
}  // namespace platform

namespace game {

class RequiresOpaqueTexture;

enum class OpaqueTextureMode { AlwaysEnabled = 0, EnabledOnQuality = 1, EnabledOnlyIfRequired = 2 };

inline constexpr std::array<std::pair<std::string_view, OpaqueTextureMode>, 3>
    kOpaqueTextureModeNames{{{"AlwaysEnabled", OpaqueTextureMode::AlwaysEnabled},
                             {"EnabledOnQuality", OpaqueTextureMode::EnabledOnQuality},
                             {"EnabledOnlyIfRequired", OpaqueTextureMode::EnabledOnlyIfRequired}}};

class OpaqueTextureSettings : public platform::Component {
public:
    // The active switch, or null.
    static OpaqueTextureSettings* Instance() { return s_instance.Get(); }
    // Forgets the active switch: a new run starts without one.
    static void Reset() { s_instance = nullptr; }

    OpaqueTextureMode Mode() const { return m_mode; }
    // Stores the mode and pushes the quality's permission again, forced.
    void SetMode(OpaqueTextureMode mode);
    // Whether the quality allows the copy, as last pushed.
    bool FeatureEnabled() const { return m_featureEnabled; }
    // Whether the camera currently asks for the copy.
    bool OpaqueEnabled() const { return m_opaqueEnabled; }
    const std::vector<platform::Ref<RequiresOpaqueTexture>>& Objects() const { return m_objs; }

    // Called by the quality controller as a level is applied: stores the
    // permission and passes it to every registered object. Unless forced, a
    // repeat of the state already pushed does nothing.
    void SetFeatureEnabled(bool state, bool force = false);
    // Adds the object once (null is ignored); a visible object asks the
    // camera for the copy at once while the feature is enabled.
    void Register(RequiresOpaqueTexture* obj);
    void Deregister(RequiresOpaqueTexture* obj);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // Fields "m_mode" ("AlwaysEnabled", "EnabledOnQuality",
    // "EnabledOnlyIfRequired"), "m_ignoreFrames", both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool AnyVisible() const;
    // Writes the request onto the camera's pipeline data.
    void SetOpaqueTextureActive(bool state);
    void FindCameraData();

    static inline platform::Ref<OpaqueTextureSettings> s_instance;
    OpaqueTextureMode m_mode = OpaqueTextureMode::EnabledOnlyIfRequired;
    std::vector<platform::Ref<RequiresOpaqueTexture>> m_objs;
    platform::Ref<platform::AdditionalCameraData> m_cameraData;
    int m_ignoreFrames = 5;
    bool m_isInit = false;
    bool m_featureEnabled = false;
    bool m_opaqueEnabled = true;
};

}  // namespace game
