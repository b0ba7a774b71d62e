#include "needs/BaseGatherSource.h"

#include <optional>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "city/CityManager.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryHelper.h"
#include "items/inventory/InventorySlot.h"
#include "needs/LootableInventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "presentation/render/Batchable.h"
#include "realtime/ServerEntities.h"
#include "save/SaveGameManager.h"
#include "ui/floating/FloatingLabelHelper.h"
#include "ui/localization/LocalizationManager.h"
#include "world_map/QuestManager.h"

namespace game {

REGISTER_COMPONENT(BaseGatherSource);

namespace {

// Units of `item` the inventory can still take: the room left in its stacks
// of the item and, when `emptySlotsCount`, in its empty slots.
int RoomFor(const Inventory& inventory, const InventoryItemSO& item, bool emptySlotsCount) {
    const int maximum = item.MaxStackPerSlot() > 0 ? item.MaxStackPerSlot() : 1;
    int room = 0;
    for (const auto& slot : inventory.GetSlots()) {
        if (slot->IsEmpty()) {
            if (emptySlotsCount)
                room += maximum;
            continue;
        }
        if (slot->InventoryItem()->Id() == item.Id() && slot->Quantity() < maximum)
            room += maximum - slot->Quantity();
    }
    return room;
}

std::string Localized(std::string_view key) {
    LocalizationManager* localization = LocalizationManager::Instance();
    return localization != nullptr ? localization->GetText(key) : std::string(key);
}

}  // namespace

bool BaseGatherSource::CanBeInteracted(const ContextualActionUser* user) const {
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy())
        return false;
    if (m_isRestricted && m_restrictedToUser.Get() != user)
        return false;
    if (m_consumed)
        return false;
    const InteractiveEntity* entity = m_interactiveEntity.Get();
    return entity != nullptr && entity->CanInteract();
}

int BaseGatherSource::LargestYieldFor(const Survivor& survivor) const {
    int yield = m_quantity > 0 ? m_quantity : 0;
    if (m_extraYieldAmount <= 0 || m_extraYieldStat == ActorStatTypes::None)
        return yield;
    const ActorStatModule* stats = survivor.GetActorStatModule();
    if (stats != nullptr && stats->GetTotalValue(m_extraYieldStat) > 0.0f)
        yield += m_extraYieldAmount;
    return yield;
}

const ErrorRegistry& BaseGatherSource::CheckForErrorsBeforeTriggered(platform::GameObject* who) {
    m_errorRegistry.Recycle(false);
    const Survivor* survivor = who != nullptr ? who->GetComponent<Survivor>() : nullptr;
    const InventoryItemSO* item = m_gatherResultItem;
    if (survivor == nullptr || item == nullptr)
        return m_errorRegistry;
    // The whole yield must fit: what a gathering could not store would be
    // lost once the source is consumed.
    int room = 0;
    if (const Inventory* equipment = survivor->GetEquipment();
        equipment != nullptr && item->MaxStackPerSlot() >= 2)
        room += RoomFor(*equipment, *item, false);
    if (const Inventory* bag = survivor->GetBag())
        room += RoomFor(*bag, *item, true);
    if (room < LargestYieldFor(*survivor))
        m_errorRegistry.AddError(0, Localized(NO_SPACE));
    return m_errorRegistry;
}

bool BaseGatherSource::BindWithContextualActionSource(ContextualActionTypes type) const {
    return type == ContextualActionTypes::Gather;
}

void BaseGatherSource::Recycle(bool /*recycleAll*/) {
    m_consumed = false;
}

void BaseGatherSource::RestrictGatheringToSingleUser(ContextualActionUser* user) {
    m_restrictedToUser = user;
    m_isRestricted = user != nullptr;
}

void BaseGatherSource::RemoveRestriction() {
    m_restrictedToUser.Reset();
    m_isRestricted = false;
}

ActorStatTypes BaseGatherSource::GetYieldMultiplierStatType(const InventoryItemSO* gatherResult) {
    if (gatherResult == nullptr)
        return ActorStatTypes::None;
    switch (gatherResult->Id()) {
        case ItemIds::Apple:
        case ItemIds::Berries:
        case ItemIds::Potatoes:
            return ActorStatTypes::FoodGatherExtraDropChance;
        case ItemIds::Stone1:
        case ItemIds::Stone2:
            return ActorStatTypes::StoneGatherExtraDropChance;
        case ItemIds::Wood1Log:
        case ItemIds::Wood2Log:
            return ActorStatTypes::WoodGatherExtraDropChance;
        default:
            return ActorStatTypes::None;
    }
}

