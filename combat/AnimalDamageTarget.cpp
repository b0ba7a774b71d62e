/*
 * Carries out what follows an animal's death: Kill runs the shared creature kill, starts the death
 * sequence, asks for loot and stores the dead state in the level. The loot request answers through
 * a callback that may run inside the call or on a later frame, and m_requestingLoot tells the two
 * cases apart so that the carcass is marked in either. Damage type, preset and killer id are kept
 * in fields because the callback no longer has the damage. Recycle clears the loot state for the
 * next life.
 */
#include "combat/AnimalDamageTarget.h"

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/DeathSequence.h"
#include "core/grid/GridEntity.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "items/loot/LootInitBootstrap.h"
#include "items/tasks/TimeManager.h"
#include "needs/ContextualActionSource.h"
#include "needs/LootableInventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(AnimalDamageTarget);

namespace {
// Grilled meat is in the list because cooking comes before the extra piece: a burnt carcass may
// have no raw meat left to copy.
bool IsCarcassItem(ItemIds id) {
    return id == ItemIds::GrilledMeat || id == ItemIds::AnimalFat || id == ItemIds::AnimalSkin ||
           id == ItemIds::RawMeat;
}
}  // namespace

void AnimalDamageTarget::Deserialize(platform::JsonReader& reader) {
    NPCDamageTarget::Deserialize(reader);
    reader.Optional("m_generateLootWhenExploded", m_generateLootWhenExploded);
}

void AnimalDamageTarget::Initialize(float maxHealth) {
    NPCDamageTarget::Initialize(maxHealth);
    m_deathSequenceParam->SetTargetID(Id());
}

bool AnimalDamageTarget::ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx,
                                           bool affectMovement, bool sendPacketToServer,
                                           bool skipInvulnerability) {
    // The base takes the damage by mutable reference, so whatever it changes stays in the copy and
    // the caller's object keeps its values.
    Damage copy = damage;
    return NPCDamageTarget::ApplyDamageFinal_(copy, removeHealth, showFx, affectMovement,
                                              sendPacketToServer, skipInvulnerability);
}

void AnimalDamageTarget::Kill(const Damage& damage) {
    // Read before the base call, which may change the answer; afterwards a first kill could not be
    // told from a repeated one. A repeat still reaches the base but starts no second sequence,
    // loot request or save.
    const bool alreadyKilled = Killed();
    NPCDamageTarget::Kill(damage);
    if (alreadyKilled)
        return;
    // Every machine plays the same death from the record's own number; the
    // hit's random value already chose the hit's effects.
    const DeathOptions options(
        damage.DamageReducedByArmor(), GetMaxHealth(), damage.WeaponDeathType(), damage.HitPoint(),
        damage.DeathDeathHitPresetType(), platform::Random::Range(0.0f, 1.0f),
        damage.WeaponAmputableOptionTypes(), damage.Direction(), IsExecution());
    m_deathSequenceParam->SetSequenceType(SequenceTypes::Death);
    m_deathSequenceParam->SetDeathOptions(options);
    // Written on each first kill, from the local UTC clock when there is no TimeManager, so a time
    // from an earlier life cannot remain in the record.
    const TimeManager* time = TimeManager::Instance();
    m_deathSequenceParam->SetDeathTime(time != nullptr ? time->GetServerTime()
                                                       : platform::Clock::UtcNow());
    if (ActorStateSwitcher* switcher = StateSwitcher())
        switcher->TryToChangeState(m_deathSequenceParam, false);
    if (auto* grid = GetComponent<GridEntity>())
        grid->SetIcon(EntityIconType::None);

    // Loot gets the same options object as the sequence, so both judge the death by one preset.
    GenerateLoot(damage, options);

    if (LevelInitBootstrap::Active() == nullptr)
        return;
    if (auto* entity = GetComponent<ServerEntity>()) {
        // Health 0 is the dead state: the level's next load creates no
        // animal here (a loot bag at this place while loot is stored).
        entity->SaveLocalDeath(ServerEntities::LocalEntityStorage());
    }
}

void AnimalDamageTarget::GenerateLoot(const Damage& damage, const DeathOptions& deathOptions) {
    // These must be set before the request below, because the callback can run inside it and reads
    // them. Clearing m_hasLoot keeps an earlier result from counting for this death.
    m_killingDamageType = damage.DamageType();
    m_killingDeathPreset = deathOptions.DeathHitPresetType();
    m_killerId = damage.DamageDoerId();
    m_hasLoot = false;
    if (!ForceNoLoot()) {
        if (auto* loot = GetComponent<LootInitBootstrap>()) {
            // The preset decides here, not the damage type: explosion damage with another preset
            // still fills the carcass, which is then cooked. The return also skips the highlight
            // at the end, so the outline stays as it was.
            if (!m_generateLootWhenExploded &&
                m_killingDeathPreset == DeathHitPresetTypes::Explosion) {
                platform::Debug::Log(NO_LOOT_WHEN_EXPLODED);
                return;
            }
            // The report may come after the animal is gone, so the callback holds a Ref and does
            // nothing when it yields null.
            platform::Ref<AnimalDamageTarget> self = this;
            // A report during the call sees true and leaves OnLootMarked to the code below; a
            // later one sees false and calls it itself.
            m_requestingLoot = true;
            loot->GenerateLoot(SurvivorPlayer::MainLocalPlayer(),
                               [self](bool success, InitBootstrap* /*bootstrap*/) {
                                   if (AnimalDamageTarget* target = self.Get())
                                       target->OnLootGenerated(success);
                               });
            m_requestingLoot = false;
        }
    }
    // When the report is still to come, m_hasLoot is false here: the outline goes off now and
    // OnLootMarked lights it later.
    if (m_hasLoot)
        OnLootMarked();
    else
        SetHighlight(HighlightState::None);
}

