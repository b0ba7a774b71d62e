// The main camera's screen rays: turns touches, the mouse and the screen
// centre into rays and answers where they meet the floor, what they hit and
// which object of a kind lies under a touch or near it. A scene singleton
// on the main camera's object; the RTS cameras, the city's commander and
// construction steps and the developer tools ask it.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"

namespace platform {
class Camera;
}

namespace game {

class CameraRaycast : public platform::Component {
public:
    // How far the floor queries look.
    static constexpr float FLOOR_RAY_DISTANCE = 500.0f;
    // How far the all-hits query looks.
    static constexpr float OBJECTS_RAY_DISTANCE = 10000.0f;
    static constexpr float DEFAULT_PROXIMITY_RADIUS = 1.5f;

    // The registered raycaster; without one it logs the error "Camera
    // Raycast not Initialized" and gives null.
    static CameraRaycast* Instance();

    // The floor under the centre of the engine's current main camera (not
    // this raycaster's camera). position starts as the zero vector and stays
    // so on a miss; false without a main camera or on a miss.
    bool GetFloorPositionFromMiddleOfScreen(platform::Vector3& position) const;
    // The floor under the screen position, seen from this raycaster's
    // camera: (hit, point), the point the zero vector on a miss.
    std::pair<bool, platform::Vector3> GetMousePositionToTheFloor(
        platform::Vector3 mousePosition) const;
    // The nearest hit under the screen position on the given layers, as far
    // as the floor queries look.
    std::pair<bool, platform::RaycastHit> GetMouseHitPosition(platform::Vector3 mousePosition,
                                                              int layerMask) const;

    // Conversions through this raycaster's camera. Without a camera they give
    // a ray from the origin along forward and the zero vector.
    platform::Ray ScreenPointToRay(platform::Vector3 position) const;
    platform::Vector3 WorldPositionToViewportPoint(platform::Vector3 position) const;
    platform::Vector3 ScreenToViewportPoint(platform::Vector3 position) const;

    // Every hit along the ray through the screen position on all layers, in
    // the order the physics query gives them; trigger volumes only when
    // asked.
    std::vector<platform::RaycastHit> GetObjectsWithRayCast(platform::Vector3 mousePosition,
                                                            bool triggers = false) const;
    // The hits along the same ray up to the camera's far clip distance on
    // the given layers, written into the caller's buffer; returns how many.
    int GetObjectsWithRayCastNonAlloc(platform::Vector3 mousePosition,
                                      std::span<platform::RaycastHit> raycastHits,
                                      int layerMask) const;

    // The first hit whose object carries a T; with `selected`, that object
    // when it is among those hits, else the last of them. (false, null) when
    // no hit carries a T.
    template <class T>
    static std::pair<bool, platform::GameObject*> GetFirstObjectInPosition(
        std::span<const platform::RaycastHit> raycastHits,
        platform::GameObject* selected = nullptr);
    // An object carrying a T under the screen position; failing that, the T
    // in the loaded scenes whose position is nearest the floor point under
    // it, when strictly closer than proximityRadius (the first found wins a
    // tie).
    template <class T>
    std::pair<bool, platform::GameObject*> GetNearestObjectOfType(
        platform::Vector3 mousePosition, float proximityRadius = DEFAULT_PROXIMITY_RADIUS) const;

    int FooLayerMask() const { return m_fooLayerMask; }
    void SetFooLayerMask(int layerMask) { m_fooLayerMask = layerMask; }
    platform::Camera* MainCamera() const { return m_mainCamera.Get(); }

    // Field "m_fooLayerMask" (the floor layers), optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

private:
    static platform::GameObject* HitObject(const platform::RaycastHit& hit);

    int m_fooLayerMask = 0;
    platform::Ref<platform::Camera> m_mainCamera;

    static inline platform::Ref<CameraRaycast> s_instance;
};

inline platform::GameObject* CameraRaycast::HitObject(const platform::RaycastHit& hit) {
    platform::Transform* t = hit.transform();
    return t != nullptr ? t->gameObject() : nullptr;
}

template <class T>
std::pair<bool, platform::GameObject*> CameraRaycast::GetFirstObjectInPosition(
    std::span<const platform::RaycastHit> raycastHits, platform::GameObject* selected) {
    platform::GameObject* found = nullptr;
    for (const platform::RaycastHit& hit : raycastHits) {
        platform::GameObject* go = HitObject(hit);
        if (go == nullptr || go->GetComponent<T>() == nullptr)
            continue;
        found = go;
        if (selected == nullptr || go == selected)
            break;
    }
    return {found != nullptr, found};
}

template <class T>
std::pair<bool, platform::GameObject*> CameraRaycast::GetNearestObjectOfType(
    platform::Vector3 mousePosition, float proximityRadius) const {
    const std::vector<platform::RaycastHit> hits = GetObjectsWithRayCast(mousePosition);
    if (const auto under = GetFirstObjectInPosition<T>(hits); under.first)
        return under;
    const auto [onFloor, floorPoint] = GetMousePositionToTheFloor(mousePosition);
    if (!onFloor)
        return {false, nullptr};
    platform::GameObject* nearest = nullptr;
    float nearestDistance = proximityRadius;
    std::vector<T*> candidates;
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            root->GetComponentsInChildren<T>(candidates);
            for (T* candidate : candidates) {
                const float distance =
                    platform::Vector3::Distance(candidate->transform()->position(), floorPoint);
                if (distance < nearestDistance) {
                    nearestDistance = distance;
                    nearest = candidate->gameObject();
                }
            }
        }
    }
    return {nearest != nullptr, nearest};
}

}  // namespace game
