#include "camera_hud/DragCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "camera_hud/RTSCameraBounds.h"
#include "core/util/RenderExtensionMethods.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"

namespace game {

using platform::Mathf;
using platform::Time;
using platform::Vector2;
using platform::Vector3;

REGISTER_COMPONENT(CustomCameraBounds);
REGISTER_COMPONENT(DragCamera);

void CustomCameraBounds::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_center", m_center);
    if (reader.Optional("m_boundsXZ", m_boundsXZ) && (m_boundsXZ.x < 0.0f || m_boundsXZ.y < 0.0f))
        reader.Error("m_boundsXZ", "must not be negative");
}

void DragCamera::Awake() {
    m_graphicRaycaster = GetComponent<platform::Graphic>();
}

void DragCamera::ActiveDragCamera(bool active, platform::Transform* transformToFollow,
                                  bool moveToPosition) {
    if (platform::Graphic* raycaster = m_graphicRaycaster.Get())
        raycaster->SetEnabled(active);
    SetEnabled(active);
    m_target = transformToFollow;
    if (!active)
        return;

    SetCamera(platform::Camera::main());
    m_isReady = false;
    platform::CameraBrain* brain = m_brain.Get();
    if (brain == nullptr)
        return;
    m_vCam = brain->ActiveVirtualCamera();
    platform::VirtualCamera* vCam = m_vCam.Get();
    if (m_target.Get() == nullptr || vCam == nullptr)
        return;
    vCam->follow = m_target;
    vCam->lookAt = m_target;
    m_body = vCam->Body();
    m_customCameraBounds = vCam->GetComponent<CustomCameraBounds>();
    m_hasCustomCameraBounds = m_customCameraBounds.Get() != nullptr;
    if (!m_body)
        return;
    m_isReady = true;
    if (moveToPosition)
        InstantSnapTo(m_target->position());
}

void DragCamera::SetCamera(platform::Camera* cam) {
    if (cam == nullptr)
        return;
    m_camera = cam;
    m_tr = cam->transform();
    m_brain = cam->GetComponent<platform::CameraBrain>();
}

void DragCamera::SnapTo(Vector3 point) {
    platform::Transform* target = m_target.Get();
    if (target == nullptr)
        return;
    m_lastMove = Time::unscaledTime();
    target->SetPosition(Vector3(point.x, target->position().y, point.z));
}

void DragCamera::InstantSnapTo(Vector3 point) {
    if (platform::VirtualCamera* vCam = m_vCam.Get())
        vCam->previousStateIsValid = false;
    SnapTo(point);
}

void DragCamera::ActiveConstructionMode(platform::Transform* cityItem, Vector3 offset) {
    m_constructionMode = true;
    m_lockDrag = true;
    m_cityItemTransform = cityItem;
    m_offsetCityItemPosition = offset;
}

void DragCamera::DisableConstructionMode() {
    m_constructionMode = false;
    SetConstructionDeadZone(0.0f, 0.0f);
    m_lockDrag = false;
}

void DragCamera::SetConstructionDeadZone(float deadZoneWidth, float deadZoneHeight) {
    if (platform::FramingBody* body = m_body.Get()) {
        body->deadZoneWidth = deadZoneWidth;
        body->deadZoneHeight = deadZoneHeight;
    }
}

bool DragCamera::IsMoving() const {
    const float now = Time::unscaledTime();
    return now - m_lastMove < MOVING_WINDOW || now - m_lastZoom < MOVING_WINDOW;
}

bool DragCamera::IsReady() const {
    return m_isReady;
}

bool DragCamera::Bound() const {
    return m_isReady && m_vCam && m_body;
}

