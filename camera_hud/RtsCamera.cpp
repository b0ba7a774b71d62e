/*
 * Each Update takes one course: a glide step, a follow step, or the touch and wheel handling of
 * RtsStep, or none of them while input is suspended. The course taken yields a translation that
 * BoundsClamp holds at the border, and outside glides BordersSlide then spends the remainder along
 * it. RtsCameraBase keeps the movement state (inertia ring, smoothed translation, glide progress),
 * while RtsCamera supplies the lens, the ground hits and OnZoom through virtual calls. Awake has
 * to find the virtual camera before OnEnable can set the zoom. Start caches the border segments,
 * and until then movements pass unclamped.
 */
#include "camera_hud/RtsCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "camera_hud/CameraRaycast.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/world/TerrainManager.h"
#include "ui/windows/WindowManager.h"

namespace game {

using platform::Input;
using platform::Mathf;
using platform::Time;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;

REGISTER_COMPONENT(RtsCamera);

namespace {

// Full-rate rendering asked of the battery saver while the camera moves.
constexpr float BATTERY_MOVE_TRANSITION = 0.15f;
// Added to a glide's time for the full-rate request.
constexpr float BATTERY_GLIDE_EXTRA = 0.25f;
// The size steps that bring the lens back inside the soft limits.
constexpr float ZOOM_RECOVERY_STEP = 0.1f;
constexpr float SCROLL_CORRECTION_STEP = 0.01f;
// Negative because fingers moving apart must shrink the orthographic size, which zooms in.
constexpr float PINCH_FACTOR = -1.65f;

bool NearZero(const Vector3& v) {
    return v == Vector3::zero();
}

}  // namespace

// ---- shared by both RTS cameras ----

void RtsCameraBase::ClearInertia() {
    // Ring, write index and fill time are reset together, since RtsStep relies on them describing
    // the same run of steps. The smoothed m_targetTranslation is left alone, so a movement under
    // way eases out instead of stopping dead.
    m_vectorsForInertia.fill(Vector3::zero());
    m_currentIndex = 0;
    m_timeCounter = 0.0f;
    m_inertiaTranslation = Vector3::zero();
}

void RtsCameraBase::SetCanMove(bool canMove) {
    // Only a real change clears, so repeating the current value does not cut off a running
    // inertia.
    if (m_canMove != canMove)
        ClearInertia();
    m_canMove = canMove;
}

void RtsCameraBase::GlideTo(Vector3 target, float time) {
    ClearInertia();
    // A negative time would run the glide backwards and never end it.
    if (!(time > 0.0f)) {
        // The instant move starts no transition, so TransitionStep never runs for it and OnZoom is
        // not raised.
        transform()->SetPosition(target);
        return;
    }
    // The start point is stored once, and each step interpolates from it rather than from the
    // current position, so the curve alone sets the pace. m_transitionTime is above zero here,
    // which the division in TransitionStep needs.
    m_transitionOriginalPosition = transform()->position();
    m_transitionTargetPosition = target;
    m_transitionTime = time;
    m_transitionT = 0.0f;
    m_isTransitionActive = true;
    if (m_traits.asksBatterySaver && BatterySavingMode::Enabled())
        BatterySavingMode::StartTransition(time + BATTERY_GLIDE_EXTRA);
}

bool RtsCameraBase::CacheBounds(AbstractCameraBounds* shape) {
    if (shape == nullptr) {
        platform::Debug::LogError(
            "[ERROR] You need a AbstractCameraBounds implementation attached to this GameObject.");
        SetEnabled(false);
        return false;
    }
    m_boundSegments = shape->GetBoundsSegments();
    shape->PlaceCameraInsideShape();
    return true;
}

Vector3 RtsCameraBase::PixelPerfectPanTranslation(Vector2 currentPosition,
                                                  Vector2 lastPosition) const {
    Vector3 a;
    Vector3 b;
    if (!GetHit(lastPosition, a) || !GetHit(currentPosition, b))
        return Vector3::zero();
    // Last minus current, because the camera moves against the drag: if the pointer's ground point
    // goes from x = 4 to x = 6, the camera moves by -2 and the ground stays under the finger. y is
    // zero so that panning keeps the height.
    return Vector3(a.x - b.x, 0.0f, a.z - b.z);
}

Vector3 RtsCameraBase::GetInertiaTranslation(const InertiaRing& ring) {
    Vector3 sum;
    int count = 0;
    for (const Vector3& step : ring) {
        // Empty slots and steps of 0.001 or shorter are left out of the count as well as the sum.
        // Two steps of 0.3 and 0.5 with four empty slots give a mean of 0.4, not 0.8 / 6.
        if (NearZero(step) || !(step.sqrMagnitude() > 1e-6f))
            continue;
        sum += step;
        ++count;
    }
    if (count == 0)
        return Vector3::zero();
    const Vector3 mean = sum / static_cast<float>(count);
    return mean.magnitude() < INERTIA_MAGNITUDE_UMBRAL ? Vector3::zero() : mean;
}

float RtsCameraBase::ClampZoomDelta(float delta) {
    return Mathf::Clamp(delta, -MAX_ZOOM_DELTA, MAX_ZOOM_DELTA);
}

Vector3 RtsCameraBase::BoundsClamp(Vector3 translation, Vector3& leftOver,
                                   const BoundsSegment*& intersectionSegment) const {
    leftOver = Vector3::zero();
    intersectionSegment = nullptr;
    // Asked before the border test, so a movement that the border then stops still counts. The
    // limit is on the squared length: steps of 0.01 or less on the ground ask for nothing. Glides
    // pass through here too and renew the request on each step that is long enough.
    if (m_traits.asksBatterySaver && BatterySavingMode::Enabled() &&
        translation.x * translation.x + translation.z * translation.z > 1e-4f)
        BatterySavingMode::StartTransition(BATTERY_MOVE_TRANSITION);
    if (!m_boundSegments)
        return translation;
    const Vector3 position = transform()->position();
    const Vector3 from(position.x, 0.0f, position.z);
    const Vector3 along(translation.x, 0.0f, translation.z);
    const BoundsSegment* nearest = nullptr;
    Vector3 crossing;
    float nearestSqr = std::numeric_limits<float>::infinity();
    for (const auto& segment : *m_boundSegments) {
        const Vector3& d = segment->Direction;
        // The sign tells which side of the border the movement heads for. For a Direction of (1,
        // 0, 0) the value is translation.z, so +z is outward: the segments must run with the
        // inside on their right, seen from above with x to the right and z up.
        if (!(translation.z * d.x - translation.x * d.z > 0.0f))
            continue;  // moving inwards or along this border
        Vector3 c;
        if (!segment->LineLineIntersection(c, from, along))
            continue;
        const float sqr = (Vector3(c.x, 0.0f, c.z) - from).sqrMagnitude();
        // Several borders may lie ahead, and the one met first is the one that stops the camera.
        if (sqr < nearestSqr) {
            nearestSqr = sqr;
            nearest = segment.get();
            crossing = c;
        }
    }
    if (nearest == nullptr)
        return translation;
    const Vector3 destination = position + translation;
    const Vector3& d = nearest->Direction;
    // How far the destination lies past the border, scaled by the length of Direction. With a
    // border along +x at z = 10, a camera at z = 9 and a translation of (2, 0, 3), the destination
    // is z = 12 and the value is 2. Zero or less means that the step ends before the border and
    // passes whole.
    const float beyond = (crossing.x - destination.x) * d.z - (crossing.z - destination.z) * d.x;
    if (!(beyond > 0.0f))
        return translation;
    // In that example the camera is let through by (0.67, 0, 1), up to the crossing, and (1.33, 2)
    // in x and z is left over for the slide.
    const Vector3 clamped(crossing.x - position.x, translation.y, crossing.z - position.z);
    leftOver = Vector3(translation.x - clamped.x, -crossing.y, translation.z - clamped.z);
    intersectionSegment = nearest;
    return clamped;
}

Vector3 RtsCameraBase::BordersSlide(Vector3 leftOver, const BoundsSegment& segment) const {
    const Vector3 position = transform()->position();
    const Vector3& d = segment.Direction;
    const Vector3 flat(leftOver.x, 0.0f, leftOver.z);
    const float sqr = d.sqrMagnitude();
    // Projects the remainder onto the border, so the part that pushes outwards is lost and the
    // part along it stays: (1.33, 2) against a border along +x slides by 1.33 in x. A segment
    // without length has no direction to divide by and gives no slide.
    Vector3 s = sqr < Mathf::Epsilon ? Vector3::zero() : d * (Vector3::Dot(flat, d) / sqr);
    s.y = leftOver.y;
    // The same side test as in BoundsClamp, now for the slide against a neighbouring border. Only
    // a neighbour that the slide runs towards can stop it.
    auto outwardOf = [&s](const BoundsSegment* other) {
        if (other == nullptr)
            return false;
        const Vector3& n = other->Direction;
        return s.z * n.x - s.x * n.z > 0.0f;
    };
    const BoundsSegment* neighbour = nullptr;
    if (outwardOf(segment.Next))
        neighbour = segment.Next;
    else if (outwardOf(segment.Previous))
        neighbour = segment.Previous;
    if (neighbour == nullptr)
        return s;
    const Vector3 flatPosition(position.x, 0.0f, position.z);
    const Vector3& a = neighbour->pointA;
    const Vector3& b = neighbour->pointB;
    // The neighbour's end nearer to the camera is taken as the corner. The camera already stands
    // at the border here, because ApplyClampedTranslation moves it there before asking for the
    // slide.
    const Vector3 corner = (Vector3(a.x, 0.0f, a.z) - flatPosition).sqrMagnitude() <=
                                   (Vector3(b.x, 0.0f, b.z) - flatPosition).sqrMagnitude()
                               ? a
                               : b;
    const Vector3 destination = position + s;
    const Vector3& n = neighbour->Direction;
    const float beyond = (corner.x - destination.x) * n.z - (corner.z - destination.z) * n.x;
    // With the corner at x = 20, a camera at x = 19 and a slide of 3, the destination of 22 is 2
    // past the neighbour, so the slide is cut to 1 and ends on the corner.
    if (beyond > 0.0f)
        return Vector3(corner.x - position.x, s.y, corner.z - position.z);
    return s;
}

void RtsCameraBase::Translate(Vector3 delta) {
    transform()->SetPosition(transform()->position() + delta);
}

void RtsCameraBase::ApplyClampedTranslation(Vector3 translation) {
    Vector3 leftOver;
    const BoundsSegment* segment = nullptr;
    // This move must come before BordersSlide, which reads the position afresh and expects the
    // camera to be at the border already.
    Translate(BoundsClamp(translation, leftOver, segment));
    if (segment != nullptr && !NearZero(leftOver))
        Translate(BordersSlide(leftOver, *segment));
}

void RtsCameraBase::Awake() {
    m_oldTouch0Position = Input::mousePosition();
    ClearInertia();
    m_canMove = true;
    m_canZoom = true;
    m_virtualCamera = GetComponent<platform::VirtualCamera>();
}

void RtsCameraBase::OnEnable() {
    m_camera = platform::Camera::main();
}

bool RtsCameraBase::InputSuspended() const {
    // Windows are checked first, so the UI raycast is spared while one is open.
    if (const WindowManager* windows = WindowManager::Instance();
        windows != nullptr && windows->HasSomeWindowOpened())
        return true;
    if (!m_traits.uiUnderPointerSuspendsInput)
        return false;
    std::vector<platform::RaycastResult> underPointer;
    platform::EventSystem::RaycastAll(Input::mousePosition(), underPointer);
    return !underPointer.empty();
}

void RtsCameraBase::Update() {
    // Looked up again for as long as there is none, since the main camera may appear after
    // OnEnable.
    if (!m_camera)
        m_camera = platform::Camera::main();
    BeforeFrame();
    const bool gliding = m_isTransitionActive;
    // A glide that may run under windows skips the suspension test altogether. In the other
    // courses a suspended frame changes no movement state, so inertia left over from before goes
    // on afterwards.
    if (!(gliding && m_traits.glidesUnderWindows) && InputSuspended())
        return;
    // A glide takes the whole frame: touches and wheel are ignored until it ends. After it, a
    // follow target takes precedence over the mouse follow, and both replace RtsStep.
    if (gliding) {
        TransitionStep();
        return;
    }

    if (platform::Transform* follow = FollowTarget()) {
        if (const CameraRaycast* raycast = CameraRaycast::Instance())
            FollowStep(raycast->WorldPositionToViewportPoint(follow->position()));
    } else if (m_followMouse) {
        if (const CameraRaycast* raycast = CameraRaycast::Instance())
            FollowStep(raycast->ScreenToViewportPoint(Vector3(Input::mousePosition())));
    } else {
        RtsStep();
    }
}

void RtsCameraBase::TransitionStep() {
    // The curve is read before the time advances, so the first step uses progress 0 and the target
    // is reached one frame after the progress has come to 1.
    const float c = m_transitionCurve.Evaluate(m_transitionT);
    const float progressBefore = m_transitionT;
    const Vector3 wanted =
        Vector3::Lerp(m_transitionOriginalPosition, m_transitionTargetPosition, Mathf::Clamp01(c));
    Vector3 leftOver;
    const BoundsSegment* segment = nullptr;
    // Measured from the current position, so a deviation from an earlier frame is made up for
    // instead of carried along.
    Translate(BoundsClamp(wanted - transform()->position(), leftOver, segment));
    m_transitionT += Time::deltaTime() / m_transitionTime;
    // A curve that never reaches 1 would hold the input forever: the glide
    // also ends once its time is over.
    if (segment != nullptr || c >= 1.0f || progressBefore >= 1.0f) {
        m_isTransitionActive = false;
        // The pointer may have moved during the glide. Without this, the next pan step would be
        // measured from its old place and the camera would jump.
        m_oldTouch0Position = Input::mousePosition();
        RaiseOnZoom();
    }
}

void RtsCameraBase::FollowStep(Vector3 v) {
    const float w = m_normalizedFollowMouseBorder.width;
    const float h = m_normalizedFollowMouseBorder.height;
    // Viewport coordinates: with w = 0.9 nothing moves between 0.1 and 0.9, v.x = 0.95 gives 0.05
    // and v.x = 0.04 gives -0.06. The pull grows with the distance from that zone.
    const float dx = v.x > w ? v.x - w : (v.x < 1.0f - w ? v.x - (1.0f - w) : 0.0f);
    const float dy = v.y > h ? v.y - h : (v.y < 1.0f - h ? v.y - (1.0f - h) : 0.0f);
    const platform::Transform* basis = m_virtualCamera ? m_virtualCamera->transform() : transform();
    Vector3 direction =
        basis->TransformDirection(Vector3(dx, 0.0f, dy)) * m_followBorderSpeedMultiplier;
    // A tilted basis turns part of the direction up or down, which is dropped so that following
    // keeps the height.
    direction.y = 0.0f;
    ApplyClampedTranslation(direction);
}

void RtsCameraBase::RtsStep() {
    const float dt = Time::deltaTime();
    const bool held = Input::GetMouseButton(0);
    const Vector2 p = held ? Input::mousePosition() : Vector2::zero();

    // A press stops the coasting and starts a new threshold test from this point. Both stored
    // positions start equal, so the first pan step covers the travel since the press.
    if (Input::GetMouseButtonDown(0)) {
        m_isMoving = false;
        m_oldTouch0Position = p;
        m_initialTouchPosition = p;
        ClearInertia();
    }
    // Must run before m_wasZooming is reset further down, so that letting go straight after a zoom
    // starts no inertia.
    if (Input::GetMouseButtonUp(0) && !m_wasZooming)
        m_inertiaTranslation = GetInertiaTranslation(m_vectorsForInertia);

    Vector3 t = Vector3::zero();
    const int touches = Input::touchCount();
    const float scroll = Input::mouseScrollDelta().y;

    // Two fingers count as a zoom even while one of them rests: no pan or recovery runs, and the
    // ring is emptied so that lifting them throws nothing.
    if (touches == 2 && m_canZoom) {
        const platform::Touch& a = Input::GetTouch(0);
        const platform::Touch& b = Input::GetTouch(1);
        if (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved)
            PinchZoom(a, b, t);
        ClearInertia();
        m_wasZooming = true;
    } else if (scroll != 0.0f && m_canZoom) {
        ScrollZoom(scroll, t);
        ClearInertia();
        m_wasZooming = true;
        RaiseOnZoom();
    } else {
        RecoverZoom(t);

        // After a pinch the pointer may belong to another finger or place, so the pan restarts
        // from here instead of jumping by the gap.
        if (m_wasZooming) {
            m_wasZooming = false;
            m_oldTouch0Position = p;
        }

        const bool oneMoved = touches == 1 && Input::GetTouch(0).phase == TouchPhase::Moved;
        const bool editorMouse =
            platform::Application::isEditor() && touches == 0 && Input::GetMouseButton(0);
        if ((oneMoved || editorMouse) && m_canMove) {
            const bool wasMoving = m_isMoving;
            // The threshold is compared with a squared ground distance: 0.0005 stands for about
            // 0.022 units from the press point.
            if (!m_isMoving &&
                PixelPerfectPanTranslation(p, m_initialTouchPosition).sqrMagnitude() >
                    m_umbralToStartMoving)
                m_isMoving = true;
            // Without pansInThresholdFrame the first step waits one moving frame. Nothing is lost,
            // as m_oldTouch0Position stays at the press point until a step is taken.
            if (m_isMoving && (wasMoving || m_traits.pansInThresholdFrame)) {
                const Vector3 step = PixelPerfectPanTranslation(p, m_oldTouch0Position);
                t += step;
                m_oldTouch0Position = p;
                // The ring starts over once its steps cover 0.1 seconds. At 20 frames per second
                // two steps fill that time and the third clears them; at higher rates the index
                // wraps and the newest six steps remain.
                if (m_timeCounter >= TIME_TO_READ_INERTIA)
                    ClearInertia();
                m_vectorsForInertia[m_currentIndex] = step * m_inertiaMultiplier;
                m_currentIndex = (m_currentIndex + 1) % INERTIA_RING_SIZE;
                m_timeCounter += dt;
            }
            m_stationaryCounter = 0.0f;
        } else if (touches == 1 && Input::GetTouch(0).phase == TouchPhase::Stationary) {
            // A finger that rests before lifting should not throw the camera. At 0.02 seconds per
            // frame the ring is emptied in the third resting frame, while any moving frame sets
            // the count back to 0.
            m_stationaryCounter += dt;
            if (m_stationaryCounter >= TIME_TO_CLEAR_INERTIA_IF_STATIONARY) {
                ClearInertia();
                m_stationaryCounter = 0.0f;
            }
        }
    }

    // Inertia acts only with the button up and shrinks once per frame: with a reduction of 0.9, a
    // start of 0.4 gives 0.4, 0.36, 0.324 and so on.
    if (!held) {
        t += m_inertiaTranslation;
        m_inertiaTranslation *= m_inertiaReduction;
    }
    // Pan and inertia both pass through this smoothing. With m_smooth = 10 a frame of 1/60 second
    // closes about a sixth of the gap, and a frame of 0.1 seconds or more takes t over at once.
    m_targetTranslation = Vector3::Lerp(m_targetTranslation, t, Mathf::Clamp01(dt * m_smooth));
    if (!NearZero(m_targetTranslation))
        ApplyClampedTranslation(m_targetTranslation);
}

void RtsCameraBase::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_inertiaReduction", m_inertiaReduction);
    reader.Optional("m_inertiaMultiplier", m_inertiaMultiplier);
    reader.Optional("m_umbralToStartMoving", m_umbralToStartMoving);
    reader.Optional("m_smooth", m_smooth);
    reader.Optional("m_zoomSpeed", m_zoomSpeed);
    reader.Optional("m_minZoom", m_minZoom);
    reader.Optional("m_maxZoom", m_maxZoom);
    platform::ReadAnimationCurve(reader, "m_transitionCurve", m_transitionCurve);
    reader.Optional("m_followMouse", m_followMouse);
    platform::Vector4 border;
    // Of the four values, FollowStep uses only width and height.
    if (reader.Optional("m_normalizedFollowMouseBorder", border))
        m_normalizedFollowMouseBorder = platform::Rect(border.x, border.y, border.z, border.w);
    reader.Optional("m_followBorderSpeedMultiplier", m_followBorderSpeedMultiplier);
}

