/*
 * Brings a survivor actor into a scene and sets it up in steps. CreateCitySurvivor takes an actor
 * that is not in use or loads one from the item's template; StartOn then claims it, stores actor
 * and data in its bootstrap and starts the initialization. StartInitRoutine places the actor,
 * dresses it, waits for its weapon and registers it with the inventory user. Failures before the
 * start are reported through the callback with false and a null actor. InitBootstrapRecycle
 * withdraws the object from hearing, vision and the client registry and destroys it.
 */
#include "city_survivors/CitySurvivorInitBootstrap.h"

#include <memory>
#include <vector>

#include "actors/stats/ActorAnchorModule.h"
#include "city/CityData.h"
#include "city/CityGrid.h"
#include "city/CityItemSO.h"
#include "city/CityManager.h"
#include "city/CommanderManager.h"
#include "city/ConstructionHelper.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorGenerationData.h"
#include "city_survivors/CitySurvivorInventoryUser.h"
#include "city_survivors/CitySurvivorSO.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "core/pools/AssetLoader.h"
#include "creatures/HearingController.h"
#include "creatures/HearingListener.h"
#include "creatures/VisualController.h"
#include "creatures/VisualTarget.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/IKSolvers.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/SurvivorPlayer.h"
#include "player/ToggleGrabWeaponIK.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorInitBootstrap);

// Returns the first actor that is neither in use nor about to be destroyed, or null, looking
// through the persistent scene as well. Pending ones are skipped because they can still be found
// until their destruction is carried out.
CitySurvivor* CitySurvivorInitBootstrap::SearchCitySurvivorInScene() {
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            for (CitySurvivor* actor : root->GetComponentsInChildren<CitySurvivor>(true)) {
                if (!actor->InUse() && !actor->gameObject()->IsPendingDestroy())
                    return actor;
            }
        }
    }
    return nullptr;
}

// Hands the result to loaded, at once when an actor can be reused or a lookup fails, otherwise
// from the loader's answer; null stands for failure. The survivor must not be null, as its item ID
// is read without a check; CreateCitySurvivor tests it first.
void CitySurvivorInitBootstrap::CreateCitySurvivorPrefabInstance(
    CitySurvivorData* citySurvivorData, std::function<void(CitySurvivor*)> loaded) {
    if (CitySurvivor* free = SearchCitySurvivorInScene()) {
        loaded(free);
        return;
    }
    const ItemDatabase* database = ItemDatabase::Instance();
    const auto* item =
        database != nullptr
            ? database->GetItem<game::CitySurvivorSO>(citySurvivorData->CitySurvivorItemID())
            : nullptr;
    if (item == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Survivor item not found: {0}",
                             ToString(citySurvivorData->CitySurvivorItemID())));
        loaded(nullptr);
        return;
    }
    AssetLoader* loader = AssetLoader::Instance();
    if (loader == nullptr) {
        loaded(nullptr);
        return;
    }
    // Shared with the lambda, which may run before LoadSceneObject returns or after this method
    // has ended. It keeps loaded from being called twice: if the lambda has already answered when
    // the request comes back as -1, the flag is true and the fallback below is passed over.
    auto answered = std::make_shared<bool>(false);
    const int request = loader->LoadSceneObject(
        &item->ItemTemplate(),
        [item, loaded, answered](platform::GameObject* object) {
            *answered = true;
            CitySurvivor* actor =
                object != nullptr ? object->GetComponent<CitySurvivor>() : nullptr;
            // An object without the actor component is of no use here; destroying it keeps it from
            // being left in the scene.
            if (object != nullptr && actor == nullptr)
                platform::Object::Destroy(object);
            if (actor != nullptr && actor->CitySurvivorSO() == nullptr)
                actor->SetCitySurvivorSO(item);
            loaded(actor);
        },
        true);
    // No reference to load: the loader calls nothing.
    if (request < 0 && !*answered)
        loaded(nullptr);
}

void CitySurvivorInitBootstrap::CreateCitySurvivor(CitySurvivorData* citySurvivorData,
                                                   bool previewMode, InitCallback callback) {
    if (citySurvivorData == nullptr) {
        platform::Debug::LogError("[ERROR] City survivor can not be created.");
        if (callback)
            callback(false, nullptr);
        return;
    }
    CreateCitySurvivorPrefabInstance(
        citySurvivorData, [citySurvivorData, previewMode, callback](CitySurvivor* actor) {
            StartOn(actor, citySurvivorData, previewMode, callback);
        });
}

