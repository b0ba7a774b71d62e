// The owner of the floating canvas: every UI element that follows a world
// object (damage numbers, action bubbles, task bars, markers, speech
// bubbles) is registered here and placed once per frame, after every other
// update, at its object's point on the screen.
#pragma once

#include <string>
#include <vector>

#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "platform/log/Debug.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "ui/floating/FloatingUI.h"

namespace game {

class GenericFloatingTaskUI;

class FloatingUIManager : public platform::Component {
public:
    // The active manager, or null.
    static FloatingUIManager* Instance() { return s_instance.Get(); }
    // Creators of floating elements test this first and create nothing
    // without a manager.
    static bool IsAvailable() { return static_cast<bool>(s_instance); }

    // Takes an element object made by the caller, puts it under the
    // floating canvas (its local placement kept) and makes it follow
    // `transformToFollow`. An object without FloatingUI is destroyed
    // (logged). An element registered already keeps its one entry.
    void RegisterFloatingObject(platform::GameObject* floatingInstance,
                                platform::Transform* transformToFollow);
    // A new element from the template (its pool's instance with `usePool`,
    // else a new copy), registered; its T, or null on any failure (logged).
    template <class T>
    T* RegisterAndInstantiateFloatingObject(const platform::GameObject* floatingObjectPrefab,
                                            platform::Transform* transformToFollow, bool usePool);

    // A task bar over a fixed point, from the task bar template: a "Task
    // Dummy" object there is followed and destroyed with the bar. With a
    // duration above 0 the bar runs by itself. Null without a template.
    GenericFloatingTaskUI* CreateGenericTask(const platform::Vector3& position, float duration);
    // The same over a moving object, `offset` being the bar's dynamic
    // offset; null when `parent` is null.
    GenericFloatingTaskUI* CreateGenericTask(platform::Transform* parent,
                                             const platform::Vector3& offset, float duration);
    // Destroys the element's object; its entry goes at the next pass.
    void RecycleFloatingObject(FloatingUI* floatingObject);
    // Moves a speech bubble under the intro canvas (nothing without one) or
    // back under the manager's object, keeping its world position.
    void UseIntroFloatingParent(platform::Component* floatingSpeechBubbleUIInstance,
                                bool introMode);

    void SetMainCamera(platform::Camera* mainCamera) { m_mainCamera = mainCamera; }
    platform::Camera* MainCamera() const { return m_mainCamera.Get(); }
    bool CanUpdatePositions() const { return static_cast<bool>(m_mainCamera); }

    // Places one element now, reading the camera; nothing without one.
    // `deltaTime` is not used by the placement.
    void UpdateFloatingObject(FloatingUI* floatingObject, float deltaTime, bool skipSecurityChecks);
    // With the camera values computed. Unless skipped, nothing happens for
    // an invalid or inactive element or without a camera.
    void UpdateFloatingObject(FloatingUI* floatingObject, const platform::Vector3& camPos,
                              const platform::Vector3& camFwd, float proj, float deltaTime,
                              bool skipSecurityChecks);

    // The parts, when the manager is built in code.
    void SetUiCanvas(platform::Canvas* canvas) { m_uiCanvas = canvas; }
    void SetIntroFloatingUiCanvas(platform::Canvas* canvas) { m_introFloatingUiCanvas = canvas; }
    // A prefab (core/pools/Prefabs.h) carrying GenericFloatingTaskUI.
    void SetGenericTaskPrefab(const platform::GameObject* prefab) { m_genericTaskPrefab = prefab; }
    void SetScaleRange(float minScale, float maxScale) {
        m_minScale = minScale;
        m_maxScale = maxScale;
    }
    void SetReferenceDistance(float distance) { m_referenceDistance = distance; }
    // Registered entries in order, including those the next pass drops.
    const std::vector<platform::Ref<FloatingUI>>& FloatingObjects() const {
        return m_floatingObjects;
    }

    // The first manager becomes the instance; a later one stays, unused.
    void Awake() override;
    // The scene's main camera becomes the placement camera.
    void Start() override;
    // The per-frame pass: drops entries whose element or followed object is
    // gone and places every active one.
    void LateUpdate() override;
    void OnDestroy() override;
    // Fields "m_minScale", "m_maxScale", "m_referenceDistance",
    // "m_uiCanvas", "m_introFloatingUiCanvas" (paths below the manager; no
    // canvas path: the manager's own object), "m_genericTaskPrefab" (a
    // template id), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Transform* CanvasTransform() const;
    GenericFloatingTaskUI* CreateTaskFollowingDummy(platform::GameObject* dummy, float duration);
    static float ProjectionFactor(const platform::Camera& camera);

    platform::Ref<platform::Canvas> m_uiCanvas;
    float m_minScale = 1.0f;
    float m_maxScale = 3.0f;
    float m_referenceDistance = 100.0f;
    platform::Ref<platform::Canvas> m_introFloatingUiCanvas;
    const platform::GameObject* m_genericTaskPrefab = nullptr;
    std::vector<platform::Ref<FloatingUI>> m_floatingObjects;
    platform::Ref<platform::Camera> m_mainCamera;
    std::string m_uiCanvasPath;
    std::string m_introCanvasPath;

    static inline platform::Ref<FloatingUIManager> s_instance;
};

template <class T>
T* FloatingUIManager::RegisterAndInstantiateFloatingObject(
    const platform::GameObject* floatingObjectPrefab, platform::Transform* transformToFollow,
    bool usePool) {
    if (floatingObjectPrefab == nullptr)
        return nullptr;
    T* element = nullptr;
    platform::GameObject* instance = nullptr;
    if (usePool) {
        PoolManager* pools = PoolManager::Instance();
        element = pools != nullptr ? pools->GetInstance<T>(floatingObjectPrefab) : nullptr;
        if (element == nullptr) {
            platform::Debug::LogError("[ERROR] Doesn't exist pool for " +
                                      floatingObjectPrefab->name() +
                                      ". You should create a pool before calling this method.");
            return nullptr;
        }
        instance = element->gameObject();
    } else {
        instance = Prefabs::Instantiate(floatingObjectPrefab);
        if (instance == nullptr)
            return nullptr;
        element = instance->GetComponent<T>();
        if (element == nullptr) {
            platform::Debug::LogError("[ERROR] Floating template " + floatingObjectPrefab->name() +
                                      " has no " + TypeNameOf<T>());
            // Nobody would own the copy: it would float for good.
            platform::Object::Destroy(instance);
            return nullptr;
        }
    }
    const bool floats = instance->GetComponent<FloatingUI>() != nullptr;
    RegisterFloatingObject(instance, transformToFollow);  // without FloatingUI: logged, destroyed
    return floats ? element : nullptr;
}

}  // namespace game
