#include "camera_hud/CameraShakeController.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace game {
namespace {
platform::Ref<CameraShakeController> s_instance;

CameraShakeController* FindInScenes() {
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            if (auto* found = root->GetComponentInChildren<CameraShakeController>(true))
                return found;
        }
    }
    return nullptr;
}
}  // namespace

REGISTER_COMPONENT(ImpulseListenerAtTarget);
REGISTER_COMPONENT(CameraShakeController);

void ImpulseListenerAtTarget::SetTarget(platform::Transform* target) {
    m_target = target;
}

platform::Transform* ImpulseListenerAtTarget::Target() const {
    return m_target.Get();
}

CameraShakeController* CameraShakeController::Instance() {
    if (!s_instance)
        s_instance = FindInScenes();
    return s_instance.Get();
}

void CameraShakeController::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void CameraShakeController::SetTarget(platform::Transform* playerTarget) {
    m_target = playerTarget;
    if (ImpulseListenerAtTarget* listener = m_currentImpulseListener.Get())
        listener->SetTarget(playerTarget);
}

void CameraShakeController::CameraChanged(ImpulseListenerAtTarget* impulseListener) {
    if (impulseListener == nullptr)
        return;
    impulseListener->SetTarget(m_target.Get());
    m_currentImpulseListener = impulseListener;
    m_hasFoundListener = true;
}

void CameraShakeController::DoImpulse(const platform::Vector3& position,
                                      const platform::Vector3& direction,
                                      CameraImpulseType impulseType, float magnitude) {
    if (!m_hasFoundListener)
        platform::Debug::LogError("[ERROR] Can't find any impulse listener. This shouldn't happen");
    const int index = static_cast<int>(impulseType);
    if (index < 0 || index >= static_cast<int>(m_sources.size()))
        return;
    const platform::Vector3 velocity =
        (direction.sqrMagnitude() < 1e-10f ? DEFAULT_IMPULSE_VELOCITY : direction) * magnitude;
    m_sources[static_cast<size_t>(index)].GenerateImpulseAt(position, velocity);
}

void CameraShakeController::DoCloseUp() {}

const CameraImpulseSource& CameraShakeController::ImpulseSource(CameraImpulseType type) const {
    return m_sources.at(static_cast<size_t>(type));
}

}  // namespace game