// ---- the orthographic commander camera ----

RtsCamera::RtsCamera()
    : RtsCameraBase(Traits{.glidesUnderWindows = true,
                           .uiUnderPointerSuspendsInput = true,
                           .pansInThresholdFrame = false,
                           .asksBatterySaver = true}) {}

platform::Event<RtsCamera*>& RtsCamera::OnZoom() {
    // Created on first use, so subscribing works whatever the order in which static objects are
    // set up. One event serves all RtsCamera objects, and the argument tells which of them zoomed.
    static platform::Event<RtsCamera*> event;
    return event;
}

void RtsCamera::RaiseOnZoom() {
    OnZoom().Invoke(this);
}

void RtsCamera::ToggleCamera(bool movement, bool zoom) {
    SetCanMove(movement);
    SetCanZoom(zoom);
}

void RtsCamera::GoTo(Vector3 newPosition, float time) {
    const Vector3 position = transform()->position();
    const Vector3 forward = transform()->forward().normalized();
    Vector3 ground;
    GetHit(position, ground);
    // The distance to the ground along the view is the same wherever the camera stands at this
    // height, so stepping back by it from the target centres the target. At height 12 over ground
    // 0 with forward (0, -0.6, 0.8), d is 20, and a target of (50, 0, 40) puts the camera at (50,
    // 12, 24). The y of newPosition is not used.
    const float d = Vector3::Distance(position, ground);
    GlideTo(Vector3(newPosition.x - forward.x * d, position.y, newPosition.z - forward.z * d),
            time);
}