int BaseGatherSource::AddItemToInventory(ServerEntity* userEntity) {
    int quantity = m_quantity;
    if (userEntity == nullptr || !userEntity->IsManagedLocally())
        return quantity;
    Survivor* survivor = userEntity->GetComponent<Survivor>();
    if (survivor == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] The entity: {0} needs the component: {1}",
                             userEntity->gameObject()->name(), "Survivor"));
        return quantity;
    }
    if (m_extraYieldAmount > 0 && m_extraYieldStat != ActorStatTypes::None) {
        const ActorStatModule* stats = survivor->GetActorStatModule();
        const float chance = stats != nullptr ? stats->GetTotalValue(m_extraYieldStat) : 0.0f;
        if (chance > 0.0f && platform::Random::value() <= chance)
            quantity += platform::Random::Range(1, m_extraYieldAmount + 1);
    }
    const InventoryItemSO* item = m_gatherResultItem;
    if (item == nullptr)
        return quantity;
    if (QuestManager* quests = QuestManager::Instance())
        quests->ItemCollected(item, quantity);
    int remaining = quantity;
    if (Inventory* equipment = survivor->GetEquipment())
        equipment->TryToEquipItems(item, remaining);
    if (remaining > 0) {
        Inventory* bag = survivor->GetBag();
        if (bag != nullptr && RoomFor(*bag, *item, true) > 0)
            InventoryHelper::AddItemToInventory(item, *bag, remaining, item->Rarity(), 1.0f);
    }
    return quantity;
}

void BaseGatherSource::SetAsConsumed(bool fromSaveGame) {
    m_consumed = true;
    if (platform::GameObject* object = gameObject()) {
        for (IContextualActionListener* listener :
             object->GetComponentsInChildren<IContextualActionListener>(false))
            listener->OnActionFinished();
    }
    if (!fromSaveGame) {
        // The active level's saved state is the registry's store.
        ILocalEntityStorage* storage = ServerEntities::LocalEntityStorage();
        InteractiveEntity* entity = m_interactiveEntity.Get();
        if (LevelInitBootstrap::Active() != nullptr && storage != nullptr && entity != nullptr) {
            // What the level's gather-source points read back.
            entity->LocalEntityData().state =
                static_cast<int>(InteractionStates::InteractionCompleted);
            entity->SaveLocalEntityState(storage);
        }
    }
    if (!fromSaveGame) {
        // A scenery source of the city stays gone: the city records its
        // local id (decimal text) as removed.
        CityManager* city = CityManager::Instance();
        if (InteractiveEntity* entity = m_interactiveEntity.Get();
            city != nullptr && entity != nullptr)
            city->SaveContextualRemoved(entity->LocalId());
        if (SaveGameManager* save = SaveGameManager::Instance())
            save->SetAnythingChanged(true);
    }
}

void BaseGatherSource::OnInteractionResult(InteractiveEntity::InteractionResult result,
                                           int clientUserId, int serverUserId) {
    using Result = InteractiveEntity::InteractionResult;
    if (m_consumed)
        return;
    switch (result) {
        case Result::RemotePlayerCompletedInteraction: {
            SetAsConsumed(false);
            ServerEntity* user = nullptr;
            if (ServerEntities::GetEntityByServerId(serverUserId, user) && user != nullptr) {
                FloatingLabelHelper::ShowGatherItemLabel(
                    m_gatherResultItem, m_quantity, user->transform(), GATHER_LABEL_TIME, 0.0f);
            } else {
                user = nullptr;
                platform::Debug::LogError(platform::Format(
                    "[ERROR] Can't find remote user entity with id: {0}. Can add items from {1} "
                    "to the inventory",
                    serverUserId, gameObject()->name()));
            }
            PlayConsumeFxs(user);
            GenerateRemoteLootPoint();
            break;
        }
        case Result::InteractionOccurredInThePast:
            SetAsConsumed(false);
            break;
        case Result::LocalPlayerCanCompleteInteraction: {
            ServerEntity* user = nullptr;
            if (!ServerEntities::GetEntityByServerId(clientUserId, user) || user == nullptr) {
                // Nobody got the items: the source stays for another try.
                platform::Debug::LogError(platform::Format(
                    "[ERROR] Can't find local user entity with id: {0}. Can add items from {1} "
                    "to the inventory",
                    clientUserId, gameObject()->name()));
                break;
            }
            SetAsConsumed(false);
            const int quantity = AddItemToInventory(user);
            SendAnalyticEvent(m_gatherResultItem, quantity);
            FloatingLabelHelper::ShowGatherItemLabel(m_gatherResultItem, quantity,
                                                     user->transform(), GATHER_LABEL_TIME, 0.0f);
            PlayConsumeFxs(user);
            break;
        }
        default:
            break;
    }
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->AutoSave(true);
}

