#include "creatures/LootSpawnPoint.h"

#include "flow/InitBootstrap.h"
#include "items/definitions/GameItemSO.h"
#include "items/loot/LootInitBootstrap.h"
#include "needs/LootableInventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(LootSpawnPoint);

void LootSpawnPoint::SpawnPointTriggered(const Survivors& nearSurvivors,
                                         LevelConfigData* /*levelConfigData*/) {
    // A trigger while the container is still being made would make a second
    // one under the same local id.
    if (InUse() || m_isLoadingAsset || nearSurvivors.empty() || m_itemToSpawn == nullptr)
        return;
    if (platform::GameObject* networked = FindNetworkedObject()) {
        TakeEntity(networked);
        return;
    }
    m_isLoadingAsset = true;
    LootOptions& options = m_options.GetLootOptions();
    LootOptions* usable = options.CanBeUsed() ? &options : nullptr;
    platform::Ref<LootSpawnPoint> self = this;
    LootInitBootstrap::CreateLootableObject(
        m_itemToSpawn->ItemTemplate(), GetLocalId(), position(), GetRotation(), false, usable,
        [self](bool success, LootInitBootstrap* bootstrap) {
            if (LootSpawnPoint* point = self.Get())
                point->LootCreated(success, bootstrap);
            else if (success && bootstrap != nullptr)
                static_cast<InitBootstrap*>(bootstrap)->InitBootstrapRecycle(false);
        });
}

void LootSpawnPoint::LootCreated(bool success, LootInitBootstrap* bootstrap) {
    m_isLoadingAsset = false;
    if (!success || bootstrap == nullptr)
        return;
    TakeEntity(bootstrap->gameObject());
    if (!isActiveAndEnabled())
        DisableSpawnPoint();
}

void LootSpawnPoint::TakeEntity(platform::GameObject* entity) {
    m_lootableEntity = entity;
    AssignInventory(entity);
}

void LootSpawnPoint::AssignInventory(platform::GameObject* entity) {
    if (m_lootableInventory)
        return;
    auto* inventory = entity->GetComponent<LootableInventory>();
    if (inventory == nullptr)
        return;
    m_lootableInventory = inventory;
    if (!m_disableIfEmpty)
        return;
    // The point's own blockers go with the container.
    for (int i = 0; i < transform()->childCount(); ++i) {
        for (platform::Collider* collider :
             transform()->GetChild(i)->gameObject()->GetComponents<platform::Collider>())
            collider->SetEnabled(false);
    }
    m_inventoryConnection = inventory->m_inventory.InventoryChanged.Connect(
        [this](InventoryChangedReasons, InventorySlot*) {
            const LootableInventory* held = m_lootableInventory.Get();
            if (held != nullptr && held->m_inventory.IsEmpty())
                DisableSpawnPoint();
        });
}

platform::GameObject* LootSpawnPoint::LootableEntity() const {
    platform::GameObject* entity = m_lootableEntity.Get();
    return entity != nullptr && entity->activeSelf() ? entity : nullptr;
}

bool LootSpawnPoint::InUse() const {
    return LootableEntity() != nullptr;
}

bool LootSpawnPoint::IsCompatibleWithItem(const GameItemSO* spawnItem) const {
    return spawnItem != nullptr && spawnItem->Category() == ItemCategories::Loot;
}

void LootSpawnPoint::DisableSpawnPoint() {
    BaseSpawnPoint::DisableSpawnPoint();
    platform::GameObject* entity = LootableEntity();
    m_lootableEntity = nullptr;
    if (entity == nullptr)
        return;
    if (auto* bootstrap = entity->GetComponent<InitBootstrap>())
        bootstrap->InitBootstrapRecycle(false);
}

bool LootSpawnPoint::IgnoreForAutoplay() const {
    return NearZoneMask() != 0 || m_lootableEntity.Get() != nullptr;
}

void LootSpawnPoint::Deserialize(platform::JsonReader& reader) {
    BaseSpawnPoint::Deserialize(reader);
    reader.Optional("m_disableIfEmpty", m_disableIfEmpty);
    reader.Object(
        "m_options", [this](platform::JsonReader& options) { m_options.Deserialize(options); },
        false);
}

}  // namespace game