void RtsCamera::SetTransformToFollow(platform::Transform* transform) {
    m_transformToFollow = transform;
}

platform::Transform* RtsCamera::FollowTarget() const {
    return m_transformToFollow.Get();
}

void RtsCamera::SetCameraZoom(float zoom) {
    // The size is not clamped here. One outside the soft limits is walked back by RecoverZoom in
    // later frames without zoom input.
    SetZoom(zoom);
    OnZoom().Invoke(this);
}

bool RtsCamera::GetHit(Vector3 worldPoint, Vector3& hit) const {
    const platform::Ray ray(worldPoint, transform()->forward().normalized());
    const platform::Plane ground(Vector3::up(), Vector3(0.0f, TerrainManager::GroundLevel(), 0.0f));
    float enter = 0.0f;
    ground.Raycast(ray, enter);
    hit = ray.GetPoint(enter);
    return true;
}

bool RtsCamera::GetHit(Vector2 screenPoint, Vector3& hit) const {
    const platform::Camera* camera = m_camera.Get();
    if (camera == nullptr) {
        hit = Vector3::zero();
        return false;
    }
    const platform::Ray ray = camera->ScreenPointToRay(Vector3(screenPoint));
    // The ground is a flat plane, so heights in the terrain do not affect panning or pinching. Its
    // level is read on each call, so a changed level applies at once.
    const platform::Plane ground(Vector3::up(), Vector3(0.0f, TerrainManager::GroundLevel(), 0.0f));
    float enter = 0.0f;
    ground.Raycast(ray, enter);
    hit = ray.GetPoint(enter);
    return true;
}

