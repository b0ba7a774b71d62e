#include "ui/floating/FloatingUIManager.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/floating/GenericFloatingTaskUI.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

REGISTER_COMPONENT(FloatingUIManager);

void FloatingUIManager::Awake() {
    if (!s_instance)
        s_instance = this;
    if (!m_uiCanvasPath.empty())
        m_uiCanvas = FindWidgetPart<platform::Canvas>(*this, m_uiCanvasPath, "m_uiCanvas");
    if (!m_introCanvasPath.empty()) {
        m_introFloatingUiCanvas =
            FindWidgetPart<platform::Canvas>(*this, m_introCanvasPath, "m_introFloatingUiCanvas");
    }
}

void FloatingUIManager::Start() {
    m_mainCamera = platform::Camera::main();
}

void FloatingUIManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance = nullptr;
}

platform::Transform* FloatingUIManager::CanvasTransform() const {
    platform::Canvas* canvas = m_uiCanvas.Get();
    return canvas != nullptr ? canvas->transform() : transform();
}

void FloatingUIManager::RegisterFloatingObject(platform::GameObject* floatingInstance,
                                               platform::Transform* transformToFollow) {
    if (floatingInstance == nullptr)
        return;
    FloatingUI* floating = floatingInstance->GetComponent<FloatingUI>();
    if (floating == nullptr) {
        platform::Debug::LogError("You need to add FloatingUI component to floatingObject prefab");
        platform::Object::Destroy(floatingInstance);
        return;
    }
    floatingInstance->transform()->SetParent(CanvasTransform(), false);
    floating->m_floatingUIManager = this;
    floating->FollowTransform(transformToFollow);
    UpdateFloatingObject(floating, 999.0f, false);
    // A pooled element handed out again is still listed while its followed
    // object lives: a second entry would place it twice a frame, and the
    // list would grow with every reuse.
    for (const platform::Ref<FloatingUI>& entry : m_floatingObjects) {
        if (entry.Get() == floating)
            return;
    }
    m_floatingObjects.emplace_back(floating);
}

GenericFloatingTaskUI* FloatingUIManager::CreateTaskFollowingDummy(platform::GameObject* dummy,
                                                                   float duration) {
    auto* bar = RegisterAndInstantiateFloatingObject<GenericFloatingTaskUI>(
        m_genericTaskPrefab, dummy->transform(), false);
    if (bar == nullptr) {
        // No bar owns the dummy, so it would stay in the scene for good.
        platform::Object::Destroy(dummy);
        return nullptr;
    }
    bar->SetValue(0.0f);
    bar->FollowToDestroy = dummy;
    if (duration > 0.0f)
        bar->SetAutoDestroyTimer(duration);
    return bar;
}

GenericFloatingTaskUI* FloatingUIManager::CreateGenericTask(const platform::Vector3& position,
                                                            float duration) {
    platform::GameObject* dummy = platform::GameObject::Create("Task Dummy");
    dummy->transform()->SetPosition(position);
    return CreateTaskFollowingDummy(dummy, duration);
}

GenericFloatingTaskUI* FloatingUIManager::CreateGenericTask(platform::Transform* parent,
                                                            const platform::Vector3& offset,
                                                            float duration) {
    if (parent == nullptr)
        return nullptr;
    GenericFloatingTaskUI* bar =
        CreateTaskFollowingDummy(platform::GameObject::Create("Task Dummy"), duration);
    if (bar != nullptr && bar->FloatingUI() != nullptr)
        bar->FloatingUI()->SetFollowTransform(parent, offset);
    return bar;
}

void FloatingUIManager::RecycleFloatingObject(FloatingUI* floatingObject) {
    if (floatingObject != nullptr)
        platform::Object::Destroy(floatingObject->gameObject());
}

void FloatingUIManager::UseIntroFloatingParent(platform::Component* floatingSpeechBubbleUIInstance,
                                               bool introMode) {
    if (floatingSpeechBubbleUIInstance == nullptr)
        return;
    platform::Transform* bubble = floatingSpeechBubbleUIInstance->transform();
    if (!introMode) {
        bubble->SetParent(transform(), true);
        return;
    }
    if (platform::Canvas* intro = m_introFloatingUiCanvas.Get())
        bubble->SetParent(intro->transform(), true);
}

float FloatingUIManager::ProjectionFactor(const platform::Camera& camera) {
    // The tangent of the whole field of view, not of its half.
    return std::tan(camera.fieldOfView() * platform::Mathf::PI / 180.0f);
}

void FloatingUIManager::UpdateFloatingObject(FloatingUI* floatingObject, float deltaTime,
                                             bool skipSecurityChecks) {
    platform::Camera* camera = m_mainCamera.Get();
    if (camera == nullptr)
        return;
    platform::Transform* cam = camera->transform();
    UpdateFloatingObject(floatingObject, cam->position(), cam->forward(), ProjectionFactor(*camera),
                         deltaTime, skipSecurityChecks);
}

void FloatingUIManager::UpdateFloatingObject(FloatingUI* floatingObject,
                                             const platform::Vector3& camPos,
                                             const platform::Vector3& camFwd, float proj,
                                             float /*deltaTime*/, bool skipSecurityChecks) {
    platform::Camera* camera = m_mainCamera.Get();
    // Without the camera there is nothing to project with, checks or not.
    if (floatingObject == nullptr || camera == nullptr)
        return;
    if (!skipSecurityChecks && (!floatingObject->IsValid() || !floatingObject->IsActive()))
        return;
    floatingObject->UpdatePositionInScreen(*camera, camPos, camFwd, proj, m_minScale, m_maxScale,
                                           m_referenceDistance);
}

void FloatingUIManager::LateUpdate() {
    platform::Camera* camera = m_mainCamera.Get();
    if (camera == nullptr)
        return;
    platform::Transform* cam = camera->transform();
    const platform::Vector3 camPos = cam->position();
    const platform::Vector3 camFwd = cam->forward();
    const float proj = ProjectionFactor(*camera);
    for (size_t i = 0; i < m_floatingObjects.size();) {
        FloatingUI* floating = m_floatingObjects[i].Get();
        if (floating == nullptr || !floating->IsValid()) {
            m_floatingObjects.erase(m_floatingObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (floating->IsActive()) {
            floating->UpdatePositionInScreen(*camera, camPos, camFwd, proj, m_minScale, m_maxScale,
                                             m_referenceDistance);
        }
        ++i;
    }
}

void FloatingUIManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_minScale", m_minScale);
    reader.Optional("m_maxScale", m_maxScale);
    reader.Optional("m_referenceDistance", m_referenceDistance);
    reader.Optional("m_uiCanvas", m_uiCanvasPath);
    reader.Optional("m_introFloatingUiCanvas", m_introCanvasPath);
    std::string prefab;
    if (reader.Optional("m_genericTaskPrefab", prefab) && !prefab.empty())
        m_genericTaskPrefab = Prefabs::Get(prefab);
}

}  // namespace game
