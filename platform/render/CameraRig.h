// The virtual-camera rig: game code places virtual cameras in the scene, each
// describing a view (where it stands, what it frames, its lens), and the
// brain on the main camera decides which one is live and moves the main
// camera there every frame, blending from the previous live camera over its
// blend time. Extensions on a virtual camera may correct its position and
// orientation after each stage of its pipeline; impulse sources shake every
// camera that listens to them.
//
// Each frame, after every component's LateUpdate, every enabled brain runs
// its update: the live camera (and, while a blend runs, the outgoing one)
// runs its pipeline (body, then aim, noise and finalize, each followed by the
// extensions), the states are blended, and the main camera takes the result
// (position, rotation and lens). So screen rays and world-to-screen
// projections in later code, and in the next frame, see what the rig decided.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class Camera;
class Transform;
class VirtualCamera;

// The projection a virtual camera asks of the main camera.
struct LensSettings {
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.1f;
    float farClipPlane = 5000.0f;
    bool orthographic = false;

    // Field by field; the orthographic flag switches at the half-way point.
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

// The stages of a virtual camera's pipeline, in the order they run.
enum class CameraStage : int32_t { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

// What one pipeline pass produced. The raw pose comes from the body and aim;
// extensions add corrections on top, which stay out of the virtual camera's
// own transform.
struct CameraState {
    LensSettings lens;
    Vector3 rawPosition;
    Quaternion rawOrientation = Quaternion::identity();
    Vector3 positionCorrection;
    Quaternion orientationCorrection = Quaternion::identity();
    Vector3 referenceUp = Vector3::up();

    Vector3 CorrectedPosition() const { return rawPosition + positionCorrection; }
    Quaternion CorrectedOrientation() const { return rawOrientation * orientationCorrection; }

    // The state part-way from a to b (t in [0, 1]): corrected positions
    // lerped, orientations slerped, lenses lerped; the result carries no
    // correction of its own.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// A component on a virtual camera's object that runs after each stage of its
// pipeline. Only enabled extensions on an active object run; they run in the
// order they were added to the object.
class CameraExtension : public Component {
public:
    virtual void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage,
                                           CameraState& state, float deltaTime) = 0;
};

// The body that keeps the follow target framed from a fixed distance: the
// camera keeps its object's orientation and stands `cameraDistance` behind
// the target along its forward. While the target stays inside the dead zone
// (a rectangle around the screen centre, `deadZoneWidth` x `deadZoneHeight`
// as fractions of the screen, 0 to 2) the camera does not move; outside it,
// the camera moves just enough to bring the target back to the zone's edge.
// Movement is damped per camera axis (seconds to close 99% of the gap; 0 is
// instant), and not at all when the camera's previous state is invalid.
class FramingBody : public Component {
public:
    float cameraDistance = 10.0f;
    float deadZoneWidth = 0.0f;
    float deadZoneHeight = 0.0f;
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;
    // Added to the follow target's position, in world space.
    Vector3 trackedObjectOffset;
    // Where across the screen the target is held, the dead zone centred
    // there: 0 the left edge, 0.5 the centre, 1 the right edge.
    float screenX = 0.5f;

    // Places the state's raw position; nothing without a follow target.
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime);

    // Fields "cameraDistance", "deadZoneWidth", "deadZoneHeight",
    // "xDamping", "yDamping", "zDamping", "trackedObjectOffset", "screenX",
    // all optional.
    void Deserialize(JsonReader& reader) override;

private:
    Vector3 m_previousTargetPosition;
    bool m_hasPreviousTarget = false;
};

// One view the brain may make live. Enabled and active in the hierarchy, a
// virtual camera takes part in the choice; the highest priority wins, and of
// equal priorities the one enabled (or given its priority) most recently.
class VirtualCamera : public Component {
public:
    int priority() const { return m_priority; }
    // A change of priority also counts as the camera's most recent
    // activation for ties.
    void SetPriority(int priority);

    LensSettings lens;
    Ref<Transform> follow;
    Ref<Transform> lookAt;

    // When set, a camera that becomes live starts from the previous live
    // camera's final pose instead of its own.
    bool inheritPosition = false;
    // Cleared to make the next pass cut: no damping, and no blend into this
    // camera when it becomes live on that frame. Set again by each pass.
    bool previousStateIsValid = true;

    // The result of the last pipeline pass.
    const CameraState& State() const { return m_state; }