platform::Rect RtsCamera::NearPlaneDimensions(const platform::Camera& cam, float xReduction,
                                              float yReduction) {
    const float h =
        cam.nearClipPlane() * std::tan(cam.fieldOfView() * Mathf::Deg2Rad / 2.0f) * yReduction;
    // The width is derived from the reduced height, so yReduction shrinks both extents. A near
    // distance of 1, a field of view of 90 degrees, 1920 x 1080 pixels and reductions of 1 give h
    // = 1 and w = 1.78.
    const float w = h / static_cast<float>(cam.pixelHeight()) *
                    static_cast<float>(cam.pixelWidth()) * xReduction;
    return platform::Rect(-w, -h, 2.0f * w, 2.0f * h);
}

float RtsCamera::Zoom() const {
    const platform::VirtualCamera* vCam = m_virtualCamera.Get();
    // Without a virtual camera the size reads as 0. The zoom methods still run then, but SetZoom
    // has nothing to write to.
    return vCam != nullptr ? vCam->lens.orthographicSize : 0.0f;
}

void RtsCamera::SetZoom(float zoom) {
    if (platform::VirtualCamera* vCam = m_virtualCamera.Get())
        vCam->lens.orthographicSize = zoom;
}

void RtsCamera::PinchZoom(const platform::Touch& touch0, const platform::Touch& touch1,
                          Vector3& /*translation*/) {
    float delta = 0.0f;
    Vector3 now0;
    Vector3 now1;
    Vector3 last0;
    Vector3 last1;
    if (m_virtualCamera && GetHit(touch0.position, now0) && GetHit(touch1.position, now1) &&
        GetHit(touch0.position - touch0.deltaPosition, last0) &&
        GetHit(touch1.position - touch1.deltaPosition, last1)) {
        // The spread is measured on the ground rather than in pixels. If it grows from 4 to 5
        // units at 60 frames per second with m_zoomSpeed = 20, delta is 1 * -1.65 * 20 / 60 =
        // -0.55. If one hit fails, delta stays 0.
        const float change = Vector3::Distance(now0, now1) - Vector3::Distance(last0, last1);
        delta = ClampZoomDelta(change) * PINCH_FACTOR * m_zoomSpeed * Time::deltaTime();
    }
    // Only the hard limits bind during a pinch, so the size may pass the soft ones and is eased
    // back by RecoverZoom once the fingers are gone.
    SetZoom(Mathf::Clamp(Zoom() + delta, m_minZoomHardLimit, m_maxZoomHardLimit));
    RaiseOnZoom();
}

