// The top-down camera of the city's commander view: one finger pans the
// virtual camera's object over the ground with a short inertia after release,
// two fingers or the wheel zoom its orthographic lens between soft and hard
// limits, and the camera never leaves its bound shape: a movement that would
// cross the border stops at it and slides along it, and stops at a corner.
// It can also follow a transform or the mouse near the screen edges, and
// glide to a point along a curve.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "camera_hud/AbstractCameraBounds.h"
#include "platform/core/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class Transform;
class VirtualCamera;
struct Touch;
}  // namespace platform

namespace game {

// What the RTS cameras share: the panning with its inertia ring, the border
// clamp and slide, the edge follow, the glides and the frame's order. The
// lens (orthographic size or distance along the view), the ground hits and
// the few steps that differ are the cameras' own.
class RtsCameraBase : public platform::Component {
public:
    using BoundsSegment = AbstractCameraBounds::BoundsSegment;
    using BoundsSegmentList = AbstractCameraBounds::BoundsSegmentList;

    // A single touch resting this long (seconds) clears the coming inertia.
    static constexpr float TIME_TO_CLEAR_INERTIA_IF_STATIONARY = 0.05f;
    // An averaged inertia shorter than this is dropped.
    static constexpr float INERTIA_MAGNITUDE_UMBRAL = 0.02f;
    // Bound of the scroll amount and of the pinch distance change.
    static constexpr float MAX_ZOOM_DELTA = 6.0f;
    // A ring of pan steps that took this long (seconds) or longer to fill is
    // cleared before the next step is stored.
    static constexpr float TIME_TO_READ_INERTIA = 0.1f;
    // One pan step per frame at 60 frames per second over
    // TIME_TO_READ_INERTIA.
    static constexpr int INERTIA_RING_SIZE = 6;
    using InertiaRing = std::array<platform::Vector3, INERTIA_RING_SIZE>;

    void ClearInertia();

    bool IsMoving() const { return m_isMoving; }
    void SetIsMoving(bool moving) { m_isMoving = moving; }
    bool IsTransitionActive() const { return m_isTransitionActive; }
    void SetIsTransitionActive(bool active) { m_isTransitionActive = active; }
    bool CanMove() const { return m_canMove; }
    bool CanZoom() const { return m_canZoom; }

    // The ground point met from the world point along the camera object's
    // forward, and through the screen point (pixels) by the camera's ray;
    // false, with the zero vector, when there is none.
    virtual bool GetHit(platform::Vector3 worldPoint, platform::Vector3& hit) const = 0;
    virtual bool GetHit(platform::Vector2 screenPoint, platform::Vector3& hit) const = 0;
    // The ground step that keeps the ground under the pointer under it as it
    // moves from lastPosition to currentPosition; zero when a hit fails.
    platform::Vector3 PixelPerfectPanTranslation(platform::Vector2 currentPosition,
                                                 platform::Vector2 lastPosition) const;

    // The translation held at the first border it would cross; leftOver is
    // the part beyond it and intersectionSegment that border (null, with a
    // zero leftOver, when nothing is crossed).
    platform::Vector3 BoundsClamp(platform::Vector3 translation, platform::Vector3& leftOver,
                                  const BoundsSegment*& intersectionSegment) const;
    // The remainder projected along the border, stopped at the corner when
    // it would carry the camera out past the neighbouring border.
    platform::Vector3 BordersSlide(platform::Vector3 leftOver, const BoundsSegment& segment) const;

    // The mean of the ring's non-zero steps, or zero when it is shorter than
    // INERTIA_MAGNITUDE_UMBRAL.
    static platform::Vector3 GetInertiaTranslation(const InertiaRing& ring);
    // The scroll's zoom amount: the vertical turn clamped to MAX_ZOOM_DELTA.
    static float ClampZoomDelta(float delta);

    // Reads the shared settings ("m_inertiaReduction", "m_inertiaMultiplier",
    // "m_umbralToStartMoving", "m_smooth", "m_zoomSpeed", "m_minZoom",
    // "m_maxZoom", "m_transitionCurve", "m_followMouse",
    // "m_normalizedFollowMouseBorder" as [x, y, width, height],
    // "m_followBorderSpeedMultiplier"), all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Settings; scene-configured.
    float m_inertiaReduction = 0.9f;
    float m_inertiaMultiplier = 0.7f;
    float m_umbralToStartMoving = 0.0005f;
    float m_smooth = 10.0f;
    float m_zoomSpeed = 20.0f;
    float m_minZoom = 5.0f;
    float m_maxZoom = 20.0f;
    platform::AnimationCurve m_transitionCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool m_followMouse = false;
    platform::Rect m_normalizedFollowMouseBorder{0.0f, 0.0f, 0.9f, 0.9f};
    float m_followBorderSpeedMultiplier = 3.0f;

protected:
    // Where the twins part in their frame and their border handling.
    struct Traits {
        // A glide runs on while a window is open (the windows are checked
        // after it, not before).
        bool glidesUnderWindows;
        // UI under the pointer suspends the input like an open window.
        bool uiUnderPointerSuspendsInput;
        // Panning already moves the camera in the frame the start threshold
        // is passed.
        bool pansInThresholdFrame;
        // Movements and glides ask the battery saver for full-rate rendering.
        bool asksBatterySaver;
    };
    explicit RtsCameraBase(Traits traits) : m_traits(traits) {}

