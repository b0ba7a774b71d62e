// The RTS camera's twin for a perspective lens: the same panning, inertia,
// border clamp and slide and glides, but zoom moves the camera along its view
// direction between two distances from the ground with a soft spring at both
// ends, the bound rectangle grows as the camera zooms in, and ground points
// come from physics rays.
#pragma once

#include "camera_hud/AbstractCameraBounds.h"
#include "camera_hud/RtsCamera.h"
#include "platform/core/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace game {

class RTSPerspectiveCamera : public RtsCameraBase {
public:
    RTSPerspectiveCamera();

    static constexpr float RAYCAST_MAX_DISTANCE = 10000.0f;
    // How fast (per second, per unit of progress) the camera is pulled back
    // inside its distances.
    static constexpr float ZOOM_OUTOFLIMITS_RECOVER_SPEED = 100.0f;

    // Raised for every pinch frame with moving touches, every scroll and at
    // the end of a glide; all subscribers are dropped when any
    // RTSPerspectiveCamera is destroyed.
    static platform::Event<RTSPerspectiveCamera*>& OnZoom();

    // Switching movement clears the inertia.
    using RtsCameraBase::SetCanMove;
    using RtsCameraBase::SetCanZoom;

    // Glides (or with time 0 moves at once) so that the forward ray meets
    // the ground at newPosition from the distance at zoomProgress (0 the
    // nearest, 1 the farthest, clamped).
    void GoTo(platform::Vector3 newPosition, float zoomProgress, float time = 0.0f);

    // 0 at the nearest allowed distance from the ground hit along forward, 1
    // at the farthest; beyond them while the spring holds the camera out.
    float GetNormalizedZoomProgress() const;
    // The ground hit along forward from the camera's own position.
    platform::Vector3 GetFloorPosition() const;

    // Physics rays against m_layerMask within RAYCAST_MAX_DISTANCE: from the
    // world point along forward, or through the (scaled) screen point. A miss
    // gives the zero vector and false.
    bool GetHit(platform::Vector3 worldPoint, platform::Vector3& hit) const override;
    bool GetHit(platform::Vector2 screenPoint, platform::Vector3& hit) const override;

    // The shared settings, "m_zoomLimitsOffset", "m_zoomSpringUmbral",
    // "m_zoomSpringCurve", "m_layerMask" and
    // "screenResolutionChangerMultiplier", all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void OnDestroy() override;

    // Settings; scene-configured. m_minZoom and m_maxZoom are distances
    // along the view direction from the ground hit.
    float m_zoomLimitsOffset = 0.2f;
    float m_zoomSpringUmbral = 0.3f;
    platform::AnimationCurve m_zoomSpringCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    int m_layerMask = ~0;
    float screenResolutionChangerMultiplier = 1.0f;

private:
    void RaiseOnZoom() override;
    void PinchZoom(const platform::Touch& touch0, const platform::Touch& touch1,
                   platform::Vector3& translation) override;
    void ScrollZoom(float scroll, platform::Vector3& translation) override;
    void RecoverZoom(platform::Vector3& translation) override;
    // The bound area follows the zoom.
    void BeforeFrame() override;

    // The camera ray's direction through the (scaled) screen point.
    platform::Vector3 RayDirection(const platform::Camera& camera,
                                   platform::Vector2 screenPoint) const;
    float SpringFactor(float progress, platform::Vector3 translation) const;

    platform::Ref<DynamicRectCameraBounds> m_cameraBounds;
    float m_lastAreaProgress = -1.0f;
};

}  // namespace game