void RtsCamera::ScrollZoom(float scroll, Vector3& /*translation*/) {
    const float z = Zoom();
    const float d = ClampZoomDelta(scroll) * Time::deltaTime() * m_zoomSpeed / 2.0f;
    // Scrolling stops at the soft limits. From 19.9, a scroll of 1 at 60 frames per second adds
    // 0.17, so the size is held at 20 and the flag is set. While it is set, further scrolling in
    // either direction adds nothing, until a frame without zoom input lets RecoverZoom clear it.
    if (!m_needToCorrectZoom) {
        float size = z + d;
        if (size > m_maxZoom) {
            size = m_maxZoom;
            m_needToCorrectZoom = true;
        } else if (size < m_minZoom) {
            size = m_minZoom;
            m_needToCorrectZoom = true;
        } else {
            m_needToCorrectZoom = false;
        }
        SetZoom(Mathf::Clamp(size, m_minZoomHardLimit, m_maxZoomHardLimit));
    } else if (z > m_maxZoom) {
        SetZoom(z - SCROLL_CORRECTION_STEP);
    } else if (z < m_minZoom) {
        SetZoom(z + SCROLL_CORRECTION_STEP);
    }
}

void RtsCamera::RecoverZoom(Vector3& /*translation*/) {
    const float z = Zoom();
    // Moves by one fixed step per frame instead of snapping, and the flag is cleared only in a
    // frame that already starts inside the limits.
    if (z > m_maxZoom)
        SetZoom(z - ZOOM_RECOVERY_STEP);
    else if (z < m_minZoom)
        SetZoom(z + ZOOM_RECOVERY_STEP);
    else
        m_needToCorrectZoom = false;
}

