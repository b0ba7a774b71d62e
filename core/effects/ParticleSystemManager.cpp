#include "core/effects/ParticleSystemManager.h"

#include "core/effects/ParticleBurstQuantity.h"
#include "core/pools/Prefabs.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"

namespace game {

REGISTER_COMPONENT(ParticleSystemManager);

namespace {
constexpr std::string_view kResourceTemplate = "ParticleSystemManager";
}  // namespace

ParticleSystemManager* ParticleSystemManager::Instance() {
    if (ParticleSystemManager* manager = s_instance.Get())
        return manager;
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            if (auto* found = root->GetComponentInChildren<ParticleSystemManager>()) {
                s_instance = found;
                return found;
            }
        }
    }
    platform::ContentErrors errors;
    auto tmpl = platform::ObjectTemplate::Load(kResourceTemplate, &errors);
    platform::GameObject* go = tmpl ? tmpl->Instantiate() : nullptr;
    auto* manager = go != nullptr ? go->GetComponent<ParticleSystemManager>() : nullptr;
    if (manager == nullptr) {
        platform::Debug::LogError("ParticleSystemManager prefab must exist in Resources folder");
        if (go != nullptr)
            platform::Object::Destroy(go);
        return nullptr;
    }
    go->SetName(kResourceTemplate);
    s_instance = manager;
    return manager;
}

void ParticleSystemManager::Deserialize(platform::JsonReader& reader) {
    std::string templateId;
    if (reader.Optional("debugParticle", templateId) && !templateId.empty()) {
        m_debugParticleTemplate = platform::ObjectTemplate::Load(templateId, &reader.Errors());
        if (!m_debugParticleTemplate)
            reader.Error("debugParticle", "cannot load template '" + templateId + "'");
    }
}

void ParticleSystemManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void ParticleSystemManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

platform::GameObject* ParticleSystemManager::DebugParticle() {
    // The template named in the scene becomes a prefab on first use, not
    // while the scene is being built.
    if (!m_debugParticle && m_debugParticleTemplate)
        m_debugParticle = Prefabs::Get(m_debugParticleTemplate);
    return m_debugParticle.Get();
}

void ParticleSystemManager::SetDebugParticle(platform::GameObject* prefab) {
    m_debugParticle = prefab;
    m_debugParticleTemplate.reset();
}

platform::GameObject* ParticleSystemManager::CacheParticleSystem(platform::GameObject* effect,
                                                                 bool alreadyInstantiated) {
    if (effect == nullptr)
        return nullptr;
    const int key = effect->GetInstanceID();
    if (auto it = m_particleObjectReferences.find(key); it != m_particleObjectReferences.end()) {
        if (it->second.instantiatedObject)
            return nullptr;
        // Its copy was destroyed behind the manager's back: cache it anew.
        m_particleObjectReferences.erase(it);
    }
    platform::GameObject* copy = effect;
    if (!alreadyInstantiated) {
        platform::GameObject* debug = DebugParticle();
        copy = Prefabs::Instantiate(debug != nullptr ? debug : effect, transform());
        if (copy == nullptr)
            return nullptr;
    }
    ParticleCacheData data;
    data.instantiatedObject = copy;
    for (ParticleBurstQuantity* burst :
         copy->GetComponentsInChildren<ParticleBurstQuantity>(true)) {
        data.burstQuantity.emplace_back(burst);
        data.cachedParticleSystem.emplace_back(burst->GetComponent<platform::ParticleSystem>());
    }
    data.cachedTransform = copy->transform();
    data.originalRotation = copy->transform()->rotation();
    data.ownedCopy = !alreadyInstantiated;
    m_particleObjectReferences.emplace(key, std::move(data));
    copy->SetActive(false);
    return copy;
}

