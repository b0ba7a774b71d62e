// The crosshair floating over the aimed target: large and faint when the
// critical charge starts, small and opaque as it completes, and the critical
// sprite once it is complete.
#pragma once

#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class Image;
}  // namespace platform

namespace game {

class AimController;
class FloatingUI;

class CrossHairUI : public platform::Component {
public:
    CrossHairUI();
    ~CrossHairUI() override;

    // Binds both ways (the controller's crosshair is this one).
    void Initialize(AimController* aimController);
    bool Initialized() const { return m_initialized; }
    // The refresh; only once initialised.
    void ForceRefresh();
    // Shown while the controller aims at a target past the charge's init
    // delay: follows the target's critical zone (else the target, offset by
    // its damage-centre offset) and scales and fades with the charge.
    void SetCrossHairPosition();

    void SetSprites(const std::string& target, const std::string& critical) {
        m_target = target;
        m_critical = critical;
    }
    void SetColors(const platform::Color& target, const platform::Color& critical) {
        m_colorTarget = target;
        m_colorCritical = critical;
    }
    platform::Image* ImageCrossHair() const;

    // Fetches the image and the floating element of its object and the main
    // camera.
    void Awake() override;
    void Update() override;
    // Optional: "m_target", "m_colorTarget", "m_critical", "m_colorCritical".
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::string m_target;
    platform::Color m_colorTarget = platform::Color::white();
    std::string m_critical;
    platform::Color m_colorCritical = platform::Color::white();
    platform::Ref<platform::Image> m_imageCrossHair;
    platform::Ref<platform::Camera> m_camera;
    platform::Ref<AimController> m_aimController;
    platform::Ref<FloatingUI> m_floatingUI;
    bool m_initialized = false;
};

}  // namespace game