void RtsCamera::PlaceHeightAboveGround() {
    Vector3 local = transform()->localPosition();
    // Built from the stored offset rather than the current height, so repeated calls do not add
    // the ground level twice: an offset of 30 over ground 2 gives 32 each time.
    local.y = m_yOffset + TerrainManager::GroundLevel();
    transform()->SetLocalPosition(local);
}

void RtsCamera::Awake() {
    // Comes first because it finds the virtual camera that the zoom methods write to.
    RtsCameraBase::Awake();
    if (!m_cameraBoundsPath.empty()) {
        platform::Transform* holder = transform()->Find(m_cameraBoundsPath);
        AbstractCameraBounds* shape =
            holder != nullptr ? holder->gameObject()->GetComponent<AbstractCameraBounds>()
                              : nullptr;
        // A path that leads to no shape is reported but not final: Start still tries the shape on
        // this same object.
        if (shape != nullptr)
            m_cameraBounds = shape;
        else
            platform::Debug::LogError("[ERROR] " + gameObject()->name() +
                                      ": no camera bounds at '" + m_cameraBoundsPath + "'");
    }
    // The offset must be taken before the first placement, while the local height is still the one
    // set in the scene.
    m_yOffset = transform()->localPosition().y;
    PlaceHeightAboveGround();
    m_isInit = true;
}