    // The framing body on the same object, or null.
    FramingBody* Body() const;

    // One pipeline pass: the state starts from the object's transform and
    // the lens; the framing body places it (Body), the camera turns to its
    // look-at target when it has one and no enabled framing body holds its
    // orientation (Aim), then Noise and Finalize; after
    // each stage the extensions run. The object's transform takes the raw
    // pose. deltaTime below 0 means "no damping" as an invalid previous
    // state does.
    void InternalUpdateCameraState(Vector3 worldUp, float deltaTime);

    // Moves the camera and its state to a pose at once (inherit position,
    // tests).
    void ForceCameraPosition(Vector3 position, Quaternion orientation);

    // Fields "priority", "fieldOfView", "orthographicSize", "orthographic",
    // "nearClipPlane", "farClipPlane", "inheritPosition", all optional.
    void Deserialize(JsonReader& reader) override;

    void OnEnable() override;
    void OnDisable() override;

    // Rig bookkeeping: the activation stamp used for ties.
    uint64_t activationStamp() const { return m_activationStamp; }

private:
    int m_priority = 10;
    CameraState m_state;
    uint64_t m_activationStamp = 0;
};

// How the brain moves from one live camera to the next.
enum class CameraBlendStyle : int32_t { Cut = 0, EaseInOut = 1, Linear = 2 };

// On the main camera: picks the live virtual camera and drives the camera.
class CameraBrain : public Component {
public:
    CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;
    float blendTime = 2.0f;  // seconds
    // Unscaled frame time when set; scaled otherwise.
    bool ignoreTimeScale = false;

    // The live virtual camera (the target of a blend in progress), or null.
    VirtualCamera* ActiveVirtualCamera() const { return m_active.Get(); }
    bool IsBlending() const;
    // The camera being blended away from, or null.
    VirtualCamera* OutgoingVirtualCamera() const { return m_outgoing.Get(); }
    // 0 to 1 through the blend in progress; 1 without one.
    float BlendProgress() const;
    // What the main camera was given by the last update.
    const CameraState& CurrentState() const { return m_output; }

    // One update with the frame time given; the engine runs it after
    // LateUpdate on every enabled brain.
    void ManualUpdate(float deltaTime);

    // Fields "blendStyle" ("Cut", "EaseInOut", "Linear"), "blendTime",
    // "ignoreTimeScale", all optional.
    void Deserialize(JsonReader& reader) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> m_active;
    Ref<VirtualCamera> m_outgoing;
    CameraState m_blendFrom;  // the outgoing pose, frozen once its camera is gone
    float m_blendElapsed = 0.0f;
    float m_blendDuration = 0.0f;
    CameraState m_output;
    // A live camera drove the last update: a switch from none cuts.
    bool m_hadLive = false;
};

// One impulse source: a short shake fired at a point with a velocity. The
// signal oscillates along the velocity (its length is the amplitude) inside
// an envelope of attack, sustain and decay; its strength falls off with the
// listener's distance from the impact point, whole within `impactRadius`,
// down to nothing `dissipationDistance` beyond it.
class ImpulseSource : public Component {
public:
    int channel = 1;  // bit mask of the channels it fires on
    float amplitudeGain = 1.0f;
    float frequency = 8.0f;  // oscillations per second
    float attackTime = 0.0f;
    float sustainTime = 0.2f;
    float decayTime = 0.7f;
    float impactRadius = 5.0f;
    float dissipationDistance = 50.0f;
    // Degrees of rotation per unit of position offset.
    float rotationGain = 1.0f;

    // Fires at a point with a velocity; at the object's position for the
    // second form.
    void GenerateImpulseAt(Vector3 position, Vector3 velocity);
    void GenerateImpulse(Vector3 velocity);

    // Fields named as the members, all optional.
    void Deserialize(JsonReader& reader) override;
};

// The impulses under way, in scaled game time.
class CameraImpulse {
public:
    // The summed shake of every live impulse on the channels of the mask as
    // felt at a point (horizontal distance only when distance2D); false,
    // with zero offsets, when none is felt there.
    static bool GetImpulseAt(Vector3 listenerPosition, bool distance2D, int channelMask,
                             Vector3& positionOffset, Quaternion& rotation);
    static bool HasActiveImpulses();
    // Forgets every impulse (scene changes, tests).
    static void Clear();
};

}  // namespace platform
