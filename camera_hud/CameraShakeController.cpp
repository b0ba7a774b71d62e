#include "camera_hud/CameraShakeController.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

namespace game {
namespace {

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

REGISTER_COMPONENT(CameraShakeController);

const bool CameraShakeController::s_runStateReset =
    platform::RunState::Register([] { s_missFrame = -1; });

CameraShakeController* CameraShakeController::Instance() {
    if (!m_instance && s_missFrame != platform::Time::frameCount()) {
        m_instance = FindInScenes();
        if (!m_instance)
            s_missFrame = platform::Time::frameCount();
    }
    return m_instance.Get();
}

void CameraShakeController::OnDestroy() {
    if (m_instance.Get() == this)
        m_instance.Reset();
}

void CameraShakeController::Deserialize(platform::JsonReader& reader) {
    const auto path = [&reader](std::string_view key, SourceSlot& slot) {
        slot.pathFromScene = reader.Has(key);
        reader.Optional(key, slot.path);
    };
    path("m_explosions", m_explosions);
    path("m_hits", m_hits);
    path("m_playerDamage", m_playerDamage);
    path("m_shots", m_shots);
    m_cameraHitCloseUpPathFromScene = reader.Has("m_cameraHitCloseUp");
    reader.Optional("m_cameraHitCloseUp", m_cameraHitCloseUpPath);
}

void CameraShakeController::Awake() {
    s_missFrame = -1;
    SetUpSources();
}

void CameraShakeController::DefaultImpulseSource(CameraImpulseType type,
                                                 platform::ImpulseSource& source) {
    struct Shape {
        float frequency, sustainTime, decayTime, impactRadius, dissipationDistance;
    };
    Shape shape{};
    switch (type) {
        case CameraImpulseType::Explosion:
            shape = {6.0f, 0.3f, 1.2f, 8.0f, 60.0f};
            break;
        case CameraImpulseType::Hits:
            shape = {10.0f, 0.1f, 0.4f, 4.0f, 25.0f};
            break;
        case CameraImpulseType::PlayerDamage:
            shape = {8.0f, 0.15f, 0.5f, 5.0f, 30.0f};
            break;
        case CameraImpulseType::Shots:
            shape = {12.0f, 0.05f, 0.25f, 3.0f, 20.0f};
            break;
    }
    source.channel = 1;
    source.amplitudeGain = 1.0f;
    source.attackTime = 0.0f;
    source.frequency = shape.frequency;
    source.sustainTime = shape.sustainTime;
    source.decayTime = shape.decayTime;
    source.impactRadius = shape.impactRadius;
    source.dissipationDistance = shape.dissipationDistance;
}

void CameraShakeController::SetUpSources() {
    constexpr CameraImpulseType kTypes[] = {CameraImpulseType::Explosion, CameraImpulseType::Hits,
                                            CameraImpulseType::PlayerDamage,
                                            CameraImpulseType::Shots};
    for (CameraImpulseType type : kTypes) {
        SourceSlot& slot = *Slot(type);
        if (slot.source)
            continue;
        platform::Transform* holder = slot.path.empty() ? nullptr : transform()->Find(slot.path);
        if (holder == nullptr) {
            if (slot.pathFromScene)
                platform::Debug::LogError("[ERROR] CameraShakeController: no impulse source at '" +
                                          slot.path + "'; using the default one");
            platform::GameObject* child =
                platform::GameObject::Create(slot.path.empty() ? "ImpulseSource" : slot.path);
            child->transform()->SetParent(transform(), false);
            holder = child->transform();
        }
        platform::ImpulseSource* source =
            holder->gameObject()->GetComponent<platform::ImpulseSource>();
        if (source == nullptr) {
            source = holder->gameObject()->AddComponent<platform::ImpulseSource>();
            DefaultImpulseSource(type, *source);
        }
        slot.source = source;
    }
    if (!m_cameraHitCloseUp) {
        platform::Transform* holder = m_cameraHitCloseUpPath.empty()
                                          ? transform()
                                          : transform()->Find(m_cameraHitCloseUpPath);
        if (holder == nullptr) {
            if (m_cameraHitCloseUpPathFromScene)
                platform::Debug::LogError(
                    "[ERROR] CameraShakeController: no CameraHitCloseUp at '" +
                    m_cameraHitCloseUpPath + "'; using the default one");
            holder = transform();
        }
        CameraHitCloseUp* closeUp = holder->gameObject()->GetComponent<CameraHitCloseUp>();
        m_cameraHitCloseUp =
            closeUp != nullptr ? closeUp : holder->gameObject()->AddComponent<CameraHitCloseUp>();
    }
}

CameraShakeController::SourceSlot* CameraShakeController::Slot(CameraImpulseType type) {
    return const_cast<SourceSlot*>(std::as_const(*this).Slot(type));
}

const CameraShakeController::SourceSlot* CameraShakeController::Slot(CameraImpulseType type) const {
    switch (type) {
        case CameraImpulseType::Explosion:
            return &m_explosions;
        case CameraImpulseType::Hits:
            return &m_hits;
        case CameraImpulseType::PlayerDamage:
            return &m_playerDamage;
        case CameraImpulseType::Shots:
            return &m_shots;
    }
    return nullptr;
}

platform::ImpulseSource* CameraShakeController::ImpulseSource(CameraImpulseType type) const {
    const SourceSlot* slot = Slot(type);
    return slot != nullptr ? slot->source.Get() : nullptr;
}

void CameraShakeController::SetImpulseSource(CameraImpulseType type,
                                             platform::ImpulseSource* source) {
    if (SourceSlot* slot = Slot(type))
        slot->source = source;
}

platform::Transform* CameraShakeController::Target() const {
    return m_target.Get();
}

void CameraShakeController::SetTarget(platform::Transform* playerTarget) {
    m_target = playerTarget;
    if (ImpulseListenerAtTarget* listener = m_currentImpulseListener.Get())
        listener->SetTarget(playerTarget);
}

void CameraShakeController::CameraChanged(ImpulseListenerAtTarget* impulseListener,
                                          platform::FramingBody* frameTransposer) {
    m_currentFrameTransposer = frameTransposer;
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
    SourceSlot* slot = Slot(impulseType);
    if (slot == nullptr)
        return;
    if (!slot->source)
        SetUpSources();  // called before the controller woke
    const platform::Vector3 velocity =
        (direction.sqrMagnitude() < 1e-10f ? DEFAULT_IMPULSE_VELOCITY : direction) * magnitude;
    if (platform::ImpulseSource* source = slot->source.Get())
        source->GenerateImpulseAt(position, velocity);
}

void CameraShakeController::DoCloseUp() {
    platform::FramingBody* body = m_currentFrameTransposer.Get();
    if (body == nullptr)
        return;
    if (!m_cameraHitCloseUp)
        SetUpSources();
    if (CameraHitCloseUp* closeUp = m_cameraHitCloseUp.Get())
        closeUp->DoHit(body);
}

}  // namespace game
