/*
 * Zooms a perspective camera by moving it along a view ray, with its distance from the ground
 * turned into a progress value between m_minZoom and m_maxZoom. Pinch, scroll and recovery each
 * add their share to a translation handed in by the caller instead of moving the transform
 * themselves. The progress drives both the spring that damps zooming near the limits and the size
 * of the bound rectangle, which is refreshed before the frame. Ground points come from physics
 * rays, with the zero vector standing for a miss.
 */
#include "camera_hud/RTSPerspectiveCamera.h"

#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

using platform::Input;
using platform::Mathf;
using platform::Time;
using platform::Vector2;
using platform::Vector3;

REGISTER_COMPONENT(RTSPerspectiveCamera);

RTSPerspectiveCamera::RTSPerspectiveCamera()
    : RtsCameraBase(Traits{.glidesUnderWindows = false,
                           .uiUnderPointerSuspendsInput = false,
                           .pansInThresholdFrame = true,
                           .asksBatterySaver = false}) {}

// The event is a static local, so all cameras share one, created on first use; the camera passed
// as argument tells them apart.
platform::Event<RTSPerspectiveCamera*>& RTSPerspectiveCamera::OnZoom() {
    static platform::Event<RTSPerspectiveCamera*> event;
    return event;
}

void RTSPerspectiveCamera::RaiseOnZoom() {
    OnZoom().Invoke(this);
}

// Steps back from the target against the current view direction, so the rotation is kept. With
// distances 10 and 50, progress 0.25 puts the camera 20 units from newPosition.
void RTSPerspectiveCamera::GoTo(Vector3 newPosition, float zoomProgress, float time) {
    const Vector3 forward = transform()->forward().normalized();
    GlideTo(Vector3::Lerp(newPosition - forward * m_minZoom, newPosition - forward * m_maxZoom,
                          Mathf::Clamp01(zoomProgress)),
            time);
}

float RTSPerspectiveCamera::GetNormalizedZoomProgress() const {
    const Vector3 forward = transform()->forward().normalized();
    const Vector3 nearest = GetFloorPosition() - forward * m_minZoom;
    // The local z of the nearest allowed point is how far the camera still is from it. At 20 units
    // from the ground with distances 10 and 50 that is 10 of 40, or 0.25; closer than 10 it turns
    // negative.
    const float depth = transform()->InverseTransformPoint(nearest).z;
    const float range = ((m_maxZoom - m_minZoom) * forward).magnitude();
    // Equal distances pass Deserialize, so a zero range is caught here and reads as progress 0.
    return range > 0.0f ? depth / range : 0.0f;
}

// The result of GetHit is dropped: on a miss this returns the zero vector, with no sign that
// nothing was hit.
Vector3 RTSPerspectiveCamera::GetFloorPosition() const {
    Vector3 hit;
    GetHit(transform()->position(), hit);
    return hit;
}

bool RTSPerspectiveCamera::GetHit(Vector3 worldPoint, Vector3& hit) const {
    platform::RaycastHit result;
    if (platform::Physics::Raycast(platform::Ray(worldPoint, transform()->forward()), result,
                                   RAYCAST_MAX_DISTANCE, m_layerMask)) {
        hit = result.point;
        return true;
    }
    hit = Vector3::zero();
    return false;
}

bool RTSPerspectiveCamera::GetHit(Vector2 screenPoint, Vector3& hit) const {
    // Cleared first so that both early returns, no camera and no hit, leave the zero vector.
    hit = Vector3::zero();
    const platform::Camera* camera = m_camera.Get();
    if (camera == nullptr)
        return false;
    const platform::Ray ray =
        camera->ScreenPointToRay(Vector3(screenPoint * screenResolutionChangerMultiplier));
    platform::RaycastHit result;
    if (!platform::Physics::Raycast(ray, result, RAYCAST_MAX_DISTANCE, m_layerMask))
        return false;
    hit = result.point;
    return true;
}

Vector3 RTSPerspectiveCamera::RayDirection(const platform::Camera& camera,
                                           Vector2 screenPoint) const {
    return camera.ScreenPointToRay(Vector3(screenPoint * screenResolutionChangerMultiplier))
        .direction();
}

void RTSPerspectiveCamera::Start() {
    m_cameraBounds = GetComponent<DynamicRectCameraBounds>();
    CacheBounds(m_cameraBounds.Get());
}

void RTSPerspectiveCamera::OnDestroy() {
    OnZoom().Clear();
}

void RTSPerspectiveCamera::BeforeFrame() {
    DynamicRectCameraBounds* shape = m_cameraBounds.Get();
    if (shape == nullptr)
        return;
    // The area runs opposite to the zoom: progress 0.25 gives 0.75, and the nearest distance gives
    // 1.
    const float areaProgress = 1.0f - GetNormalizedZoomProgress();
    if (Mathf::Approximately(areaProgress, m_lastAreaProgress))
        return;
    m_lastAreaProgress = areaProgress;
    // SetProgress must come before CacheBounds, so that the cached bounds are taken from the shape
    // at its new progress.
    shape->SetProgress(areaProgress);
    CacheBounds(shape);
}

