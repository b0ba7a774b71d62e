#include "platform/render/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace platform {

REGISTER_COMPONENT(CameraBrain);
REGISTER_COMPONENT(VirtualCamera);
REGISTER_COMPONENT(FramingBody);
REGISTER_COMPONENT(ImpulseSource);

namespace {

constexpr std::pair<std::string_view, CameraBlendStyle> kBlendStyleNames[] = {
    {"Cut", CameraBlendStyle::Cut},
    {"EaseInOut", CameraBlendStyle::EaseInOut},
    {"Linear", CameraBlendStyle::Linear},
};

// The aspect the dead zone is measured with when no main camera is set up:
// the stand-in screen's 1920 x 1080.
constexpr float kDefaultAspect = 16.0f / 9.0f;

// One impulse under way, with the source's settings as they were when fired.
struct Impulse {
    Vector3 position;
    Vector3 velocity;
    int channel = 1;
    float frequency = 0.0f;
    float attackTime = 0.0f;
    float sustainTime = 0.0f;
    float decayTime = 0.0f;
    float impactRadius = 0.0f;
    float dissipationDistance = 0.0f;
    float rotationGain = 0.0f;
    double startTime = 0.0;

    float Duration() const { return attackTime + sustainTime + decayTime; }
};

// The rig's engine-side state: the enabled virtual cameras and brains in the
// order they were enabled, and the impulses under way.
struct Rig {
    std::vector<Ref<VirtualCamera>> cameras;
    std::vector<Ref<CameraBrain>> brains;
    std::vector<Impulse> impulses;
    uint64_t nextStamp = 0;
};
Rig& R() {
    static Rig r;
    return r;
}

void DropExpiredImpulses(double now) {
    // An impulse that starts after now outlived a clock reset.
    std::erase_if(R().impulses, [now](const Impulse& i) {
        return now < i.startTime || now - i.startTime >= i.Duration();
    });
}

void UpdateBrains() {
    DropExpiredImpulses(Time::timeAsDouble());
    Rig& r = R();
    if (r.brains.empty())
        return;
    const std::vector<Ref<CameraBrain>> snapshot = r.brains;
    for (const Ref<CameraBrain>& ref : snapshot) {
        if (CameraBrain* brain = ref.Get(); brain != nullptr && brain->isActiveAndEnabled())
            brain->ManualUpdate(brain->ignoreTimeScale ? Time::unscaledDeltaTime()
                                                       : Time::deltaTime());
    }
    std::erase_if(r.brains, [](const Ref<CameraBrain>& b) { return !b; });
}

// The rig runs after every LateUpdate.
void EnsureSubscribed() {
    Rig& r = R();
    Engine::afterLateUpdate().Subscribe(&r, [] { UpdateBrains(); });
}

// Impulses under way are forgotten with the engine's objects.
REGISTER_RUN_STATE_RESET([] { R().impulses.clear(); });

// The camera a virtual camera's view is framed for: that of the brain that
// shows it (live or blending out), else the main camera. Looked up through
// the few brains rather than Camera::main, which walks every object.
const Camera* OutputCamera(const VirtualCamera& view) {
    for (const Ref<CameraBrain>& ref : R().brains) {
        const CameraBrain* brain = ref.Get();
        if (brain != nullptr &&
            (brain->ActiveVirtualCamera() == &view || brain->OutgoingVirtualCamera() == &view)) {
            if (const Camera* camera = brain->GetComponent<Camera>())
                return camera;
        }
    }
    return Camera::main();
}

// The highest-priority enabled camera on an active object; of equal
// priorities the most recently activated.
VirtualCamera* ChooseLiveCamera() {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : R().cameras) {
        VirtualCamera* camera = ref.Get();
        if (camera == nullptr || !camera->isActiveAndEnabled())
            continue;
        if (best == nullptr || camera->priority() > best->priority() ||
            (camera->priority() == best->priority() &&
             camera->activationStamp() > best->activationStamp()))
            best = camera;
    }
    return best;
}