void BaseGatherSource::GenerateRemoteLootPoint() {
    if (!m_generateLootPointWhenRemotePlayerConsumesThisGather ||
        m_lootPointWhenRemoteConsume == nullptr)
        return;
    PoolManager* pools = PoolManager::Instance();
    platform::GameObject* instance =
        pools != nullptr ? pools->GetInstance(m_lootPointWhenRemoteConsume) : nullptr;
    if (instance == nullptr)
        return;
    auto* lootable = instance->GetComponent<LootableInventory>();
    if (lootable == nullptr)
        return;
    instance->SetActive(true);
    if (auto* entity = instance->GetComponent<ServerEntity>()) {
        const InteractiveEntity* own = m_interactiveEntity.Get();
        entity->RegisterInClient((own != nullptr ? own->LocalId() : std::string()) + "_remoteLoot");
    }
    Inventory& inventory = lootable->GetInventory();
    const InventorySlot slot(InventorySlotType::Chest, m_gatherResultItem, m_quantity, Rarity::R1,
                             1.0f, nullptr);
    inventory.AddItems(true, std::vector<const InventorySlot*>{&slot});
    instance->transform()->SetPosition(transform()->position());
}

void BaseGatherSource::Awake() {
    m_interactiveEntity = GetComponent<InteractiveEntity>();
    if (!m_interactiveEntity)
        platform::Debug::LogError(
            platform::Format("[ERROR] The {0} {1} needs a {2} component attached",
                             "BaseGatherSource", gameObject()->name(), "InteractiveEntity"));
}

void BaseGatherSource::OnEnable() {
    if (InteractiveEntity* entity = m_interactiveEntity.Get(); entity != nullptr && !m_subscribed)
        m_subscribed =
            entity->AddInteractionResultCallback(this, &BaseGatherSource::OnInteractionResult);
    SetPartsBaked(true);
}

void BaseGatherSource::OnDisable() {
    if (InteractiveEntity* entity = m_interactiveEntity.Get(); entity != nullptr && m_subscribed)
        entity->RemoveInteractionResultCallback(this, &BaseGatherSource::OnInteractionResult);
    m_subscribed = false;
    SetPartsBaked(false);
}

void BaseGatherSource::SetPartsBaked(bool baked) {
    for (Batchable* part : gameObject()->GetComponentsInChildren<Batchable>(true))
        part->SetIsBaked(baked);
}

void BaseGatherSource::Deserialize(platform::JsonReader& reader) {
    std::string item;
    if (reader.Optional("m_gatherResultItem", item) && !item.empty()) {
        ItemDatabase* database = ItemDatabase::Instance();
        m_gatherResultItem = database != nullptr
                                 ? dynamic_cast<const InventoryItemSO*>(database->GetItem(item))
                                 : nullptr;
        if (m_gatherResultItem == nullptr)
            platform::Debug::LogError("[ERROR] Gather item " + item + " not found in ItemDatabase");
    }
    reader.Optional("m_quantity", m_quantity);
    reader.Optional("m_isCityItem", m_isCityItem);
    std::string stat;
    if (reader.Optional("m_extraYieldStat", stat) && !stat.empty()) {
        if (const std::optional<ActorStatTypes> parsed = ParseActorStatType(stat))
            m_extraYieldStat = *parsed;
        else
            reader.Error("m_extraYieldStat", "unknown stat '" + stat + "'");
    }
    reader.Optional("m_extraYieldAmount", m_extraYieldAmount);
    reader.Optional("m_ignoreForBuildingPlacement", m_ignoreForBuildingPlacement);
    reader.Optional("m_ignoreForWallPlacement", m_ignoreForWallPlacement);
    reader.Optional("m_generateLootPointWhenRemotePlayerConsumesThisGather",
                    m_generateLootPointWhenRemotePlayerConsumesThisGather);
    std::string lootPoint;
    if (reader.Optional("m_lootPointWhenRemoteConsume", lootPoint) && !lootPoint.empty())
        m_lootPointWhenRemoteConsume = Prefabs::Get(lootPoint);
    reader.Optional("m_consumed", m_consumed);
}

}  // namespace game
