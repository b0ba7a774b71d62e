/*
 * Places and styles the crosshair from the aim controller's state, once per Update and on
 * ForceRefresh. Both go through SetCrossHairPosition, which does nothing until Initialize has run
 * and a main camera exists. It decides first whether the crosshair shows, then hands the floating
 * element a transform to follow, and last derives sprite, alpha and scale from the critical
 * progress, which counts down to zero.
 */
#include "player/CrossHairUI.h"

#include <limits>

#include "combat/DamageTarget.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "player/AimController.h"
#include "ui/floating/FloatingUI.h"

namespace game {

REGISTER_COMPONENT(CrossHairUI);

CrossHairUI::CrossHairUI() = default;
CrossHairUI::~CrossHairUI() = default;

void CrossHairUI::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    reader.Optional("m_target", m_target);
    reader.Optional("m_colorTarget", m_colorTarget);
    reader.Optional("m_critical", m_critical);
    reader.Optional("m_colorCritical", m_colorCritical);
}

void CrossHairUI::Awake() {
    m_imageCrossHair = GetComponent<platform::Image>();
    m_floatingUI = GetComponent<FloatingUI>();
    m_camera = platform::Camera::main();
}

platform::Image* CrossHairUI::ImageCrossHair() const {
    return m_imageCrossHair.Get();
}

void CrossHairUI::Initialize(AimController* aimController) {
    m_aimController = aimController;
    if (aimController != nullptr)
        aimController->SetCrossHairUi(this);
    // Set even for a null controller; the refresh then runs and keeps the image disabled.
    m_initialized = true;
}

void CrossHairUI::Update() {
    if (m_initialized)
        SetCrossHairPosition();
}

void CrossHairUI::ForceRefresh() {
    if (m_initialized)
        SetCrossHairPosition();
}

void CrossHairUI::SetCrossHairPosition() {
    if (!m_camera) {
        // The main camera may come after the crosshair (the scene's cameras
        // load with it).
        m_camera = platform::Camera::main();
        if (!m_camera)
            return;
    }
    AimController* controller = m_aimController.Get();
    platform::Image* image = m_imageCrossHair.Get();
    DamageTarget* target = controller != nullptr ? controller->CurrentDamageTarget() : nullptr;
    const bool shown = controller != nullptr && controller->Initialized() &&
                       controller->IsAiming() && target != nullptr &&
                       controller->HasCriticalInitTimeEnded();
    if (image != nullptr)
        image->SetEnabled(shown);
    // Hiding leaves the followed transform, sprite and scale as they were; they are set again on
    // the next shown refresh.
    if (!shown)
        return;

    if (FloatingUI* floating = m_floatingUI.Get()) {
        platform::Transform* criticalZone = nullptr;
        if (target->GetCriticalZone(criticalZone) && criticalZone != nullptr)
            floating->SetFollowTransform(criticalZone, platform::Vector3::zero());
        else
            floating->SetFollowTransform(target->transform(), target->GetDamageCenterOffset());
    }

    const float p = controller->GetCriticalShotProgress();
    if (image != nullptr) {
        // No positive float is smaller than denorm_min, so this holds only once the progress has
        // reached zero.
        if (p < std::numeric_limits<float>::denorm_min()) {
            image->SetSprite(m_critical);
            image->SetColor(m_colorCritical);
        } else if (image->sprite() != m_target) {
            image->SetSprite(m_target);
            image->SetColor(m_colorTarget);
        }
        // Read back after the sprite branches because their SetColor also replaces the alpha. At p
        // = 0.25 the alpha becomes 0.75 and the scale 1.25.
        platform::Color color = image->color();
        color.a = 1.0f - p;
        image->SetColor(color);
    }
    transform()->SetLocalScale(platform::Vector3::one() * (1.0f + p));
}

}  // namespace game