void CitySurvivorInitBootstrap::StartOn(CitySurvivor* actor, CitySurvivorData* data,
                                        bool previewMode, const InitCallback& callback) {
    if (actor == nullptr) {
        platform::Debug::LogError("[ERROR] City survivor can not be created.");
        if (callback)
            callback(false, nullptr);
        return;
    }
    auto* bootstrap = actor->GetComponent<CitySurvivorInitBootstrap>();
    if (bootstrap == nullptr) {
        platform::Debug::LogError("[ERROR] Component CitySurvivorBootstrap not found.");
        // Destroyed so that a later search does not pick the same actor and fail in the same way.
        platform::Object::Destroy(actor->gameObject());
        if (callback)
            callback(false, nullptr);
        return;
    }
    // A city actor leaves with the city scene; a preview copy stays where
    // its renderer put it.
    if (!previewMode && actor->transform()->parent() == nullptr) {
        if (CitySurvivorsManager* manager = CitySurvivorsManager::Instance())
            platform::SceneManager::MoveGameObjectToScene(actor->gameObject(),
                                                          manager->gameObject()->scene());
    }
    // From here on SearchCitySurvivorInScene no longer offers this actor to another request.
    actor->SetInUse(true);
    actor->SetPreviewMode(previewMode);
    actor->gameObject()->SetActive(true);
    // StartInitRoutine reads the actor and the data from the bootstrap, so both are set before the
    // start.
    bootstrap->SetupContextForMainLocalPlayer(actor, data);
    bootstrap->StartInit(callback);
}

void CitySurvivorInitBootstrap::SetupContextForMainLocalPlayer(CitySurvivor* citySurvivor,
                                                               CitySurvivorData* citySurvivorData) {
    m_citySurvivor = citySurvivor;
    m_citySurvivorData = citySurvivorData;
}

// Picks a random node on the perimeter of a random building. The free position found first is the
// fallback when there is no player, building, item definition or perimeter; without a city manager
// the result is a default vector.
platform::Vector3 CitySurvivorInitBootstrap::GetSpawnPosition() {
    CityManager* city = CityManager::Instance();
    if (city == nullptr)
        return platform::Vector3();
    platform::Vector3 position =
        ConstructionHelper::GetNearFreePositionForCitySurvivors(city->Grid());
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr || player->CityData().m_buildingData.empty())
        return position;
    const auto& buildings = player->CityData().m_buildingData;
    // The result indexes the list directly, which relies on the upper bound being excluded: with 3
    // buildings it is 0, 1 or 2.
    const int index = platform::Random::Range(0, static_cast<int>(buildings.size()));
    const BuildingData* building = buildings[static_cast<size_t>(index)].get();
    const ItemDatabase* database = ItemDatabase::Instance();
    const auto* definition = building != nullptr && database != nullptr
                                 ? database->GetItem<CityItemSO>(building->m_itemId)
                                 : nullptr;
    if (definition == nullptr)
        return position;
    int xSize = 0;
    int zSize = 0;
    CityGrid::GetFootprint(*definition, building->m_rotation, xSize, zSize);
    const std::vector<CityGridNode> perimeter =
        ConstructionHelper::GetBuildingPerimeterNodes(CityGrid::GetNode(*building), xSize, zSize);
    if (perimeter.empty())
        return position;
    const int node = platform::Random::Range(0, static_cast<int>(perimeter.size()));
    return CityGrid::GetNodePosition(perimeter[static_cast<size_t>(node)]);
}