void DragCamera::Zoom(float zoom) {
    if (!Bound())
        return;
    platform::LensSettings& lens = m_vCam->lens;
    if (lens.orthographic) {
        // Unscaled, as every measure of this camera: it zooms while the game
        // is paused too.
        const float size =
            lens.orthographicSize + Time::unscaledDeltaTime() * zoom * m_orthoSizeSpeed;
        lens.orthographicSize = Mathf::Clamp(size, m_minOrthoSize, m_maxOrthoSize);
    } else {
        platform::FramingBody& body = *m_body;
        body.cameraDistance =
            Mathf::Clamp(body.cameraDistance + m_zoomSpeed * zoom, m_minZoom, m_maxZoom);
    }
}

void DragCamera::SoftSpring(float dt) {
    if (!Bound())
        return;
    platform::LensSettings& lens = m_vCam->lens;
    const bool ortho = lens.orthographic;
    float& v = ortho ? lens.orthographicSize : m_body->cameraDistance;
    const float min = ortho ? m_minOrthoSize : m_minZoom;
    const float max = ortho ? m_maxOrthoSize : m_maxZoom;
    const float soft = ortho ? m_softOrthoSize : m_softZoom;
    // The pull grows with the square of the overshoot: zooming can push the
    // camera into the soft zone, and it drifts back out once the input stops.
    if (v < min + soft) {
        const float e = min + soft - v;
        v += e * Mathf::Clamp01(e * dt * m_zoomSpring);
    } else if (v > max - soft) {
        const float e = v - (max - soft);
        v -= e * Mathf::Clamp01(e * dt * m_zoomSpring);
    }
}

void DragCamera::PinchZoom() {
    if (platform::Input::touchCount() != 2)
        return;
    m_lastZoom = Time::unscaledTime();
    const platform::Touch a = platform::Input::GetTouch(0);
    const platform::Touch b = platform::Input::GetTouch(1);
    if (a.phase != platform::TouchPhase::Moved || b.phase != platform::TouchPhase::Moved ||
        !Bound())
        return;
    const float before =
        Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = Vector2::Distance(a.position, b.position);
    // Spreading the fingers brings the camera closer.
    Zoom((before - now) * m_pinchSpeed);
}

Vector3 DragCamera::CheckBounds(Vector3 p) const {
    if (!m_limitBounds)
        return p;
    if (const CustomCameraBounds* custom =
            m_hasCustomCameraBounds ? m_customCameraBounds.Get() : nullptr) {
        const Vector2 c = custom->Center();
        const Vector2 s = custom->BoundsXz();
        p.x = std::min(std::max(p.x, c.x - s.x * 0.5f), c.x + s.x * 0.5f);
        p.z = std::min(std::max(p.z, c.y - s.y * 0.5f), c.y + s.y * 0.5f);
        return p;
    }

    // The scene-wide rectangle less what the camera sees around the target;
    // the camera looks along +z.
    const platform::Camera* camera = m_camera.Get();
    const platform::Transform* tr = m_tr.Get();
    if (camera == nullptr || tr == nullptr)
        return p;
    const Vector2 c = RTSCameraBounds::BoundsCenter();
    const Vector2 s = RTSCameraBounds::BoundsSize();
    const float h = tr->position().y - p.y;
    const float alpha = (90.0f - tr->eulerAngles().x) * Mathf::Deg2Rad;
    const float phi = camera->fieldOfView() * 0.5f * Mathf::Deg2Rad;
    const float near = h * std::tan(alpha) - h * std::tan(alpha - phi);
    const float far = h * std::tan(alpha + phi) - h * std::tan(alpha);
    const float distance = m_body ? m_body->cameraDistance : 0.0f;
    const float aspect = camera->pixelHeight() > 0 ? static_cast<float>(camera->pixelWidth()) /
                                                         static_cast<float>(camera->pixelHeight())
                                                   : 1.0f;
    const float margin = distance * std::tan(phi * aspect) + std::tan(alpha) * far * 0.5f;
    // A view whose edge reaches the horizon has no extent on the ground: a
    // bound made from it would throw the target off to infinity, so that
    // bound is left out. When the rectangle is smaller than the view, the
    // upper bounds win.
    if (std::isfinite(margin)) {
        p.x = std::max(p.x, c.x - s.x * 0.5f + margin);
        p.x = std::min(p.x, c.x + s.x * 0.5f - margin);
    }
    if (std::isfinite(near))
        p.z = std::max(p.z, c.y - s.y * 0.5f + near);
    if (std::isfinite(far))
        p.z = std::min(p.z, c.y + s.y * 0.5f - far);
    return p;
}

