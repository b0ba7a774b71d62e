/*
 * Spawns scene actors for survivor records and keeps track of them in m_citySurvivorsActive.
 * Initialize collects the records and awaits one spawn after another, while
 * CitySurvivorStatusChange starts a single spawn or a removal later on. Both ways of spawning lead
 * to CreateSurvivorInstance, whose callback enters the actor in the list and in the CityManager;
 * RemoveCitySurvivor takes it out of both.
 */
#include "city_survivors/CitySurvivorsManager.h"

#include <algorithm>
#include <memory>

#include "city/CityData.h"
#include "city/CityManager.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorGenerationData.h"
#include "city_survivors/CitySurvivorInitBootstrap.h"
#include "city_survivors/CitySurvivorInventoryUser.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorsManager);

void CitySurvivorsManager::Awake() {
    s_instance = this;
    m_citySurvivorsActive.reserve(ACTIVE_CAPACITY);
    // An inventory user already on the object is kept, so a second one is added only when the
    // lookup finds none.
    m_citySurvivorInventoryUser = GetComponent<CitySurvivorInventoryUser>();
    if (!m_citySurvivorInventoryUser)
        m_citySurvivorInventoryUser = gameObject()->AddComponent<CitySurvivorInventoryUser>();
}

void CitySurvivorsManager::OnDestroy() {
    s_instance.Reset();
}

// The pointers are borrowed from the city's records, which must stay alive while the spawning
// runs. A null city adds no records.
platform::Routine CitySurvivorsManager::Initialize(CityData* cityData) {
    if (cityData != nullptr) {
        for (const auto& survivor : cityData->m_citySurvivorsData)
            m_survivorsData.push_back(survivor.get());
    }
    co_await CreateSurvivors();
}

platform::Routine CitySurvivorsManager::CreateSurvivors() {
    // By index: a record hired meanwhile is spawned by its status change.
    const size_t count = m_survivorsData.size();
    for (size_t i = 0; i < count; ++i)
        co_await CreateSurvivor(m_survivorsData[i]);
}

platform::Routine CitySurvivorsManager::CreateSurvivor(CitySurvivorData* citySurvivorData) {
    co_await CreateSurvivorInstance(citySurvivorData);
}

// Starts the spawn and then waits frame by frame until the callback has answered, which is what
// makes CreateSurvivors work one record at a time.
platform::Routine CitySurvivorsManager::CreateSurvivorInstance(CitySurvivorData* citySurvivorData) {
    if (citySurvivorData == nullptr || !citySurvivorData->Active())
        co_return;
    // Shared with the callback, which may come after this routine stopped.
    auto reported = std::make_shared<bool>(false);
    platform::Ref<CitySurvivorsManager> self(this);
    CitySurvivorInitBootstrap::CreateCitySurvivor(
        citySurvivorData, false, [self, reported](bool success, InitBootstrap* bootstrap) {
            *reported = true;
            auto* survivorBootstrap = dynamic_cast<CitySurvivorInitBootstrap*>(bootstrap);
            CitySurvivor* actor =
                survivorBootstrap != nullptr ? survivorBootstrap->GetCitySurvivor() : nullptr;
            if (!success || actor == nullptr) {
                platform::Debug::LogError("[ERROR] City survivor can not be created.");
                return;
            }
            // The manager went away while the actor was being made. The actor is recycled, as no
            // list would hold it otherwise.
            if (!self) {
                survivorBootstrap->InitBootstrapRecycle(false);
                return;
            }
            platform::Debug::Log("City survivor created.");
            self->m_citySurvivorsActive.emplace_back(actor);
            // Lookups by CitySurvivorStatusChange and RemoveCitySurvivor ask for in-use actors, so
            // without this flag they would miss the new one.
            actor->SetInUse(true);
            if (CityManager* city = CityManager::Instance())
                city->AddCityItem(actor);
        });
    // The callback sets the flag before its early returns, so a failed spawn ends the wait too. An
    // answer given during the call itself skips the wait.
    while (!*reported)
        co_await platform::WaitForEndOfFrame{};
}

// An active record is looked up first, so a repeated call for a survivor already shown doesn't
// spawn a second actor.
void CitySurvivorsManager::CitySurvivorStatusChange(CitySurvivorData* data) {
    if (data == nullptr)
        return;
    if (data->Active()) {
        CitySurvivor* shown = nullptr;
        if (!GetCitySurvivorInScene(*data, shown, true))
            StartCoroutine(CreateSurvivor(data));
    } else {
        RemoveCitySurvivor(*data);
    }
}

// Records are compared by address, so a copy with the same id doesn't match.
bool CitySurvivorsManager::GetCitySurvivorInScene(const CitySurvivorData& citySurvivorData,
                                                  CitySurvivor*& citySurvivor, bool inUse) const {
    citySurvivor = nullptr;
    for (const platform::Ref<CitySurvivor>& spawned : m_citySurvivorsActive) {
        CitySurvivor* actor = spawned.Get();
        if (actor != nullptr && actor->InUse() == inUse &&
            actor->CitySurvivorData() == &citySurvivorData) {
            citySurvivor = actor;
            return true;
        }
    }
    return false;
}

void CitySurvivorsManager::RemoveCitySurvivor(const CitySurvivorData& citySurvivorData) {
    CitySurvivor* actor = nullptr;
    if (!GetCitySurvivorInScene(citySurvivorData, actor, true))
        return;
    actor->SetInUse(false);
    // Also drops entries whose actor is already gone. The actor leaves the list and the city
    // before it is recycled or destroyed below, while the pointer is still good.
    std::erase_if(m_citySurvivorsActive, [actor](const platform::Ref<CitySurvivor>& spawned) {
        return !spawned || spawned.Get() == actor;
    });
    if (CityManager* city = CityManager::Instance())
        city->RemoveCityItem(actor);
    if (auto* bootstrap = actor->GetComponent<CitySurvivorInitBootstrap>())
        bootstrap->InitBootstrapRecycle(false);
    else
        platform::Object::Destroy(actor->gameObject());
}

}  // namespace game