void AnimalDamageTarget::OnLootGenerated(bool success) {
    if (!success)
        return;
    auto* lootable = GetComponent<LootableInventory>();
    if (lootable == nullptr || lootable->m_inventory.IsEmpty())
        return;
    Inventory& inventory = lootable->m_inventory;
    // Cooking has to precede the extra piece, which copies what it finds: two raw meat become two
    // grilled, and the copy is a third grilled one.
    if (m_killingDamageType == DamageTypes::Explosion || m_killingDamageType == DamageTypes::Fire) {
        if (const ItemDatabase* database = ItemDatabase::Instance()) {
            for (const auto& slot : inventory.GetSlots())
                database->CookItemsInSlot(slot.get());
        }
    }
    // The roll can be exactly 0, so without the first test a chance of 0 could still win. A chance
    // of 0.25 wins on rolls up to 0.25, and a chance of 1 wins on every roll.
    const float chance = GetExtraDropChance(m_killerId);
    if (chance > 0.0f && chance >= platform::Random::Range(0.0f, 1.0f))
        AddExtraMeatOrFur(inventory);
    m_hasLoot = true;
    lootable->m_iconType = EntityIconType::BodyWithLoot;
    lootable->RefreshMiniMap();
    // A report on a later frame than the request finishes what the request
    // would have: the carcass still gets its bag and outline.
    if (!m_requestingLoot)
        OnLootMarked();
}

void AnimalDamageTarget::OnLootMarked() {
    OfferLoot(m_killingDeathPreset);
    SetHighlight(HighlightState::Loot);
}

float AnimalDamageTarget::GetExtraDropChance(int damageDoerId) {
    ServerEntity* entity = nullptr;
    if (!ServerEntities::GetEntityByServerId(damageDoerId, entity) || entity == nullptr)
        return 0.0f;
    const auto* module = entity->GetComponent<ActorStatModule>();
    if (module == nullptr)
        return 0.0f;
    const ActorStat* stat =
        module->GetActorStat(ActorStatTypes::AnimalGatherExtraDropChance, false);
    // The total is not clamped; against a roll from 0 to 1, anything above 1 acts like 1.
    return stat != nullptr ? stat->TotalValue() : 0.0f;
}

void AnimalDamageTarget::AddExtraMeatOrFur(Inventory& inventory) {
    int emptyIndex = -1;
    const InventorySlot* chosen = nullptr;
    const auto& slots = inventory.GetSlots();
    // One pass finds both the free slot and the item to copy, and it runs to the end because
    // either may come first. For empty, cloth, skin, raw meat it ends with emptyIndex 0 and the
    // skin chosen.
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const InventorySlot& slot = *slots[static_cast<size_t>(i)];
        if (slot.IsEmpty()) {
            if (emptyIndex < 0)
                emptyIndex = i;
            continue;
        }
        if (chosen == nullptr && slot.Quantity() >= 1 && slot.InventoryItem() != nullptr &&
            IsCarcassItem(slot.InventoryItem()->Id()))
            chosen = &slot;
    }
    if (chosen == nullptr)
        return;
    // Item and durability are read out before a slot may be added, so nothing below relies on the
    // chosen slot. Without item data the copy counts as undamaged.
    const InventoryItemSO* item = chosen->InventoryItem();
    const float durability = chosen->InventoryItemData() != nullptr
                                 ? chosen->InventoryItemData()->DurabilityNormalized()
                                 : 1.0f;
    if (emptyIndex < 0) {
        // The old slot count is the index of the slot about to be appended: a full inventory of
        // two puts the piece at index 2.
        emptyIndex = inventory.SlotCount();
        inventory.AddSlots(1);
    }
    inventory.AddItem(emptyIndex, InventorySlot(InventorySlotType::All, item, 1, Rarity::None,
                                                durability, &inventory));
}

void AnimalDamageTarget::Recycle(bool recycleAll) {
    NPCDamageTarget::Recycle(recycleAll);
    m_hasLoot = false;
    m_requestingLoot = false;
    if (auto* lootable = GetComponent<LootableInventory>()) {
        if (platform::GameObject* bag = lootable->LootBagDummy())
            platform::Object::Destroy(bag);
        lootable->SetLootBagDummy(nullptr);
    }
    // The origin may still be the transform of the bag destroyed above; clearing the override
    // returns the source to the animal's own transform.
    if (auto* source = GetComponent<ContextualActionSource>())
        source->SetOriginOverride(nullptr);
}

}  // namespace game
