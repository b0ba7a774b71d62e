/*
 * Casts physics rays from screen positions and converts points between world, screen and viewport
 * space. Awake registers the instance and caches the camera on the same object, and OnDestroy
 * takes the registration back. Mouse queries build their ray in ScreenPointToRay from the cached
 * camera, while the middle-of-screen query looks up the engine's main camera on each call. When
 * its camera is absent, a query reports a miss, an empty result or a fallback value.
 */
#include "camera_hud/CameraRaycast.h"

#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CameraRaycast);

CameraRaycast* CameraRaycast::Instance() {
    CameraRaycast* instance = s_instance.Get();
    if (instance == nullptr)
        platform::Debug::LogError("Camera Raycast not Initialized");
    // Still null after the error is logged, so callers have to check the result.
    return instance;
}

void CameraRaycast::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_fooLayerMask", m_fooLayerMask);
}

void CameraRaycast::Awake() {
    // The first instance to wake keeps the registration; a later one still works through its own
    // pointer but is not returned by Instance().
    if (!s_instance)
        s_instance = this;
    m_mainCamera = GetComponent<platform::Camera>();
    // A missing camera is only logged: the component stays registered, and the queries below test
    // m_mainCamera themselves.
    if (!m_mainCamera) {
        platform::Debug::LogError(
            "[ERROR] The script Camera Raycast need to be placed in an Camera. The GameObject " +
            gameObject()->name() + " doesn't have a camera");
    }
}

void CameraRaycast::OnDestroy() {
    // Destroying a second instance must not unregister the first.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

bool CameraRaycast::GetFloorPositionFromMiddleOfScreen(platform::Vector3& position) const {
    position = platform::Vector3::zero();
    const platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return false;
    platform::RaycastHit hit;
    // Viewport coordinates run from 0 to 1, so (0.5, 0.5) is the centre at any resolution.
    const bool found = platform::Physics::Raycast(camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}),
                                                  hit, FLOOR_RAY_DISTANCE, m_fooLayerMask);
    if (found)
        position = hit.point;
    return found;
}

std::pair<bool, platform::Vector3> CameraRaycast::GetMousePositionToTheFloor(
    platform::Vector3 mousePosition) const {
    const auto [found, hit] = GetMouseHitPosition(mousePosition, m_fooLayerMask);
    return {found, found ? hit.point : platform::Vector3::zero()};
}

std::pair<bool, platform::RaycastHit> CameraRaycast::GetMouseHitPosition(
    platform::Vector3 mousePosition, int layerMask) const {
    platform::RaycastHit hit;
    // Without a camera there is no ray to cast.
    if (!m_mainCamera)
        return {false, hit};
    const bool found = platform::Physics::Raycast(ScreenPointToRay(mousePosition), hit,
                                                  FLOOR_RAY_DISTANCE, layerMask);
    // A miss hands back a default hit, whatever the query left in the struct.
    if (!found)
        hit = platform::RaycastHit{};
    return {found, hit};
}

platform::Ray CameraRaycast::ScreenPointToRay(platform::Vector3 position) const {
    if (const platform::Camera* camera = m_mainCamera.Get())
        return camera->ScreenPointToRay(position);
    return platform::Ray(platform::Vector3::zero(), platform::Vector3::forward());
}

platform::Vector3 CameraRaycast::WorldPositionToViewportPoint(platform::Vector3 position) const {
    if (const platform::Camera* camera = m_mainCamera.Get())
        return camera->WorldToViewportPoint(position);
    return platform::Vector3::zero();
}

platform::Vector3 CameraRaycast::ScreenToViewportPoint(platform::Vector3 position) const {
    if (const platform::Camera* camera = m_mainCamera.Get())
        return camera->ScreenToViewportPoint(position);
    return platform::Vector3::zero();
}

std::vector<platform::RaycastHit> CameraRaycast::GetObjectsWithRayCast(
    platform::Vector3 mousePosition, bool triggers) const {
    // Without this check the fallback ray from the world origin would be cast and return hits
    // unrelated to the screen position.
    if (!m_mainCamera)
        return {};
    return platform::Physics::RaycastAll(ScreenPointToRay(mousePosition), OBJECTS_RAY_DISTANCE,
                                         platform::Physics::AllLayers,
                                         triggers ? platform::QueryTriggerInteraction::Collide
                                                  : platform::QueryTriggerInteraction::Ignore);
}

int CameraRaycast::GetObjectsWithRayCastNonAlloc(platform::Vector3 mousePosition,
                                                 std::span<platform::RaycastHit> raycastHits,
                                                 int layerMask) const {
    const platform::Camera* camera = m_mainCamera.Get();
    if (camera == nullptr)
        return 0;
    // The reach follows the lens: with a far clip of 300, an object 400 along the ray is left out
    // here, though GetObjectsWithRayCast would reach it.
    return platform::Physics::RaycastNonAlloc(ScreenPointToRay(mousePosition), raycastHits,
                                              camera->farClipPlane(), layerMask);
}

}  // namespace game