// The part of a gap closed in one frame when `dampingTime` closes 99% of it.
float Damped(float gap, float dampingTime, float deltaTime) {
    if (deltaTime < 0.0f || dampingTime <= 0.0f)
        return gap;
    return gap * (1.0f - std::pow(0.01f, deltaTime / dampingTime));
}

// How far a coordinate lies outside [-halfExtent, halfExtent].
float Excess(float value, float halfExtent) {
    if (value > halfExtent)
        return value - halfExtent;
    if (value < -halfExtent)
        return value + halfExtent;
    return 0.0f;
}

float BlendWeight(CameraBlendStyle style, float t) {
    t = Mathf::Clamp01(t);
    switch (style) {
        case CameraBlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::Linear:
            return t;
        case CameraBlendStyle::Cut:
            break;
    }
    return 1.0f;
}

// 1 inside the impact radius, falling linearly to 0 over the dissipation
// distance beyond it.
float Falloff(const Impulse& impulse, Vector3 listener, bool distance2D) {
    Vector3 delta = listener - impulse.position;
    if (distance2D)
        delta.y = 0.0f;
    const float beyond = delta.magnitude() - impulse.impactRadius;
    if (beyond <= 0.0f)
        return 1.0f;
    if (impulse.dissipationDistance <= 0.0f)
        return 0.0f;
    return Mathf::Clamp01(1.0f - beyond / impulse.dissipationDistance);
}

// Rises over the attack, holds through the sustain, fades over the decay.
float Envelope(const Impulse& impulse, float age) {
    if (age < 0.0f)
        return 0.0f;
    if (age < impulse.attackTime)
        return age / impulse.attackTime;
    age -= impulse.attackTime;
    if (age <= impulse.sustainTime)
        return 1.0f;
    age -= impulse.sustainTime;
    if (age < impulse.decayTime)
        return 1.0f - age / impulse.decayTime;
    return 0.0f;
}

}  // namespace

// ---------------------------------------------------------------------------

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    t = Mathf::Clamp01(t);
    LensSettings out;
    out.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    out.orthographicSize = Mathf::Lerp(a.orthographicSize, b.orthographicSize, t);
    out.nearClipPlane = Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t);
    out.farClipPlane = Mathf::Lerp(a.farClipPlane, b.farClipPlane, t);
    out.orthographic = t < 0.5f ? a.orthographic : b.orthographic;
    return out;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = Mathf::Clamp01(t);
    CameraState out;
    out.lens = LensSettings::Lerp(a.lens, b.lens, t);
    out.rawPosition = Vector3::Lerp(a.CorrectedPosition(), b.CorrectedPosition(), t);
    out.rawOrientation = Quaternion::Slerp(a.CorrectedOrientation(), b.CorrectedOrientation(), t);
    out.referenceUp = t < 0.5f ? a.referenceUp : b.referenceUp;
    return out;
}

// ---------------------------------------------------------------------------