// A coroutine that marks its progress with BeginState and ends in either FinishInitBootstrap or
// CancelInitBootstrap. Its one co_await is the wait for the weapon, so that is where the actor can
// vanish midway and has to be checked again.
platform::Routine CitySurvivorInitBootstrap::StartInitRoutine() {
    CitySurvivor* actor = m_citySurvivor.Get();
    CitySurvivorData* data = m_citySurvivorData;
    if (actor == nullptr || data == nullptr) {
        CancelInitBootstrap("[ERROR] City survivor can not be created.");
        co_return;
    }
    BeginState(BASIC_INIT_STATE);
    actor->Initialize(data, GetSpawnPosition());
    // A preview copy is left out of the client registry and the commander view.
    if (!actor->PreviewMode()) {
        if (auto* entity = GetComponent<ServerEntity>())
            entity->RegisterInClient(data->UniqueID());
        // One who joins while the commander view is open shows its marker at
        // once, as those there when the view opened do.
        const CommanderManager* commander = CommanderManager::Instance();
        if (commander != nullptr && commander->IsInCommanderMode())
            actor->ToggleCommanderViewMode(true, true);
    }
    m_equipmentHelper = GetComponent<EquipmentHelper>();
    if (EquipmentHelper* equipment = m_equipmentHelper.Get()) {
        equipment->Initialize(GetComponent<HumanAnimatorHelper>(),
                              GetComponent<ActorAnchorModule>(),
                              gameObject()->GetComponentInChildren<platform::AimIK>(true));
    }

    BeginState(LOAD_WEAPON_STATE);
    // The weapon starts hidden on a city actor and visible on a preview copy.
    actor->SetWeaponHided(!actor->PreviewMode());
    // Starts as true, so a survivor without a main weapon passes the wait below at once. A filled
    // weapon slot sets it to false, and the load's answer, whatever its result, sets it back. It
    // is shared because that answer may come after the routine has ended.
    auto weaponLoaded = std::make_shared<bool>(true);
    if (data->Inventory() != nullptr) {
        for (const std::unique_ptr<InventorySlot>& slot : data->Inventory()->GetSlots()) {
            const InventorySlotType type = slot->SlotType();
            if (type == InventorySlotType::MainWeapon) {
                if (slot->IsEmpty())
                    continue;
                *weaponLoaded = false;
                actor->UseWeapon(slot->InventoryItemData(),
                                 [weaponLoaded](bool) { *weaponLoaded = true; });
            } else if ((type == InventorySlotType::Head || type == InventorySlotType::Chest ||
                        type == InventorySlotType::Feet || type == InventorySlotType::Legs) &&
                       !slot->IsEmpty()) {
                actor->UseCloth(slot->InventoryItemData());
            }
        }
    }
    // The actor can be destroyed while frames pass, and the bare pointer may then no longer be
    // used. The reference turns empty in that case, which ends the loop and leads to the cancel
    // below.
    platform::Ref<CitySurvivor> actorRef(actor);
    // A superseded load never answers: its survivor stops loading instead.
    while (!*weaponLoaded && actorRef && actorRef->IsLoadingWeapon())
        co_await platform::NextFrame{};
    if (!actorRef) {
        CancelInitBootstrap("[ERROR] City survivor can not be created.");
        co_return;
    }
    // City actors, whose weapon is hidden, have the weapon grip switched off and the arm IK
    // disabled; a preview copy keeps both as they are.
    if (!actor->PreviewMode()) {
        if (auto* grab = gameObject()->GetComponentInChildren<ToggleGrabWeaponIK>(true)) {
            grab->Lock(this, "CitySurvivorInitBootstrap");
            if (grab->IsEnabled())
                grab->Toggle(false, true);
        }
        if (auto* arm = gameObject()->GetComponentInChildren<platform::ArmIK>(true))
            arm->SetEnabled(false);
    }

    BeginState(REGISTER_INVENTORY_USER_STATE);
    if (CitySurvivorsManager* manager = CitySurvivorsManager::Instance()) {
        // Done after the wait, so the inventory user receives an actor whose clothes and weapon
        // have already been requested.
        if (CitySurvivorInventoryUser* user = manager->GetCitySurvivorInventoryUser())
            user->RegisterCitySurvivor(actor);
    }

    BeginState(FINISH_STATE);
    FinishInitBootstrap();
}

// Takes the actor out of the systems that may still refer to it, then clears the context and asks
// for destruction last. Each controller and component is checked for null, so an actor that lacks
// some of them can be recycled too.
void CitySurvivorInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    InitBootstrap::InitBootstrapRecycle(recycleAllCall);
    if (HearingController* hearing = HearingController::Instance()) {
        if (auto* listener = GetComponent<HearingListener>())
            hearing->UnRegisterListener(listener, true);
    }
    if (VisualController* vision = VisualController::Instance()) {
        if (auto* target = GetComponent<VisualTarget>())
            vision->UnregisterVisualTarget(target, true);
    }
    // The base recycling may have recycled it already.
    if (auto* entity = GetComponent<ServerEntity>();
        entity != nullptr && entity->RegisteredInClient())
        entity->Recycle(false);
    m_citySurvivor.Reset();
    m_citySurvivorData = nullptr;
    platform::Object::Destroy(gameObject());
}

}  // namespace game
