#include "ui/floating/FloatingUI.h"

#include <algorithm>

#include "camera_hud/CameraManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/PostProcessingSettings.h"
#include "ui/floating/FloatingUIManager.h"

namespace game {

REGISTER_COMPONENT(FloatingUI);

namespace {

// A placement outside a pass: the setters do not need a frame step.
constexpr float kImmediateDeltaTime = 999.0f;

}  // namespace

FloatingUIManager* FloatingUI::Manager() const {
    return m_floatingUIManager.Get();
}

void FloatingUI::Awake() {
    m_rectTransform = GetComponent<platform::RectTransform>();
}

void FloatingUI::PlaceIfRegistered() {
    if (FloatingUIManager* manager = m_floatingUIManager.Get())
        manager->UpdateFloatingObject(this, kImmediateDeltaTime, false);
}

void FloatingUI::SetOffset(const platform::Vector3& offset) {
    m_offset = offset;
    PlaceIfRegistered();
}

void FloatingUI::SetFollowTransform(platform::Transform* newTransform) {
    m_transformToFollow = newTransform;
    PlaceIfRegistered();
}

void FloatingUI::SetFollowTransform(platform::Transform* newTransform,
                                    const platform::Vector3& offset) {
    m_dynamicOffset = offset;
    SetFollowTransform(newTransform);
}

void FloatingUI::SetWorldSpaceOffset(const platform::Vector3& offset) {
    m_worldSpaceOffset = offset;
    PlaceIfRegistered();
}

void FloatingUI::FollowTransform(platform::Transform* transform) {
    m_transformToFollow = transform;
    PlaceIfRegistered();
}

platform::Vector2 FloatingUI::FogOfWarPush(platform::Vector2 viewportPoint, float warp) {
    // 1.414 rather than the square root of two: the screen effect's constant.
    const platform::Vector2 h = (viewportPoint * 2.0f - platform::Vector2(1.0f, 1.0f)) / 1.414f;
    const float r = h.x * h.x + h.y * h.y;
    const float k = std::clamp(1.0f - r * r, -0.25f, 1.0f);
    return viewportPoint + h * (k * warp);
}

void FloatingUI::UpdatePositionInScreen(const platform::Camera& cam,
                                        const platform::Vector3& camPos,
                                        const platform::Vector3& camFwd, float proj, float min,
                                        float max, float refValue) {
    platform::Transform* followed = m_transformToFollow.Get();
    if (followed == nullptr)
        return;
    const platform::Vector3 p = followed->position();
    const platform::Quaternion inverse = platform::Quaternion::Inverse(followed->rotation());
    const platform::Vector3 anchor =
        p + inverse * (m_offset + m_dynamicOffset) + m_worldSpaceOffset;
    const platform::Vector3 viewport = cam.WorldToViewportPoint(anchor);
    platform::Vector2 v(viewport.x, viewport.y);

    const PostProcessingSettings* settings = CameraManager::PostProcessing();
    if (settings != nullptr && settings->HasPostTransparentFX() && settings->m_fogOfWar)
        v = FogOfWarPush(v, settings->FogOfWarVector2().w);

    if (platform::RectTransform* rect = m_rectTransform.Get()) {
        rect->SetAnchoredPosition(platform::Vector2(0.0f, 0.0f));
        rect->SetAnchorMin(v);
        rect->SetAnchorMax(v);
    }

    if (!m_scaleWithCameraDistance)
        return;
    float s = 0.0f;
    if (cam.orthographic()) {
        s = (2.0f * m_maxOrthoZoom) / 6.0f - (2.0f * cam.orthographicSize()) / 6.0f;
    } else {
        const float depth = platform::Vector3::Dot(p - camPos, camFwd);
        // At the camera's own depth the element would be infinitely large.
        s = depth != 0.0f ? proj * refValue / depth : max;
    }
    if (s < min)
        s = min;
    else if (s > max)
        s = max;
    transform()->SetLocalScale(platform::Vector3(s, s, s));
}

void FloatingUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_offset", m_offset);
    reader.Optional("m_scaleWithCameraDistance", m_scaleWithCameraDistance);
    reader.Optional("m_maxOrthoZoom", m_maxOrthoZoom);
}

}  // namespace game
