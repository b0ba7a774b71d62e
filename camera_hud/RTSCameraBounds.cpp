/*
 * Shifts a virtual camera so that the four ground corners of its view fall inside a rectangle on
 * the XZ plane. SetBounds and NotifyBoundsDestroyed write the scene-wide rectangle into one
 * SceneCameraBounds holder; the static getters read it back and give defaults while no holder
 * exists. The pipeline callback picks that rectangle or the camera's own, projects the view's
 * corners onto the ground and turns their overshoot into one position correction. In the stored
 * Vector2 values, y holds world z.
 */
#include "camera_hud/RTSCameraBounds.h"

#include <array>
#include <cmath>

#include "core/util/RenderExtensionMethods.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

REGISTER_COMPONENT(RTSCameraBounds);

namespace {

// The shift that brings a into [centre - size / 2, centre + size / 2].
float Clip(float a, float centre, float size) {
    // With centre 0 and size 100 the range is -50 to 50, so 60 gives -10, -60 gives 10 and 50
    // itself gives 0.
    const float lo = centre - size * 0.5f;
    const float hi = centre + size * 0.5f;
    if (a < lo)
        return lo - a;
    if (a > hi)
        return hi - a;
    return 0.0f;
}

}  // namespace

SceneCameraBounds& SceneCameraBounds::GetOrCreate() {
    if (SceneCameraBounds* existing = s_instance.Get())
        return *existing;
    platform::GameObject* go = platform::GameObject::Create("SceneCameraBounds");
    platform::GameObject::DontDestroyOnLoad(go);
    auto* holder = go->AddComponent<SceneCameraBounds>();
    s_instance = holder;
    return *holder;
}

// Only the registered holder clears s_instance, so destroying any other SceneCameraBounds leaves
// the current one reachable.
void SceneCameraBounds::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void RTSCameraBounds::SetBounds(Vector3 position, Vector3 size, platform::Object* source) {
    SceneCameraBounds& bounds = SceneCameraBounds::GetOrCreate();
    bounds.m_boundsCenterXZ_ext = Vector2(position.x, position.z);
    bounds.m_boundsSizeXZ_ext = Vector2(size.x, size.z);
    bounds.m_boundsSource = source;
    // This tests the squared length of all three parts, so the limit is a length of about 0.003,
    // and the y part counts although it is not stored.
    bounds.m_boundsSet = size.sqrMagnitude() > 1e-5f;
}

void RTSCameraBounds::NotifyBoundsDestroyed(platform::Object* source) {
    // Instance is used instead of GetOrCreate so that a teardown makes no new holder. Without the
    // null check, a null source would match a rectangle that was set with no source.
    SceneCameraBounds* bounds = SceneCameraBounds::Instance();
    if (bounds != nullptr && source != nullptr && bounds->m_boundsSource.Get() == source)
        bounds->m_boundsSet = false;
}

Vector2 RTSCameraBounds::BoundsCenter() {
    const SceneCameraBounds* bounds = SceneCameraBounds::Instance();
    return bounds != nullptr ? bounds->m_boundsCenterXZ_ext : Vector2();
}

Vector2 RTSCameraBounds::BoundsSize() {
    const SceneCameraBounds* bounds = SceneCameraBounds::Instance();
    return bounds != nullptr ? bounds->m_boundsSizeXZ_ext : Vector2();
}

bool RTSCameraBounds::BoundsSet() {
    const SceneCameraBounds* bounds = SceneCameraBounds::Instance();
    return bounds != nullptr && bounds->m_boundsSet;
}

void RTSCameraBounds::SetMainCamera(platform::Camera* camera) {
    m_mainCamera = camera;
}

void RTSCameraBounds::SetOverrideBounds(bool overrideBounds, Vector2 centerXZ, Vector2 sizeXZ) {
    m_overrideBounds = overrideBounds;
    m_boundsCenterXZ = centerXZ;
    m_boundsSizeXZ = sizeXZ;
}

