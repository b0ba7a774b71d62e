#include "city_survivors/CitySurvivorsManager.h"

#include <algorithm>

#include "city/CityData.h"
#include "city/CityManager.h"
#include "city/ConstructionHelper.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorsManager);

namespace {
// Room for the usual number of active survivors; the beds bound them.
constexpr size_t kActiveCapacity = 6;
}  // namespace

void CitySurvivorsManager::Awake() {
    s_instance = this;
    m_citySurvivorsActive.reserve(kActiveCapacity);
}

void CitySurvivorsManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

platform::Routine CitySurvivorsManager::Initialize(CityData* cityData) {
    if (cityData != nullptr) {
        for (const CitySurvivorData& survivor : cityData->m_citySurvivorsData)
            m_survivorsData.push_back(&survivor);
    }
    platform::Ref<CitySurvivorsManager> self(this);
    // The records belong to the city, which outlives this routine only while
    // the scene does: each one is looked at before the frame is given up.
    for (size_t i = 0; i < m_survivorsData.size(); ++i) {
        const CitySurvivorData* data = m_survivorsData[i];
        if (data == nullptr || !data->m_active)
            continue;
        if (platform::GameObject* actor = CreateSurvivorInstance(*data)) {
            platform::Debug::Log("City survivor created.");
            m_citySurvivorsActive.push_back({actor, data, true});
        }
        co_await platform::NextFrame{};
        if (!self)
            co_return;
    }
}

platform::GameObject* CitySurvivorsManager::CreateSurvivorInstance(
    const CitySurvivorData& citySurvivorData) {
    const auto survivorTemplate = platform::ObjectTemplate::Load(CITY_SURVIVOR_TEMPLATE);
    platform::GameObject* actor = nullptr;
    if (survivorTemplate != nullptr) {
        CityManager* city = CityManager::Instance();
        const platform::Vector3 position =
            city != nullptr ? ConstructionHelper::GetNearFreePositionForCitySurvivors(city->Grid())
                            : platform::Vector3();
        // Under the manager: the actors leave with the city scene.
        actor =
            survivorTemplate->Instantiate(position, platform::Quaternion::identity(), transform());
    }
    if (actor == nullptr) {
        platform::Debug::LogError("[ERROR] City survivor can not be created.");
        return nullptr;
    }
    actor->SetName(citySurvivorData.m_name.empty() ? std::string(CITY_SURVIVOR_TEMPLATE)
                                                   : citySurvivorData.m_name);
    return actor;
}

bool CitySurvivorsManager::GetCitySurvivorInScene(const CitySurvivorData& citySurvivorData,
                                                  platform::GameObject*& citySurvivor,
                                                  bool inUse) const {
    citySurvivor = nullptr;
    for (const SpawnedSurvivor& spawned : m_citySurvivorsActive) {
        if (spawned.m_inUse == inUse && spawned.m_data == &citySurvivorData && spawned.m_actor) {
            citySurvivor = spawned.m_actor.Get();
            return true;
        }
    }
    return false;
}

void CitySurvivorsManager::RemoveCitySurvivor(const CitySurvivorData& citySurvivorData) {
    const auto found =
        std::find_if(m_citySurvivorsActive.begin(), m_citySurvivorsActive.end(),
                     [&](const SpawnedSurvivor& spawned) {
                         return spawned.m_inUse && spawned.m_data == &citySurvivorData;
                     });
    if (found == m_citySurvivorsActive.end())
        return;
    platform::GameObject* actor = found->m_actor.Get();
    m_citySurvivorsActive.erase(found);
    if (actor != nullptr)
        platform::Object::Destroy(actor);
}

}  // namespace game
