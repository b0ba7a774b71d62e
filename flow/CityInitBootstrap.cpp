#include "flow/CityInitBootstrap.h"

#include "city/CityData.h"
#include "city/CityManager.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "combat/PlayerMeleeWeaponSequence.h"
#include "items/crafting/CraftingController.h"
#include "items/inventory/InventoryPool.h"
#include "needs/VitalChargerManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "presentation/ObjRenderer.h"
#include "presentation/world/DayNightManager.h"
#include "save/SaveGameManager.h"
#include "ui/GameUI.h"

namespace game {

REGISTER_COMPONENT(CityInitBootstrap);

bool CityInitBootstrap::SetupContextFromLoadingData(const GenericDataContainer* /*dataContainer*/) {
    return true;
}

void CityInitBootstrap::SetupCityInventories(SurvivorPlayer* player) {
    if (player == nullptr || player != SurvivorPlayer::MainLocalPlayer())
        return;
    for (CityItemData* chest : player->CityData().GetAllCityChest()) {
        if (chest->Inventory() != nullptr)
            player->InventoryPool().AddInventory(chest->Inventory());
    }
}

void CityInitBootstrap::RemoveCityInventories(SurvivorPlayer* player) {
    if (player == nullptr || player != SurvivorPlayer::MainLocalPlayer())
        return;
    for (CityItemData* chest : player->CityData().GetAllCityChest()) {
        if (chest->Inventory() != nullptr)
            player->InventoryPool().RemoveInventory(chest->Inventory());
    }
}

platform::Routine CityInitBootstrap::StartInitRoutine() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    CityManager* city = CityManager::Instance();
    if (player == nullptr || city == nullptr) {
        CancelInitBootstrap(player == nullptr ? "[ERROR] The city needs a main local player."
                                              : "[ERROR] The city needs a city manager.");
        co_return;
    }
    platform::Ref<SurvivorPlayer> playerRef(player);

    if (!player->BuiltInitialCity()) {
        // The record is replaced in place: the player owns its city.
        std::unique_ptr<CityData> initial = city->InitialCity().Clone();
        CityData& own = player->CityData();
        own.m_buildingData = std::move(initial->m_buildingData);
        own.m_cityItemsData = std::move(initial->m_cityItemsData);
        own.m_technologiesLevelData = std::move(initial->m_technologiesLevelData);
        own.m_cityObjectsDestroyed = std::move(initial->m_cityObjectsDestroyed);
        // A player rebuilt from the initial city (one whose city holds no
        // building any more) keeps the survivors it hired.
        if (own.m_citySurvivorsData.empty())
            own.m_citySurvivorsData = std::move(initial->m_citySurvivorsData);
        if (CraftingController* crafting = CraftingController::Instance())
            crafting->OverrideCityData(&own);
        // The new city is a change of the save: the save at the end of the
        // start-up writes it, or a player leaving at once would lose it.
        if (SaveGameManager* save = SaveGameManager::Instance())
            save->SetAnythingChanged(true);
    }
    if (GameUI* ui = GameUI::Instance())
        ui->InitializeUI(GameUiType::PlayerDefault);
    city->SetIsBuildingCity(true);

    co_await city->Initialize(&player->CityData());
    if (!playerRef) {
        CancelInitBootstrap("[ERROR] The main local player went away while the city was built.");
        co_return;
    }
    // The stations follow the benches' crafting tasks from here on.
    if (VitalChargerManager* chargers = VitalChargerManager::InstanceIfAny())
        chargers->Initialize();

    m_ranFtue = !player->IsFtueCompleted();
    if (m_ranFtue)
        co_await city->InitializeFtue();
    else
        city->InitializeAutoWindowsInitBootstrap();

    if (CitySurvivorsManager* survivors = CitySurvivorsManager::Instance()) {
        co_await survivors->Initialize(&player->CityData());
        if (!playerRef) {
            CancelInitBootstrap(
                "[ERROR] The main local player went away while the survivors were placed.");
            co_return;
        }
    }

    RequestSurvivorPortraits(player->CityData());
    player->SetBuiltInitialCity(true);
    if (SaveGameManager* save = SaveGameManager::Instance()) {
        save->SetSuppressAutoSave(false);
        save->AutoSave(false);
    }
    city->SetIsBuildingCity(false);
    if (!DayNightManager::IsSet())
        DayNightManager::SetTimeOfDay(DayNightEnum::UseGameClock);
    SetupCityInventories(player);
    PlayerMeleeWeaponSequence::LockMeleeAttacks = false;
    FinishInitBootstrap();
}

void CityInitBootstrap::RequestSurvivorPortraits(CityData& city) {
    ObjRenderer* renderer = ObjRenderer::Instance();
    if (renderer == nullptr || !renderer->CacheManager().CacheSystemEnabled())
        return;
    ThumbnailsCache& cache = renderer->CacheManager();
    for (const auto& survivor : city.m_citySurvivorsData) {
        const int slot = survivor->ThumbnailIndex();
        std::shared_ptr<platform::Texture2D> picture;
        if (cache.GetCachedThumbnail(slot, ObjRenderer::PHOTO_WIDTH, ObjRenderer::PHOTO_HEIGHT,
                                     picture)) {
            cache.ReserveSlot(slot);
            // Only the file was wanted here: the screens load it when they
            // show the survivor.
            cache.FreeThumbnailMemory(slot);
            continue;
        }
        ObjRendererRequestPtr request;
        renderer->CreateCitySurvivorThumbnail(*survivor, ObjRendererRequestModeEnum::Photo,
                                              request);
    }
}

void CityInitBootstrap::FinishInitBootstrap() {
    if (!m_initErrors.HasErrors())
        s_active = this;
    SceneInitBootstrap::FinishInitBootstrap();
}

void CityInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    RemoveCityInventories(SurvivorPlayer::MainLocalPlayer());
    SceneInitBootstrap::InitBootstrapRecycle(recycleAllCall);
    if (s_active == this)
        s_active.Reset();
}

void CityInitBootstrap::OnDestroy() {
    if (s_active == this)
        InitBootstrapRecycle(true);
    SceneInitBootstrap::OnDestroy();
}

}  // namespace game