void RTSCameraBounds::PostPipelineStageCallback(platform::VirtualCamera& camera,
                                                platform::CameraStage stage,
                                                platform::CameraState& state, float /*deltaTime*/) {
    if (stage != platform::CameraStage::Body)
        return;
    if (!m_mainCamera)
        m_mainCamera = platform::Camera::main();

    Vector2 centre = m_boundsCenterXZ;
    Vector2 size = m_boundsSizeXZ;
    if (!m_overrideBounds) {
        if (!BoundsSet())
            return;
        centre = BoundsCenter();
        size = BoundsSize();
    }

    const platform::Transform* follow = camera.follow.Get();
    // Without a follow target the ground is taken to be the plane y = 0.
    const float groundHeight = follow != nullptr ? follow->position().y : 0.0f;

    const Vector3 p = state.CorrectedPosition();
    const platform::Quaternion q = state.CorrectedOrientation();
    const float fov = state.lens.fieldOfView;
    const platform::Camera* mainCamera = m_mainCamera.Get();
    const float aspect = mainCamera != nullptr ? mainCamera->aspect() : 1.0f;

    const Vector3 fwd = q * Vector3::forward();
    const Vector3 up = q * Vector3::up();
    const Vector3 right = q * Vector3::right();
    const float tv = std::tan(fov * 0.5f * platform::Mathf::Deg2Rad);
    // The aspect and the fudge scale the half angle before the tangent is taken. A 90 degree lens
    // with both at 1 gives tan(45) = 1, a reach as long as the camera's height when it looks
    // straight down.
    const float th = std::tan(fov * 0.5f * aspect * m_aspectFudge * platform::Mathf::Deg2Rad);

    // Top-right, top-left, bottom-left, bottom-right: the order the
    // corrections accumulate in. A ray of (almost) no length becomes zero.
    const std::array<Vector3, 4> rays = {
        (fwd + up * tv + right * th).normalized(),
        (fwd + up * tv - right * th).normalized(),
        (fwd - up * tv - right * th).normalized(),
        (fwd - up * tv + right * th).normalized(),
    };
    std::array<Vector3, 4> ground;
    // One unusable corner ends the call before the state is touched. The negated comparisons also
    // turn away NaN values, which a plain >= test would let through.
    for (size_t i = 0; i < rays.size(); ++i) {
        // A corner at or above the horizon has no ground point; a shift made
        // from it would throw the camera off to infinity.
        if (!(rays[i].y < 0.0f) || !(p.y > groundHeight))
            return;
        ground[i] = RenderExtensionMethods::ProjectToGround(p + rays[i], p, groundHeight);
    }

    Vector3 correction;
    // Each corner is tested after the shift gathered so far, so the last one decides when the view
    // is wider than the rectangle. With x from -60 to 60 in -50 to 50, the steps are -10, +20, 0
    // and -20, which leaves -10.
    for (const Vector3& corner : ground) {
        const Vector3 shifted = corner + correction;
        correction.x += Clip(shifted.x, centre.x, size.x);
        correction.z += Clip(shifted.z, centre.y, size.y);
    }
    // The limit is on the squared length, so shifts below about 0.03 units are dropped and any
    // earlier correction stays.
    if (correction.sqrMagnitude() > 0.001f)
        state.positionCorrection = correction;
}

void RTSCameraBounds::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_overrideBounds", m_overrideBounds);
    reader.Optional("m_boundsCenterXZ", m_boundsCenterXZ);
    if (reader.Optional("m_boundsSizeXZ", m_boundsSizeXZ) &&
        (m_boundsSizeXZ.x < 0.0f || m_boundsSizeXZ.y < 0.0f))
        reader.Error("m_boundsSizeXZ", "must not be negative");
    reader.Optional("m_aspectFudge", m_aspectFudge);
}

}  // namespace game