    // A change of canMove clears the inertia.
    void SetCanMove(bool canMove);
    void SetCanZoom(bool canZoom) { m_canZoom = canZoom; }
    // Clears the inertia and moves to target: at once with time 0 (or
    // less), else along the transition curve over `time` seconds of scaled
    // time.
    void GlideTo(platform::Vector3 target, float time);
    // Caches the shape's segments and places the camera inside it; without
    // a shape, reports it and switches the component off (false).
    bool CacheBounds(AbstractCameraBounds* shape);

    std::shared_ptr<BoundsSegmentList> m_boundSegments;
    platform::Ref<platform::VirtualCamera> m_virtualCamera;
    platform::Ref<platform::Camera> m_camera;

private:
    // Raises the camera's own OnZoom.
    virtual void RaiseOnZoom() = 0;
    // Two moving touches with zooming allowed; a zoom that moves the camera
    // adds to translation. Raises OnZoom when the zoom applies.
    virtual void PinchZoom(const platform::Touch& touch0, const platform::Touch& touch1,
                           platform::Vector3& translation) = 0;
    // A scroll with zooming allowed (OnZoom follows).
    virtual void ScrollZoom(float scroll, platform::Vector3& translation) = 0;
    // A frame without zoom input: brings the zoom back inside its limits.
    virtual void RecoverZoom(platform::Vector3& translation) = 0;
    // Runs first each frame, before any input check.
    virtual void BeforeFrame() {}
    // The transform kept near the screen centre, if any.
    virtual platform::Transform* FollowTarget() const { return nullptr; }

    void Translate(platform::Vector3 delta);
    void ApplyClampedTranslation(platform::Vector3 translation);
    bool InputSuspended() const;
    void TransitionStep();
    void FollowStep(platform::Vector3 viewportPoint);
    void RtsStep();

    const Traits m_traits;
    platform::Vector2 m_oldTouch0Position;
    platform::Vector2 m_initialTouchPosition;
    InertiaRing m_vectorsForInertia{};
    int m_currentIndex = 0;
    float m_timeCounter = 0.0f;
    bool m_wasZooming = false;
    float m_stationaryCounter = 0.0f;
    platform::Vector3 m_inertiaTranslation;
    platform::Vector3 m_targetTranslation;
    platform::Vector3 m_transitionTargetPosition;
    platform::Vector3 m_transitionOriginalPosition;
    float m_transitionTime = 0.0f;
    float m_transitionT = 0.0f;
    bool m_canMove = true;
    bool m_canZoom = true;
    bool m_isMoving = false;
    bool m_isTransitionActive = false;
};

class RtsCamera : public RtsCameraBase {
public:
    RtsCamera();

    // Raised after every zoom change and at the end of a transition; all
    // subscribers are dropped when any RtsCamera is destroyed.
    static platform::Event<RtsCamera*>& OnZoom();

    // Panning and zooming on or off; a change of `movement` clears the
    // inertia.
    void ToggleCamera(bool movement, bool zoom);
    // Places the camera so that its forward ray meets the ground at
    // newPosition, keeping its height: at once with time 0 (or less), else
    // along the transition curve over `time` seconds of scaled time.
    void GoTo(platform::Vector3 newPosition, float time = 0.0f);
    // Null stops following.
    void SetTransformToFollow(platform::Transform* transform);
    // Sets the orthographic size and raises OnZoom.
    void SetCameraZoom(float zoom);
    // Always 0: the zoom of this camera is its lens, not a distance.
    float GetNormalizedZoomProgress() const { return 0.0f; }

    // Where the ray from the world point along the camera object's forward
    // meets the ground plane (TerrainManager::GroundLevel). Always true.
    bool GetHit(platform::Vector3 worldPoint, platform::Vector3& hit) const override;
    // Where the camera's ray through the screen point (pixels) meets the
    // ground plane; false (and the zero vector) without a camera.
    bool GetHit(platform::Vector2 screenPoint, platform::Vector3& hit) const override;
    // The near plane's half extents, reduced, as (-w, -h, 2w, 2h).
    static platform::Rect NearPlaneDimensions(const platform::Camera& cam, float xReduction,
                                              float yReduction);

    // The shared settings, "m_minZoomHardLimit", "m_maxZoomHardLimit", and
    // "m_cameraBounds", the path below this object of the bound shape's
    // object; all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Settings; scene-configured. m_minZoom and m_maxZoom are the soft
    // limits of the orthographic size.
    float m_minZoomHardLimit = 4.0f;
    float m_maxZoomHardLimit = 22.0f;
    platform::Ref<platform::Transform> m_transformToFollow;
    // When not set, the shape on the same object.
    platform::Ref<AbstractCameraBounds> m_cameraBounds;

private:
    void RaiseOnZoom() override;
    void PinchZoom(const platform::Touch& touch0, const platform::Touch& touch1,
                   platform::Vector3& translation) override;
    void ScrollZoom(float scroll, platform::Vector3& translation) override;
    void RecoverZoom(platform::Vector3& translation) override;
    platform::Transform* FollowTarget() const override;

    float Zoom() const;
    void SetZoom(float zoom);
    void PlaceHeightAboveGround();

    bool m_needToCorrectZoom = false;
    bool m_isInit = false;
    float m_yOffset = 0.0f;
    std::string m_cameraBoundsPath;
};

}  // namespace game