ParticleSystemManager::ParticleCacheData* ParticleSystemManager::PrepareUse(
    platform::GameObject* effect, const platform::Vector3& position,
    const platform::Vector3& direction, bool useDefaultRotation, bool autoCache) {
    auto it = m_particleObjectReferences.find(effect->GetInstanceID());
    if (it == m_particleObjectReferences.end() || !it->second.instantiatedObject) {
        if (!autoCache) {
            platform::Debug::LogError(platform::Format(
                "Particles: {0} are not cached and you are calling this with _autoCache: false",
                effect->name()));
        }
        CacheParticleSystem(effect, false);
        it = m_particleObjectReferences.find(effect->GetInstanceID());
        if (it == m_particleObjectReferences.end())
            return nullptr;
    }
    ParticleCacheData& data = it->second;
    platform::Transform* t = data.cachedTransform.Get();
    if (t == nullptr)
        return nullptr;
    t->SetPosition(position);
    t->SetRotation(useDefaultRotation ? data.originalRotation
                                      : platform::Quaternion::LookRotation(direction));
    t->gameObject()->SetActive(true);
    return &data;
}

void ParticleSystemManager::Play(platform::GameObject* effect, const platform::Vector3& position,
                                 bool autoCache) {
    Play(effect, position, platform::Vector3::forward(), true, autoCache);
}

void ParticleSystemManager::Play(platform::GameObject* effect, const platform::Vector3& position,
                                 const platform::Vector3& direction, bool autoCache) {
    Play(effect, position, direction, false, autoCache);
}

void ParticleSystemManager::Play(platform::GameObject* effect, const platform::Vector3& position,
                                 const platform::Vector3& direction, bool useDefaultRotation,
                                 bool autoCache) {
    if (effect == nullptr)
        return;
    ParticleCacheData* data =
        PrepareUse(effect, position, direction, useDefaultRotation, autoCache);
    if (data == nullptr || data->cachedParticleSystem.empty())
        return;
    StartCoroutine(PlayAtEndOfFrame(data->cachedParticleSystem.front()));
}

platform::Routine ParticleSystemManager::PlayAtEndOfFrame(
    platform::Ref<platform::ParticleSystem> system) {
    co_await platform::WaitForEndOfFrame();
    if (platform::ParticleSystem* ps = system.Get())
        ps->Play(true);
}

void ParticleSystemManager::Emit(platform::GameObject* effect, const platform::Vector3& position,
                                 bool autoCache) {
    Emit(effect, position, platform::Vector3::forward(), 0, true, autoCache);
}

void ParticleSystemManager::Emit(platform::GameObject* effect, const platform::Vector3& position,
                                 const platform::Vector3& direction, bool autoCache) {
    Emit(effect, position, direction, 0, false, autoCache);
}

void ParticleSystemManager::Emit(platform::GameObject* effect, const platform::Vector3& position,
                                 int quantity, bool autoCache) {
    Emit(effect, position, platform::Vector3::forward(), quantity, true, autoCache);
}

void ParticleSystemManager::Emit(platform::GameObject* effect, const platform::Vector3& position,
                                 const platform::Vector3& direction, int quantity, bool autoCache) {
    Emit(effect, position, direction, quantity, false, autoCache);
}

void ParticleSystemManager::Emit(platform::GameObject* effect, const platform::Vector3& position,
                                 const platform::Vector3& direction, int quantity,
                                 bool useDefaultRotation, bool autoCache) {
    if (effect == nullptr) {
        platform::Debug::LogError("[ERROR] Calling particlesystem emit with null particle");
        return;
    }
    ParticleCacheData* data =
        PrepareUse(effect, position, direction, useDefaultRotation, autoCache);
    if (data == nullptr)
        return;
    for (size_t i = 0; i < data->cachedParticleSystem.size(); ++i) {
        platform::ParticleSystem* system = data->cachedParticleSystem[i].Get();
        if (system == nullptr)
            continue;
        if (quantity != 0) {
            system->Emit(quantity);
            continue;
        }
        const ParticleBurstQuantity* burst = data->burstQuantity[i].Get();
        if (burst == nullptr)
            continue;
        if (burst->probability >= 1.0f || burst->probability > platform::Random::value())
            system->Emit(burst->burstQuantity);
    }
}

void ParticleSystemManager::CleanUp() {
    for (auto& [key, data] : m_particleObjectReferences) {
        for (const auto& system : data.cachedParticleSystem) {
            if (platform::ParticleSystem* ps = system.Get())
                platform::Object::Destroy(ps->gameObject());
        }
        // A copy whose root holds no system would otherwise stay for good.
        if (data.ownedCopy)
            platform::Object::Destroy(data.instantiatedObject.Get());
    }
    m_particleObjectReferences.clear();
}

}  // namespace game