void FramingBody::MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) {
    const Transform* follow = camera.follow.Get();
    if (follow == nullptr) {
        m_hasPreviousTarget = false;
        return;
    }
    const Vector3 target = follow->position() + trackedObjectOffset;
    const Quaternion orientation = state.rawOrientation;
    // Without a valid previous state (a cut, or the first frame this body
    // frames its target) the target is put at the screen centre at once.
    const bool snap = deltaTime < 0.0f || !m_hasPreviousTarget;
    m_previousTargetPosition = target;
    m_hasPreviousTarget = true;
    const Camera* output = OutputCamera(camera);
    const float aspect = output != nullptr ? output->aspect() : kDefaultAspect;
    const LensSettings& lens = state.lens;
    // Half the screen's height in world units at a depth.
    const auto halfHeightAt = [&lens](float depth) {
        return lens.orthographic ? lens.orthographicSize
                                 : std::tan(lens.fieldOfView * Mathf::Deg2Rad * 0.5f) * depth;
    };
    // The target's place on the camera's x axis that puts it at screenX.
    const float screenShare = 2.0f * std::clamp(screenX, 0.0f, 1.0f) - 1.0f;
    if (snap) {
        const float heldX = screenShare * halfHeightAt(cameraDistance) * aspect;
        state.rawPosition = target - orientation * Vector3(heldX, 0.0f, cameraDistance);
        return;
    }

    const Vector3 local = Quaternion::Inverse(orientation) * (target - state.rawPosition);
    const float halfHeight = halfHeightAt(local.z > 0.0f ? local.z : cameraDistance);
    const float heldX = screenShare * halfHeight * aspect;
    // A zone of width w (a fraction of the screen) spans w * halfWidth on
    // either side of the held place.
    const float zoneX = std::clamp(deadZoneWidth, 0.0f, 2.0f) * halfHeight * aspect;
    const float zoneY = std::clamp(deadZoneHeight, 0.0f, 2.0f) * halfHeight;
    const Vector3 gap(Excess(local.x - heldX, zoneX), Excess(local.y, zoneY),
                      local.z - cameraDistance);
    const Vector3 move(Damped(gap.x, xDamping, deltaTime), Damped(gap.y, yDamping, deltaTime),
                       Damped(gap.z, zDamping, deltaTime));
    state.rawPosition += orientation * move;
}

void FramingBody::Deserialize(JsonReader& reader) {
    reader.Optional("cameraDistance", cameraDistance);
    reader.Optional("deadZoneWidth", deadZoneWidth);
    reader.Optional("deadZoneHeight", deadZoneHeight);
    reader.Optional("xDamping", xDamping);
    reader.Optional("yDamping", yDamping);
    reader.Optional("zDamping", zDamping);
    reader.Optional("trackedObjectOffset", trackedObjectOffset);
    reader.Optional("screenX", screenX);
}

// ---------------------------------------------------------------------------

void VirtualCamera::SetPriority(int priority) {
    m_priority = priority;
    m_activationStamp = ++R().nextStamp;
}

FramingBody* VirtualCamera::Body() const {
    return gameObject() != nullptr ? gameObject()->GetComponent<FramingBody>() : nullptr;
}

void VirtualCamera::InternalUpdateCameraState(Vector3 worldUp, float deltaTime) {
    if (!previousStateIsValid)
        deltaTime = -1.0f;
    Transform* t = transform();
    m_state = CameraState{};
    m_state.lens = lens;
    m_state.rawPosition = t->position();
    m_state.rawOrientation = t->rotation();
    m_state.referenceUp = worldUp;

    std::vector<CameraExtension*> extensions;
    gameObject()->GetComponents(extensions);
    const auto runExtensions = [&](CameraStage stage) {
        for (CameraExtension* extension : extensions) {
            if (extension->isActiveAndEnabled())
                extension->PostPipelineStageCallback(*this, stage, m_state, deltaTime);
        }
    };

    FramingBody* body = Body();
    const bool framed = body != nullptr && body->enabled();
    if (framed)
        body->MutateCameraState(*this, m_state, deltaTime);
    runExtensions(CameraStage::Body);

    // A framing body keeps the camera's orientation: turning to the target
    // as well would tilt the view a little more with every lagging frame,
    // and the body would then place the camera along the tilted view.
    if (const Transform* target = lookAt.Get(); target != nullptr && !framed) {
        const Vector3 direction = target->position() - m_state.rawPosition;
        if (direction.sqrMagnitude() > 1e-10f)
            m_state.rawOrientation = Quaternion::LookRotation(direction, worldUp);
    }
    runExtensions(CameraStage::Aim);
    runExtensions(CameraStage::Noise);
    runExtensions(CameraStage::Finalize);

    t->SetPositionAndRotation(m_state.rawPosition, m_state.rawOrientation);
    previousStateIsValid = true;
}

void VirtualCamera::ForceCameraPosition(Vector3 position, Quaternion orientation) {
    transform()->SetPositionAndRotation(position, orientation);
    m_state.rawPosition = position;
    m_state.rawOrientation = orientation;
    m_state.positionCorrection = Vector3::zero();
    m_state.orientationCorrection = Quaternion::identity();
}