void RtsCamera::OnEnable() {
    // Every enabling starts at the widest soft zoom, so an earlier zoom is not kept when the
    // camera is switched off and on.
    SetZoom(m_maxZoom);
    RtsCameraBase::OnEnable();
    // Before Awake has stored the offset, placing the camera would drop it to ground level.
    if (m_isInit)
        PlaceHeightAboveGround();
}

void RtsCamera::Start() {
    if (!m_cameraBounds)
        m_cameraBounds = GetComponent<AbstractCameraBounds>();
    CacheBounds(m_cameraBounds.Get());
}

void RtsCamera::OnDestroy() {
    OnZoom().Clear();
}

void RtsCamera::Deserialize(platform::JsonReader& reader) {
    RtsCameraBase::Deserialize(reader);
    reader.Optional("m_minZoomHardLimit", m_minZoomHardLimit);
    reader.Optional("m_maxZoomHardLimit", m_maxZoomHardLimit);
    reader.Optional("m_cameraBounds", m_cameraBoundsPath);
    // Checked after all four limits are read, so defaults and scene values are tested together.
    // Equal limits pass. A scene that sets only m_maxZoom to 25 is reported, because the default
    // hard limit is 22.
    if (m_minZoomHardLimit > m_minZoom || m_minZoom > m_maxZoom || m_maxZoom > m_maxZoomHardLimit)
        reader.Error("m_minZoom",
                     "zoom limits must run m_minZoomHardLimit <= m_minZoom <= "
                     "m_maxZoom <= m_maxZoomHardLimit");
}

}  // namespace game