// Scales a zoom step by how close the camera is to the limit it moves towards; moving away from a
// limit is not damped by it. With offset 0.2, threshold 0.3 and the linear default curve, a step
// towards the ground has factor 1 at progress 0.1, about 0.67 at 0 and 0 at -0.2.
float RTSPerspectiveCamera::SpringFactor(float q, Vector3 translation) const {
    const float o = m_zoomLimitsOffset;
    const float u = m_zoomSpringUmbral;
    // Positive towards the ground.
    const float a = transform()->InverseTransformDirection(translation).z;
    if (a > 0.0f && q + o <= u)
        return m_zoomSpringCurve.Evaluate((q + o) / u);
    // Mirrors the near end for steps away from the ground: factor 1 at progress 0.9, about 0.67 at
    // 1 and 0 at 1.2.
    if (a < 0.0f && q + o >= 1.0f - u)
        return m_zoomSpringCurve.Evaluate((1.0f - q + o) / u);
    return m_zoomSpringCurve.Evaluate(1.0f);
}

void RTSPerspectiveCamera::PinchZoom(const platform::Touch& touch0, const platform::Touch& touch1,
                                     Vector3& translation) {
    const platform::Camera* camera = m_camera.Get();
    if (camera == nullptr)
        return;
    const Vector2 last0 = touch0.position - touch0.deltaPosition;
    const Vector2 last1 = touch1.position - touch1.deltaPosition;
    Vector3 a0, b0, a1, b1;
    float change = 0.0f;
    // All four ground points are needed to compare the finger distances. If any ray misses, change
    // stays 0 and the drag of the midpoint still counts. Fingers going from 3 to 4 units apart
    // give +1, towards the ground.
    if (GetHit(touch0.position, a1) && GetHit(touch1.position, b1) && GetHit(last0, a0) &&
        GetHit(last1, b0))
        change = Vector3::Distance(a1, b1) - Vector3::Distance(a0, b0);
    const Vector2 mid = (touch0.position + touch1.position) / 2.0f;
    const Vector2 lastMid = (last0 + last1) / 2.0f;
    const Vector3 zoom =
        RayDirection(*camera, mid) * ClampZoomDelta(change) * m_zoomSpeed * Time::deltaTime() +
        PixelPerfectPanTranslation(mid, lastMid);
    // The pan is already part of zoom here, so the spring damps it together with the zoom.
    translation += zoom * SpringFactor(GetNormalizedZoomProgress(), zoom);
    RaiseOnZoom();
}

void RTSPerspectiveCamera::ScrollZoom(float scroll, Vector3& translation) {
    const platform::Camera* camera = m_camera.Get();
    if (camera == nullptr)
        return;
    // Follows the ray through the pointer instead of the view centre, at half of m_zoomSpeed.
    const Vector3 zoom = RayDirection(*camera, Input::mousePosition()) * ClampZoomDelta(scroll) *
                         Time::deltaTime() * m_zoomSpeed / 2.0f;
    translation += zoom * SpringFactor(GetNormalizedZoomProgress(), zoom);
}

// The pull grows with the overshoot and so eases out near the limit. Progress 1.1 moves the camera
// forward at 10 units per second; at -0.1 the negative q turns the same speed backwards. Within 0
// to 1 nothing is added.
void RTSPerspectiveCamera::RecoverZoom(Vector3& translation) {
    const float q = GetNormalizedZoomProgress();
    const Vector3 forward = transform()->forward().normalized();
    if (q > 1.0f)
        translation += forward * (q - 1.0f) * Time::deltaTime() * ZOOM_OUTOFLIMITS_RECOVER_SPEED;
    else if (q < 0.0f)
        translation += forward * q * Time::deltaTime() * ZOOM_OUTOFLIMITS_RECOVER_SPEED;
}

void RTSPerspectiveCamera::Deserialize(platform::JsonReader& reader) {
    RtsCameraBase::Deserialize(reader);
    reader.Optional("m_zoomLimitsOffset", m_zoomLimitsOffset);
    reader.Optional("m_zoomSpringUmbral", m_zoomSpringUmbral);
    platform::ReadAnimationCurve(reader, "m_zoomSpringCurve", m_zoomSpringCurve);
    reader.Optional("m_layerMask", m_layerMask);
    reader.Optional("screenResolutionChangerMultiplier", screenResolutionChangerMultiplier);
    if (m_minZoom > m_maxZoom)
        reader.Error("m_minZoom", "must not exceed m_maxZoom");
    // SpringFactor divides by this value. The negated test rejects NaN as well as zero and
    // negative numbers.
    if (!(m_zoomSpringUmbral > 0.0f))
        reader.Error("m_zoomSpringUmbral", "must be above 0");
}

}  // namespace game