void VirtualCamera::Deserialize(JsonReader& reader) {
    reader.Optional("priority", m_priority);
    reader.Optional("fieldOfView", lens.fieldOfView);
    reader.Optional("orthographicSize", lens.orthographicSize);
    reader.Optional("orthographic", lens.orthographic);
    reader.Optional("nearClipPlane", lens.nearClipPlane);
    reader.Optional("farClipPlane", lens.farClipPlane);
    reader.Optional("inheritPosition", inheritPosition);
}

void VirtualCamera::OnEnable() {
    Rig& r = R();
    m_activationStamp = ++r.nextStamp;
    if (std::find(r.cameras.begin(), r.cameras.end(), this) == r.cameras.end())
        r.cameras.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase_if(R().cameras, [this](const Ref<VirtualCamera>& c) { return !c || c == this; });
}

// ---------------------------------------------------------------------------

bool CameraBrain::IsBlending() const {
    return m_active && m_blendDuration > 0.0f && m_blendElapsed < m_blendDuration;
}

float CameraBrain::BlendProgress() const {
    return IsBlending() ? m_blendElapsed / m_blendDuration : 1.0f;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* live = ChooseLiveCamera();
    VirtualCamera* previous = m_active.Get();
    if (live == nullptr) {
        // Nothing to show: the main camera stays where it was.
        m_active.Reset();
        m_outgoing.Reset();
        m_blendDuration = 0.0f;
        m_hadLive = false;
        return;
    }

    const Vector3 worldUp = Vector3::up();
    if (live != previous) {
        const bool cut = !m_hadLive || blendStyle == CameraBlendStyle::Cut || blendTime <= 0.0f ||
                         !live->previousStateIsValid;
        if (live->inheritPosition && m_hadLive)
            live->ForceCameraPosition(m_output.CorrectedPosition(),
                                      m_output.CorrectedOrientation());
        if (cut) {
            m_outgoing.Reset();
            m_blendDuration = 0.0f;
        } else {
            // A switch mid-blend blends on from the mixed pose, which no
            // single camera can refresh: it stays frozen.
            m_outgoing = IsBlending() ? nullptr : previous;
            m_blendFrom = m_output;
            m_blendDuration = blendTime;
        }
        m_blendElapsed = 0.0f;
        m_active = live;
    } else if (!live->previousStateIsValid) {
        // A camera told to cut ends the blend into it.
        m_outgoing.Reset();
        m_blendDuration = 0.0f;
    }

    live->InternalUpdateCameraState(worldUp, deltaTime);
    if (m_blendDuration > 0.0f) {
        // The outgoing camera keeps moving while it is still enabled; once
        // it is gone its last pose holds.
        if (VirtualCamera* outgoing = m_outgoing.Get();
            outgoing != nullptr && outgoing->isActiveAndEnabled() && outgoing != live) {
            outgoing->InternalUpdateCameraState(worldUp, deltaTime);
            m_blendFrom = outgoing->State();
        } else {
            m_outgoing.Reset();
        }
        m_blendElapsed += std::max(deltaTime, 0.0f);
        if (m_blendElapsed >= m_blendDuration) {
            m_outgoing.Reset();
            m_blendDuration = 0.0f;
            m_blendElapsed = 0.0f;
            m_output = live->State();
        } else {
            m_output = CameraState::Lerp(m_blendFrom, live->State(),
                                         BlendWeight(blendStyle, m_blendElapsed / m_blendDuration));
        }
    } else {
        m_output = live->State();
    }
    m_hadLive = true;

    transform()->SetPositionAndRotation(m_output.CorrectedPosition(),
                                        m_output.CorrectedOrientation());
    if (Camera* camera = GetComponent<Camera>()) {
        const LensSettings& lens = m_output.lens;
        camera->SetFieldOfView(lens.fieldOfView);
        camera->SetOrthographicSize(lens.orthographicSize);
        camera->SetOrthographic(lens.orthographic);
        camera->SetNearClipPlane(lens.nearClipPlane);
        camera->SetFarClipPlane(lens.farClipPlane);
    }
}

