// The camera that the player drags and zooms over the city and the world map:
// a full-screen UI element takes the pointer's drags and scrolls (and two
// fingers' pinch), moves a target that the live virtual camera follows through
// its framing body, zooms that body (or an orthographic lens) between limits
// with a soft spring, and keeps the target inside the playable rectangle.
// The UI root holds it, and the window manager blocks the player's dragging
// while windows are open.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class Camera;
class CameraBrain;
class FramingBody;
class Graphic;
class Transform;
class VirtualCamera;
}  // namespace platform

namespace game {

// A rectangle on a virtual camera's object that the drag camera holds its
// target in while that camera is live, in place of the scene-wide one.
class CustomCameraBounds : public platform::Component {
public:
    // (x, z) of the centre, and the size along x and z.
    platform::Vector2 Center() const { return m_center; }
    void SetCenter(platform::Vector2 center) { m_center = center; }
    platform::Vector2 BoundsXz() const { return m_boundsXZ; }
    void SetBoundsXz(platform::Vector2 size) { m_boundsXZ = size; }

    // Fields "m_center", "m_boundsXZ", both optional; a negative size is an
    // error.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Vector2 m_center;
    platform::Vector2 m_boundsXZ;
};

class DragCamera : public platform::Component,
                   public platform::IDragHandler,
                   public platform::IScrollHandler {
public:
    // Within this long (unscaled seconds) after a move or a zoom input the
    // camera counts as moving.
    static constexpr float MOVING_WINDOW = 0.15f;
    // A drag this soon (unscaled seconds) after a zoom input is the tail of a
    // pinch and is ignored.
    static constexpr float DRAG_AFTER_ZOOM_DELAY = 0.35f;

    // Switches the camera on or off with the target to move. On, it binds the
    // main camera, the brain's live virtual camera (which then follows and
    // looks at the target), its framing body and its custom bounds; it is
    // ready only when all of them exist. moveToPosition cuts the camera to
    // the target at once.
    void ActiveDragCamera(bool active, platform::Transform* transformToFollow, bool moveToPosition);
    // Nothing without a camera.
    void SetCamera(platform::Camera* cam);

    // Moves the target to the point's x and z, keeping its height; the
    // bounds apply at the next late update.
    void SnapTo(platform::Vector3 point);
    // The same, and the virtual camera jumps there without damping or blend.
    void InstantSnapTo(platform::Vector3 point);

    // The target sticks to the city item (plus the offset on x and z) and the
    // player's dragging is blocked; zoom still works.
    void ActiveConstructionMode(platform::Transform* cityItem, platform::Vector3 offset);
    // Construction mode off, the dead zone back to 0 x 0, dragging allowed.
    void DisableConstructionMode();
    // The screen region (fractions of the screen) in which the target moves
    // without the camera following. Nothing without a framing body.
    void SetConstructionDeadZone(float deadZoneWidth, float deadZoneHeight);

    // While set (outside construction mode), drag, scroll, pinch, the spring
    // and the bounds do nothing.
    void BlockUserMove(bool lockCamera) { m_lockDrag = lockCamera; }
    bool IsUserMoveBlocked() const { return m_lockDrag; }
    bool IsConstructionMode() const { return m_constructionMode; }

    // A move or a zoom input less than MOVING_WINDOW ago.
    bool IsMoving() const;
    bool IsReady() const;
    bool SnapToMissions() const { return m_snapToMissions; }
    platform::Transform* Target() const { return m_target.Get(); }

    // The distance (or the orthographic size) by `zoom` steps, held within
    // the hard limits. Nothing while not ready.
    void Zoom(float zoom);

    // The target p would be held at: inside the live camera's custom bounds,
    // or else the scene-wide rectangle less the camera's view. p unchanged
    // when bounds are off.
    platform::Vector3 CheckBounds(platform::Vector3 p) const;

    void OnDrag(platform::PointerEventData& eventData) override;
    void OnScroll(platform::PointerEventData& eventData) override;

    void Awake() override;
    void LateUpdate() override;

    // Fields named as the members ("m_minZoom", ..., "m_limitBounds",
    // "m_snapToMissions"), all optional; limits out of order are errors.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // The live virtual camera and its body, when ready and still there.
    bool Bound() const;
    void PinchZoom();
    void SoftSpring(float dt);

    float m_minZoom = 10.0f;
    float m_maxZoom = 100.0f;
    float m_softZoom = 30.0f;
    float m_minOrthoSize = 2.0f;
    float m_maxOrthoSize = 5.0f;
    float m_softOrthoSize = 1.0f;
    float m_orthoSizeSpeed = 0.2f;
    float m_zoomSpring = 0.2f;
    float m_zoomSpeed = 1.5f;
    float m_pinchSpeed = 0.15f;
    float m_drag = 1.25f;
    bool m_limitBounds = true;
    bool m_snapToMissions = false;
    bool m_isReady = false;

    // The graphic that makes the full-screen element catch the pointer: on
    // only while the camera is.
    platform::Ref<platform::Graphic> m_graphicRaycaster;
    platform::Ref<platform::Camera> m_camera;
    platform::Ref<platform::Transform> m_tr;
    platform::Ref<platform::CameraBrain> m_brain;
    platform::Ref<CustomCameraBounds> m_customCameraBounds;
    bool m_hasCustomCameraBounds = false;
    platform::Ref<platform::VirtualCamera> m_vCam;
    platform::Ref<platform::FramingBody> m_body;
    platform::Ref<platform::Transform> m_target;
    platform::Ref<platform::Transform> m_cityItemTransform;
    platform::Vector3 m_offsetCityItemPosition;
    // Unscaled times of the last move and the last zoom input.
    float m_lastMove = 0.0f;
    float m_lastZoom = 0.0f;
    bool m_lockDrag = false;
    bool m_constructionMode = false;
};

}  // namespace game
