// Keeps what a city or world-map camera sees inside the playable rectangle:
// after its body places it, the virtual camera is shifted so that the ground
// footprint of its view lies inside the rectangle on each axis. The
// rectangle is the scene-wide one (set by the terrain) unless the camera
// overrides it with its own; the drag camera holds its target in the same
// scene-wide rectangle.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/render/CameraRig.h"

namespace platform {
class Camera;
class GameObject;
}  // namespace platform

namespace game {

// Holds the scene-wide rectangle for every RTSCameraBounds and the drag
// camera. It lives on one object of its own, made by the first SetBounds and
// kept across scene loads, so the last rectangle stays readable after its
// source is gone (as the cameras expect); an engine reset takes it away.
class SceneCameraBounds : public platform::Component {
public:
    // The holder, or null before the first SetBounds.
    static SceneCameraBounds* Instance() { return s_instance.Get(); }
    static SceneCameraBounds& GetOrCreate();

    void OnDestroy() override;

private:
    friend class RTSCameraBounds;

    bool m_boundsSet = false;
    platform::Vector2 m_boundsCenterXZ_ext;
    platform::Vector2 m_boundsSizeXZ_ext;
    platform::Ref<platform::Object> m_boundsSource;

    static inline platform::Ref<SceneCameraBounds> s_instance;
};

class RTSCameraBounds : public platform::CameraExtension {
public:
    // The scene-wide rectangle becomes centre (position.x, position.z) and
    // size (size.x, size.z), remembered as set by source; it counts as set
    // only when the whole size is not (almost) zero.
    static void SetBounds(platform::Vector3 position, platform::Vector3 size,
                          platform::Object* source);
    // Unsets the scene-wide rectangle when source is the one that set it;
    // its values stay readable.
    static void NotifyBoundsDestroyed(platform::Object* source);
    // The scene-wide centre and size ((0, 0) before any SetBounds).
    static platform::Vector2 BoundsCenter();
    static platform::Vector2 BoundsSize();
    static bool BoundsSet();

    // Acts after the body stage only: replaces the state's position
    // correction with the shift that brings the view's ground footprint into
    // the rectangle, when that shift is not negligible. A view with a corner
    // that does not meet the ground is left alone.
    void PostPipelineStageCallback(platform::VirtualCamera& camera, platform::CameraStage stage,
                                   platform::CameraState& state, float deltaTime) override;

    // The camera whose aspect ratio is used; the main camera when not set.
    void SetMainCamera(platform::Camera* camera);
    void SetOverrideBounds(bool overrideBounds, platform::Vector2 centerXZ,
                           platform::Vector2 sizeXZ);
    void SetAspectFudge(float fudge) { m_aspectFudge = fudge; }

    // Fields "m_overrideBounds", "m_boundsCenterXZ", "m_boundsSizeXZ",
    // "m_aspectFudge", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_overrideBounds = false;
    platform::Vector2 m_boundsCenterXZ{0.0f, 0.0f};
    platform::Vector2 m_boundsSizeXZ{100.0f, 100.0f};
    platform::Ref<platform::Camera> m_mainCamera;
    float m_aspectFudge = 0.967f;
};

}  // namespace game