void DragCamera::OnDrag(platform::PointerEventData& eventData) {
    const float now = Time::unscaledTime();
    if (m_lockDrag || now - m_lastZoom < DRAG_AFTER_ZOOM_DELAY || !m_isReady)
        return;
    platform::Transform* target = m_target.Get();
    const platform::Camera* camera = m_camera.Get();
    const platform::Transform* tr = m_tr.Get();
    if (target == nullptr || camera == nullptr || tr == nullptr)
        return;
    // The ground under the finger follows the finger, scaled by m_drag.
    const float f =
        RenderExtensionMethods::ScreenToWorldFactor(camera, target->position()) * -m_drag;
    const Vector3 forward = RenderExtensionMethods::FlattenNormal(tr->forward());
    const Vector3 right = RenderExtensionMethods::FlattenNormal(tr->right());
    const Vector2 delta = eventData.delta;
    const Vector3 moved = target->position() + (forward * delta.y + right * delta.x) * f;
    target->SetPosition(CheckBounds(moved));
    if (delta.sqrMagnitude() > 0.25f)
        m_lastMove = now;
}

void DragCamera::OnScroll(platform::PointerEventData& eventData) {
    if (m_lockDrag && !m_constructionMode)
        return;
    if (!m_isReady)
        return;
    m_lastZoom = Time::unscaledTime();
    Zoom(-eventData.scrollDelta.y);
}

void DragCamera::LateUpdate() {
    if (m_lockDrag && !m_constructionMode)
        return;
    platform::Transform* target = m_target.Get();
    if (m_constructionMode && target != nullptr) {
        if (const platform::Transform* item = m_cityItemTransform.Get()) {
            const Vector3 at = item->position();
            target->SetPosition(Vector3(at.x + m_offsetCityItemPosition.x, target->position().y,
                                        at.z + m_offsetCityItemPosition.z));
        }
    }
    PinchZoom();
    SoftSpring(Time::unscaledDeltaTime());
    if (target != nullptr)
        target->SetPosition(CheckBounds(target->position()));
}

void DragCamera::Deserialize(platform::JsonReader& reader) {
    const auto limits = [&reader](const char* minKey, float& min, const char* maxKey, float& max,
                                  const char* softKey, float& soft) {
        reader.Optional(minKey, min);
        reader.Optional(maxKey, max);
        reader.Optional(softKey, soft);
        if (!(min <= max))
            reader.Error(maxKey, "must not be below " + std::string(minKey));
        if (!(soft >= 0.0f))
            reader.Error(softKey, "must not be negative");
    };
    limits("m_minZoom", m_minZoom, "m_maxZoom", m_maxZoom, "m_softZoom", m_softZoom);
    limits("m_minOrthoSize", m_minOrthoSize, "m_maxOrthoSize", m_maxOrthoSize, "m_softOrthoSize",
           m_softOrthoSize);
    reader.Optional("m_orthoSizeSpeed", m_orthoSizeSpeed);
    reader.Optional("m_zoomSpring", m_zoomSpring);
    reader.Optional("m_zoomSpeed", m_zoomSpeed);
    reader.Optional("m_pinchSpeed", m_pinchSpeed);
    reader.Optional("m_drag", m_drag);
    reader.Optional("m_limitBounds", m_limitBounds);
    reader.Optional("m_snapToMissions", m_snapToMissions);
}

}  // namespace game