void CameraBrain::Deserialize(JsonReader& reader) {
    reader.OptionalEnum("blendStyle", blendStyle, kBlendStyleNames);
    reader.Optional("blendTime", blendTime);
    reader.Optional("ignoreTimeScale", ignoreTimeScale);
}

void CameraBrain::OnEnable() {
    EnsureSubscribed();
    m_hadLive = false;
    Rig& r = R();
    if (std::find(r.brains.begin(), r.brains.end(), this) == r.brains.end())
        r.brains.emplace_back(this);
}

void CameraBrain::OnDisable() {
    std::erase_if(R().brains, [this](const Ref<CameraBrain>& b) { return !b || b == this; });
    m_active.Reset();
    m_outgoing.Reset();
    m_blendDuration = 0.0f;
}

// ---------------------------------------------------------------------------

void ImpulseSource::GenerateImpulseAt(Vector3 position, Vector3 velocity) {
    EnsureSubscribed();
    Impulse impulse;
    impulse.position = position;
    impulse.velocity = velocity * amplitudeGain;
    impulse.channel = channel;
    impulse.frequency = std::max(frequency, 0.0f);
    impulse.attackTime = std::max(attackTime, 0.0f);
    impulse.sustainTime = std::max(sustainTime, 0.0f);
    impulse.decayTime = std::max(decayTime, 0.0f);
    impulse.impactRadius = std::max(impactRadius, 0.0f);
    impulse.dissipationDistance = std::max(dissipationDistance, 0.0f);
    impulse.rotationGain = rotationGain;
    impulse.startTime = Time::timeAsDouble();
    if (impulse.Duration() <= 0.0f || !std::isfinite(impulse.velocity.sqrMagnitude()))
        return;
    R().impulses.push_back(impulse);
}

void ImpulseSource::GenerateImpulse(Vector3 velocity) {
    GenerateImpulseAt(transform()->position(), velocity);
}

void ImpulseSource::Deserialize(JsonReader& reader) {
    reader.Optional("channel", channel);
    reader.Optional("amplitudeGain", amplitudeGain);
    reader.Optional("frequency", frequency);
    reader.Optional("attackTime", attackTime);
    reader.Optional("sustainTime", sustainTime);
    reader.Optional("decayTime", decayTime);
    reader.Optional("impactRadius", impactRadius);
    reader.Optional("dissipationDistance", dissipationDistance);
    reader.Optional("rotationGain", rotationGain);
}

// ---------------------------------------------------------------------------

bool CameraImpulse::GetImpulseAt(Vector3 listenerPosition, bool distance2D, int channelMask,
                                 Vector3& positionOffset, Quaternion& rotation) {
    positionOffset = Vector3::zero();
    rotation = Quaternion::identity();
    const double now = Time::timeAsDouble();
    DropExpiredImpulses(now);
    bool felt = false;
    for (const Impulse& impulse : R().impulses) {
        if ((impulse.channel & channelMask) == 0)
            continue;
        const float age = static_cast<float>(now - impulse.startTime);
        const float strength =
            Envelope(impulse, age) * Falloff(impulse, listenerPosition, distance2D);
        if (strength <= 0.0f)
            continue;
        felt = true;
        const float wave = std::sin(2.0f * Mathf::PI * impulse.frequency * age);
        const Vector3 offset = impulse.velocity * (wave * strength);
        positionOffset += offset;
        // A jolt up or down pitches the view, one sideways turns it, one
        // along the view axis rolls it.
        rotation = rotation * Quaternion::Euler(offset.y * impulse.rotationGain,
                                                offset.x * impulse.rotationGain,
                                                offset.z * impulse.rotationGain);
    }
    return felt;
}

bool CameraImpulse::HasActiveImpulses() {
    DropExpiredImpulses(Time::timeAsDouble());
    return !R().impulses.empty();
}

void CameraImpulse::Clear() {
    R().impulses.clear();
}

}  // namespace platform
