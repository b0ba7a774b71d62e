/*
 * Places lootable objects and fills their inventories. Placement takes an instance from the pool
 * or loads one, prepares it and starts the bootstrap routine. The routine waits until the game is
 * ready, picks the loot options, registers the entity, then fills the inventory or, when its
 * record shows an earlier fill, lets a lootable entity restore what was left. A fill adds fixed
 * items first and table rolls after them; event chests also keep their content in a file.
 * Recycling clears the choices of one use so that a pooled object can start again.
 */
#include "items/loot/LootInitBootstrap.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "actors/stats/ActorStatModule.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/NearZoneRecycling.h"
#include "core/pools/PoolManager.h"
#include "core/util/PeltoExtensionMethods.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/loot/LootSaveSystem.h"
#include "items/loot/LootTableSO.h"
#include "needs/LootableInventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/AliveEntity.h"
#include "realtime/LootableEntity.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(LootInitBootstrap);

namespace {

std::string_view RarityName(Rarity rarity) {
    for (const auto& [name, value] : kRarityNames) {
        if (value == rarity)
            return name;
    }
    return "None";
}

std::string NameOf(const platform::GameObject* object) {
    return object != nullptr ? object->name() : std::string("null");
}

// A missing player counts as level 1, so the level rules work without one.
int PlayerLevel(const SurvivorPlayer* player) {
    return player != nullptr ? player->Level() : 1;
}

// A slot holding a stack of its own with the same content: the inventory and
// the event-chest file must not share the stack of a record or of another
// inventory.
std::unique_ptr<InventorySlot> SnapshotOf(const InventorySlot& slot) {
    auto copy = std::make_unique<InventorySlot>();
    copy->CreateSlotAndCopyInfoFrom(slot, true);
    return copy;
}

// A fixed slot as a chest receives it: a new stack (new id), so chests filled
// from one record never share a stack with the record or with each other.
std::unique_ptr<InventorySlot> FreshStackOf(const InventorySlot& slot) {
    auto copy = SnapshotOf(slot);
    if (const InventoryItemDataPtr& data = copy->InventoryItemData()) {
        // GenerateId keeps an id that is there: the copy's is the record's.
        data->SetId(std::string());
        data->GenerateId();
    }
    return copy;
}

}  // namespace

void LootInitBootstrap::GenerateLoot(SurvivorPlayer* player, InitCallback callback) {
    // A refused call changes nothing and never runs its callback, so a caller must not wait on it.
    if (IsRunning() || HasFinished()) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't generate loot in: {0}. The loot generation IsRunning: {1} or it has "
            "finished sou you can't generate loot again: HasFinished: {2}",
            ObjectName(), IsRunning(), HasFinished()));
        return;
    }
    m_player = player;
    StartInit(std::move(callback));
}

void LootInitBootstrap::SetLootOptions(LootOptions* options) {
    m_lootOptionsToUse = options;
    // The flag is kept apart from the pointer because the routine tests the flag: injected options
    // win over the object's own and the level's. The options are borrowed and must stay alive
    // while the routine runs, which can take several frames.
    m_lootOptionsInjected = true;
}

// Tries the pool first and the asset loader second. Each path ends in SetupLootObjectInstance,
// which also turns a null instance into callback(false, nullptr), so a missing loader or a failed
// load is reported the same way. With a load, the callback may come after this call has returned.
void LootInitBootstrap::CreateLootableObject(const platform::AssetReference& assetReference,
                                             std::string_view localId,
                                             const platform::Vector3& position,
                                             const platform::Quaternion& rotation, bool recycle,
                                             LootOptions* lootOptions,
                                             LootObjectCallback callback) {
    // The view may be gone when the load finishes, so the lambda carries its own string.
    // lootOptions travels as a bare pointer and has to outlive the load.
    const std::string id(localId);
    LootInitBootstrap* instance = nullptr;
    if (PoolManager* pools = PoolManager::Instance();
        pools != nullptr && pools->GetInstance(assetReference.AssetGUID(), true, instance)) {
        SetupLootObjectInstance(instance, id, position, rotation, recycle, lootOptions, callback);
        return;
    }
    AssetLoader* loader = AssetLoader::Instance();
    if (loader == nullptr) {
        SetupLootObjectInstance(nullptr, id, position, rotation, recycle, lootOptions, callback);
        return;
    }
    loader->LoadSceneObject(
        &assetReference,
        [id, position, rotation, recycle, lootOptions,
         callback = std::move(callback)](platform::GameObject* object) {
            LootInitBootstrap* loaded =
                object != nullptr ? object->GetComponent<LootInitBootstrap>() : nullptr;
            if (object != nullptr && loaded == nullptr) {
                platform::Debug::LogError("[ERROR] The lootable object: " + object->name() +
                                          " has no LootInitBootstrap");
                // Nobody would hold the copy: it would stay in the scene for good.
                platform::Object::Destroy(object);
            }
            SetupLootObjectInstance(loaded, id, position, rotation, recycle, lootOptions, callback);
        },
        true);
}

// Position, local id, recycling and options are set before the object is switched on and the loot
// started, because the routine reads them. The callback's true means that the object is placed and
// its generation was asked for, not that the inventory is filled: the routine may still be waiting
// for the game.
void LootInitBootstrap::SetupLootObjectInstance(LootInitBootstrap* instance,
                                                const std::string& localId,
                                                const platform::Vector3& position,
                                                const platform::Quaternion& rotation, bool recycle,
                                                LootOptions* lootOptions,
                                                const LootObjectCallback& callback) {
    if (instance == nullptr) {
        if (callback)
            callback(false, nullptr);
        return;
    }
    instance->transform()->SetPositionAndRotation(position, rotation);
    // Looked up here: a fresh copy has not woken yet, so its cached handle is empty.
    // The bootstrap registers it when the loot is set up.
    if (auto* entity = instance->GetComponent<ServerEntity>()) {
        entity->SetRegisterInClientOnStart(false);
        entity->SetLocalId(localId);
    }
    // Set before waking Update, which puts itself back to sleep whenever it finds this flag off.
    instance->m_recycle = recycle;
    if (recycle)
        instance->SetUpdateSleeping(false);
    // Options with nothing usable are passed over, which leaves the routine to pick the object's
    // own or the level's instead of failing on them.
    if (lootOptions != nullptr && lootOptions->CanBeUsed())
        instance->SetLootOptions(lootOptions);
    instance->gameObject()->SetActive(true);
    instance->GenerateLoot(SurvivorPlayer::MainLocalPlayer(), nullptr);
    if (callback)
        callback(true, instance);
}

void LootInitBootstrap::GenerateLootLogic(LootOptions* lootOptions, Inventory& targetInventory,
                                          SurvivorPlayer* survivorPlayer,
                                          const platform::GameObject* sourceObject,
                                          bool isDeadBody) {
    Fill(lootOptions, targetInventory, survivorPlayer, sourceObject, isDeadBody, nullptr);
}

void LootInitBootstrap::GenerateLootLogicEvent(std::string_view eventId, std::string_view chestId,
                                               LootOptions* lootOptions, Inventory& targetInventory,
                                               SurvivorPlayer* survivorPlayer,
                                               const platform::GameObject* sourceObject,
                                               bool isDeadBody) {
    // Owns snapshots of what the chest was given; the vector of raw pointers below only views them
    // for the save. An empty list is saved too, so a chest that yielded nothing counts as existing
    // next time and is not rolled again. If the save throws, the error is logged and the chest
    // keeps its content for this visit.
    std::vector<std::unique_ptr<InventorySlot>> handed;
    Fill(lootOptions, targetInventory, survivorPlayer, sourceObject, isDeadBody, &handed);
    std::vector<const InventorySlot*> slots;
    slots.reserve(handed.size());
    for (const auto& slot : handed)
        slots.push_back(slot.get());
    try {
        LootSaveSystem::SaveInventory(eventId, chestId, slots);
    } catch (const std::exception& error) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The content of the event chest {0}_{1} in: {2} can't be kept: {3}", eventId,
            chestId, NameOf(sourceObject), error.what()));
    }
}

// Adds the fixed items, then the table rolls; options that have both get both. When handed is
// given it receives a separate copy of each stack added, which the event chest writes to its file.
// Without a usable table the work ends after the fixed items.
void LootInitBootstrap::Fill(LootOptions* lootOptions, Inventory& targetInventory,
                             SurvivorPlayer* survivorPlayer,
                             const platform::GameObject* sourceObject, bool isDeadBody,
                             std::vector<std::unique_ptr<InventorySlot>>* handed) {
    if (lootOptions == nullptr)
        return;
    if (lootOptions->CanUseFixedItems()) {
        std::vector<std::unique_ptr<InventorySlot>> fresh;
        std::vector<const InventorySlot*> incoming;
        for (const auto& slot : lootOptions->FixedItems()) {
            if (slot == nullptr || slot->IsEmpty())
                continue;
            // Done on the source record before the copy is made, so the fresh stack takes the
            // value over. The record itself keeps it as well.
            slot->InventoryItemData()->SetAmmoProgress(1.0f);
            fresh.push_back(FreshStackOf(*slot));
            // The pointer goes to the slot on the heap, not into the vector, so it stays valid
            // when fresh grows.
            incoming.push_back(fresh.back().get());
        }
        targetInventory.AddItems(true, incoming);
        if (handed != nullptr) {
            for (const InventorySlot* slot : incoming)
                handed->push_back(SnapshotOf(*slot));
        }
    }

    LevelInitBootstrap* level = LevelInitBootstrap::Active();
    LevelConfigAsset* config = level != nullptr ? level->m_loadedLevelConfig : nullptr;
    // The level's default table is written into the options themselves and stays there for later
    // fills. Options with only fixed items therefore also get table rolls in a level that has a
    // default table.
    if (!lootOptions->CanUseLootTable() && config != nullptr)
        lootOptions->SetLootTable(config->m_defaultChestLoot.LootTable());
    if (!lootOptions->CanUseLootTable())
        return;
    const LootTableSO* table = lootOptions->LootTable();

    const int lootLevel = GetLootLevel(survivorPlayer, *lootOptions, sourceObject, isDeadBody);
    int bonusLevel = lootLevel;
    int rolls = lootOptions->GetRolls();
    bool isFlexible = false;
    bool adjusted = false;
    ItemQuery* query = lootOptions->GetItemQuery();
    const Survivor* survivor = survivorPlayer != nullptr ? survivorPlayer->GetSurvivor() : nullptr;
    std::unique_ptr<ItemQuery> bonusQuery =
        ApplyLootBonuses(query, survivor, bonusLevel, isFlexible, adjusted);

    std::vector<Reward> rewards;
    auto keep = [&rewards](std::unique_ptr<std::vector<Reward>> rolled) {
        if (rolled != nullptr)
            rewards.insert(rewards.end(), rolled->begin(), rolled->end());
    };
    // The bonus applies to a single roll. With 3 rolls, one uses the raised level or query and the
    // other 2 use the plain level and query; with 1 roll, the bonus roll replaces it. A separate
    // bonusLevel is what keeps the raise away from the plain rolls.
    if (adjusted) {
        keep(table->GetRewards(1, bonusLevel, bonusQuery != nullptr ? bonusQuery.get() : query,
                               isFlexible, true));
        rolls -= 1;
    }
    if (rolls > 0)
        keep(table->GetRewards(rolls, lootLevel, query, false, true));
    if (rewards.empty())
        return;

    // Room is made for one slot per reward up front. Some rewards may yield no slot and are
    // skipped, so this is an upper bound.
    targetInventory.AddSlotsIfNeeded(static_cast<int>(rewards.size()));
    for (const Reward& reward : rewards) {
        std::unique_ptr<InventorySlot> slot;
        if (!reward.GetInventorySlot(slot))
            continue;
        // Copied before the add, so the event file gets the stack as it was rolled, whatever the
        // add does with the slot.
        if (handed != nullptr)
            handed->push_back(SnapshotOf(*slot));
        targetInventory.AddItemIntelligent(*slot, true);
    }
}

int LootInitBootstrap::GetLootLevel(SurvivorPlayer* player, LootOptions& lootOptions,
                                    const platform::GameObject* sourceObject, bool isDeadBody) {
    SerializableAdaptableLevel& rule = lootOptions.LootLevel();
    switch (rule.m_levelMode) {
        case AdaptableLevelModes::None:
            platform::Debug::LogWarning(platform::Format(
                "[WARNING] You haven't set the loot level mode in: {0}. It will be changed to {1}.",
                NameOf(sourceObject), AdaptableLevelModeName(AdaptableLevelModes::UsePlayerLevel)));
            // The rule is a reference into the options, so the change sticks and the warning is
            // not repeated for the same options.
            rule.m_levelMode = AdaptableLevelModes::UsePlayerLevel;
            return PlayerLevel(player);
        case AdaptableLevelModes::UsePlayerLevel:
            return PlayerLevel(player);
        case AdaptableLevelModes::UseFixedLevel:
            return rule.m_levelValue;
        case AdaptableLevelModes::UseMissionConfig:
        case AdaptableLevelModes::OffsetToMissionConfig: {
            const LevelInitBootstrap* level = LevelInitBootstrap::Active();
            LevelConfigAsset* config = level != nullptr ? level->m_loadedLevelConfig : nullptr;
            if (config == nullptr)
                return PlayerLevel(player);
            // The level has separate rules for bodies and for chests. Only a fixed value can be
            // used here, since the object's own rule already points to the level's. Another mode
            // is switched to fixed in the loaded config itself, and the number stored beside it is
            // used as it stands.
            SerializableAdaptableLevel& levelRule = isDeadBody
                                                        ? config->m_defaultEnemyLoot.LootLevel()
                                                        : config->m_defaultChestLoot.LootLevel();
            if (levelRule.m_levelMode != AdaptableLevelModes::UseFixedLevel) {
                platform::Debug::LogWarning(platform::Format(
                    "[WARNING] Unsupported level mode: {0} for LevelConfig: {1}. Changed to mode: "
                    "{2}. {3}",
                    AdaptableLevelModeName(levelRule.m_levelMode), config->name(),
                    AdaptableLevelModeName(AdaptableLevelModes::UseFixedLevel),
                    NameOf(sourceObject)));
                levelRule.m_levelMode = AdaptableLevelModes::UseFixedLevel;
            }
            int result = levelRule.m_levelValue;
            // With a level value of 12 and an own value of -2 the offset mode gives 10.
            // UseMissionConfig ignores the object's own value and gives 12.
            if (rule.m_levelMode == AdaptableLevelModes::OffsetToMissionConfig)
                result += rule.m_levelValue;
            return result;
        }
    }
    return PlayerLevel(player);
}

// Draws whether one roll is improved and how. The result is a new query owned by the caller when
// the rarity is raised, and null otherwise. Null alone does not mean that there is no bonus, since
// a level raise also returns it; adjusted tells the two apart.
std::unique_ptr<ItemQuery> LootInitBootstrap::ApplyLootBonuses(const ItemQuery* query,
                                                               const Survivor* survivor,
                                                               int& lootLevel, bool& isFlexible,
                                                               bool& adjusted) {
    adjusted = false;
    const ActorStatModule* stats = survivor != nullptr ? survivor->GetActorStatModule() : nullptr;
    if (stats == nullptr)
        return nullptr;
    // Survivors without the stat have no bonus; asking for the total would log it as missing.
    const ActorStat* stat = stats->GetActorStat(ActorStatTypes::LootBonusChance, false);
    const float chance =
        stat != nullptr ? stats->GetTotalValue(ActorStatTypes::LootBonusChance) : 0;
    // With a chance of 0.25 a draw of 0.2 earns the bonus and 0.3 does not. The zero test comes
    // first, so a draw of exactly 0 can't pass for a survivor without a bonus.
    if (chance <= 0.0f || platform::Random::value() > chance)
        return nullptr;
    adjusted = true;
    const int k = platform::Random::Range(1, 5);
    // A k of 1 or 2 is added to the level. Higher values raise the rarity by k - 2 instead, so 3
    // gives one step and 4 gives two.
    if (k <= 2) {
        const int oldLevel = lootLevel;
        lootLevel += k;
        platform::Debug::Log(platform::Format(
            "<color=cyan>Loot Level Increased! {0} -> {1}</color>", oldLevel, lootLevel));
        return nullptr;
    }
    const int step = k - 2;
    std::unique_ptr<ItemQuery> raised;
    if (query != nullptr) {
        // The options' own query also serves the plain rolls and later fills, so the raise is made
        // on a clone.
        raised = ItemQuery::Clone(query);
        raised->SetRarityRange(
            static_cast<Rarity>(IncreaseRarity(raised->MinRarity(), step, Rarity::R4)),
            static_cast<Rarity>(IncreaseRarity(raised->MaxRarity(), step, Rarity::R4)));
    } else {
        raised = std::make_unique<ItemQuery>();
        // Without a query to raise, the range starts at the step itself: step 1 gives values 1 to
        // 2, and step 2 gives 2 to 3.
        raised->SetRarityRange(static_cast<Rarity>(step), static_cast<Rarity>(step + 1));
        raised->SetIncludeNothing(true);
    }
    platform::Debug::Log(
        platform::Format("<color=cyan>Rarity Increased! Min. {0}, Max. {1}</color>",
                         RarityName(raised->MinRarity()), RarityName(raised->MaxRarity())));
    isFlexible = true;
    return raised;
}

// None counts as 1 before the amount is added, so None raised by 1 becomes 2, as long as the cap
// allows it. The result stays between 1 and the cap: a rarity already at the cap does not move,
// and a negative amount can't go below 1.
int LootInitBootstrap::IncreaseRarity(Rarity rarity, int amount, Rarity maxRarity) {
    const int base = rarity == Rarity::None ? 1 : static_cast<int>(rarity);
    return std::max(1, std::min(base + amount, static_cast<int>(maxRarity)));
}

void LootInitBootstrap::CheckRecycleCondition() {
    if (CanBeRecycled())
        Recycle(false);
}

// Points into the component and is not owned. It is null when the component is missing, which
// FillObject reports as an error and recycling skips.
Inventory* LootInitBootstrap::GetInventory() const {
    LootableInventory* lootable = m_lootableInventory.Get();
    return lootable != nullptr ? &lootable->m_inventory : nullptr;
}

bool LootInitBootstrap::CanBeRecycled() const {
    return CanRecycleOutsideNearZones(*this, m_recycleLock);
}

void LootInitBootstrap::ResetToOriginalName() {
    if (gameObject() != nullptr)
        gameObject()->SetName(m_originalName);
}

void LootInitBootstrap::Recycle(bool /*recycleAll*/) {
    InitBootstrapRecycle(false);
}

void LootInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    InitBootstrap::InitBootstrapRecycle(recycleAllCall);
    // The options pointer and m_lootOptionsInjected have to be reset together. If the flag stayed
    // on with a null pointer, the next run would skip choosing options and FillObject would report
    // that none are set.
    m_lootOptionsToUse = nullptr;
    m_player.Reset();
    m_recycle = false;
    if (Inventory* inventory = GetInventory())
        inventory->Clear();
    m_lootOptionsInjected = false;
    if (gameObject() != nullptr)
        gameObject()->SetActive(false);
}

void LootInitBootstrap::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_autoGenerateLootOnStart", m_autoGenerateLootOnStart);
    reader.Optional("m_useCustomLootOptions", m_useCustomLootOptions);
    reader.Object(
        "m_customLootOptions",
        [this](platform::JsonReader& options) { m_customLootOptions.Deserialize(options); }, false);
    reader.Optional("m_useForPool", m_useForPool);
    reader.Optional("m_deadBodyLoot", m_deadBodyLoot);
    reader.Optional("m_eventChest", m_eventChest);
}

void LootInitBootstrap::Awake() {
    // Has to come before the dead-body rules, which read this handle and do nothing while it is
    // empty.
    m_serverEntity = GetComponent<ServerEntity>();
    ApplyDeadBodyEntityRules();
    PeltoExtensionMethods::GetRequiredComponent(this, m_lootableInventory);
}

void LootInitBootstrap::ApplyDeadBodyEntityRules() {
    ServerEntity* entity = m_serverEntity.Get();
    if (entity == nullptr || !m_deadBodyLoot)
        return;
    entity->AllowLoadEntityDataWithDifferentType();
    // A body that stands in for a killed creature lives on the creature's
    // record. A creature that is its own body saves its death there, which
    // keeps it dead when the level is entered again. So does the dead
    // enemy's bag (a lootable entity), which takes over the creature's
    // record and writes back what is left in it: a looted bag would
    // otherwise be full again on the next visit.
    if (dynamic_cast<AliveEntity*>(entity) == nullptr &&
        dynamic_cast<LootableEntity*>(entity) == nullptr)
        entity->ToggleCanBeSavedLocally(false);
}

void LootInitBootstrap::Start() {
    // An object placed through CreateLootableObject has already been asked to generate; the guard
    // keeps Start from asking again and logging an error.
    if (m_autoGenerateLootOnStart && !IsRunning() && !HasFinished())
        GenerateLoot(SurvivorPlayer::MainLocalPlayer(), nullptr);
}

void LootInitBootstrap::Update() {
    if (!m_recycle) {
        // Nothing to check until a placement asks for recycling.
        SetUpdateSleeping(true);
        return;
    }
    if (!m_recycleCheckTimer.Update(platform::Time::deltaTime()))
        return;
    if (CanBeRecycled())
        Recycle(false);
    m_recycleCheckTimer.Rewind(false);
}

bool LootInitBootstrap::GameIsReady() {
    // Without a start-up in this run there is nothing to wait for.
    const GameInitBootstrap* game = GameInitBootstrap::Instance();
    if (game != nullptr && !game->HasFinished())
        return false;
    const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    // Loading must merely not be running, while the game start-up above must have finished. A
    // loading bootstrap that exists but is idle therefore does not hold the loot back.
    return loading == nullptr || !loading->IsRunning();
}

platform::Routine LootInitBootstrap::StartInitRoutine() {
    // A recycled entity may be saved again: a pooled body is set up anew.
    ApplyDeadBodyEntityRules();
    m_isSafeToDisable = true;
    while (!GameIsReady())
        co_await platform::NextFrame();
    m_isSafeToDisable = false;

    // The player may not have existed when Start asked for it, so it is looked up once more after
    // the wait. This is done only for objects that generate on their own.
    if (!m_player && m_autoGenerateLootOnStart)
        m_player = SurvivorPlayer::MainLocalPlayer();
    const LevelInitBootstrap* level = LevelInitBootstrap::Active();
    // Injected options come first, then the object's own if it is marked to use them, then the
    // level's default chest loot. If none applies the pointer stays null and FillObject reports
    // it.
    if (m_useCustomLootOptions) {
        if (!m_lootOptionsInjected)
            m_lootOptionsToUse = &m_customLootOptions;
    } else if (!m_lootOptionsInjected && level != nullptr &&
               level->m_loadedLevelConfig != nullptr) {
        m_lootOptionsToUse = &level->m_loadedLevelConfig->m_defaultChestLoot;
    }

    ServerEntity* entity = m_serverEntity.Get();
    if (entity != nullptr && !entity->RegisteredInClient())
        entity->RegisterInClient(entity->LocalId());
    // A failed registration switches the object off, which cancels the bootstrap.
    if (!IsRunning())
        co_return;

    const std::string entityName = entity != nullptr ? NameOf(entity->gameObject()) : ObjectName();
    // A default state means that the object has not been filled yet. Without an entity there is no
    // record to ask, so each run fills it. With any other state nothing is rolled again: a
    // lootable entity restores its content and other entities are left as they are.
    if (entity == nullptr || entity->LocalEntityData().state == MatchEntityData::DEFAULT_STATE) {
        const bool filled =
            FillObject(GetInventory(), entityName, entity != nullptr ? entity->LocalId() : "");
        if (!IsRunning())
            co_return;
        // Marked only once made, so an object that failed is filled on a later visit.
        if (filled && entity != nullptr) {
            // Set before the save below, so that the stored record carries it. Without an active
            // level the mark is kept in memory and nothing is written.
            entity->LocalEntityData().state = FILLED_STATE;
            // A container keeps its new contents with the record, so an
            // unopened one is not empty when the level is entered again.
            if (LevelInitBootstrap* active = LevelInitBootstrap::Active()) {
                if (auto* lootEntity = dynamic_cast<LootableEntity*>(entity))
                    lootEntity->SaveLootState(&active->m_levelData);
                else
                    entity->SaveLocalEntityState(&active->m_levelData);
            }
        }
    } else if (auto* lootEntity = dynamic_cast<LootableEntity*>(entity)) {
        // Made in an earlier visit: what the player left in it comes back.
        lootEntity->RestoreFromLocalState();
    }

    if (LootableInventory* lootable = m_lootableInventory.Get())
        lootable->RefreshMiniMap();
    // Reached after a failed fill as well: the errors have been collected by then, and the
    // bootstrap still finishes.
    FinishInitBootstrap();
}

// Returns true only when the fill ran to its end, and the caller marks the record on that result
// alone. The null test on the options comes first because the next test reads through the pointer.
bool LootInitBootstrap::FillObject(Inventory* inventory, const std::string& entityName,
                                   const std::string& chestId) {
    if (m_lootOptionsToUse == nullptr) {
        m_initErrors.AddError(
            0,
            platform::Format("Can't generate loot because no lootOptions hasn't been set in: {0}",
                             entityName));
        return false;
    }
    // This comes before Fill can borrow the level's default table. On this path options with
    // neither fixed items nor a table are an error, even in a level that has a default; the
    // fallback helps those that have fixed items.
    if (!m_lootOptionsToUse->CanUseFixedItems() && !m_lootOptionsToUse->CanUseLootTable()) {
        m_initErrors.AddError(
            0, platform::Format("A loot options has been set, but there isn't fixed items neither "
                                "a loot table assigned: {0} Fixed Items: {1} Loot TABLE: {2}",
                                entityName, m_lootOptionsToUse->CanUseFixedItems(),
                                m_lootOptionsToUse->CanUseLootTable()));
        return false;
    }
    if (inventory == nullptr) {
        m_initErrors.AddError(
            0, "Can't generate loot because there isn't a LootableInventory in: " + entityName);
        return false;
    }
    // Whatever goes wrong below is reported, never left to end the routine
    // without finishing the bootstrap.
    try {
        if (m_eventChest)
            FillEventChest(*inventory, chestId);
        else
            GenerateLootLogic(m_lootOptionsToUse, *inventory, m_player.Get(), gameObject(),
                              m_deadBodyLoot);
    } catch (const std::exception& error) {
        m_initErrors.AddError(
            0, platform::Format("Loot generation failed in: {0}: {1}", entityName, error.what()));
        return false;
    }
    return true;
}

// Uses the active scene's name and the chest's local id as the key of the stored content. There
// are three outcomes: an unusable key gives an ordinary fill with no file, a readable file gives
// its content back without rolling, and otherwise the chest is filled and the result saved.
void LootInitBootstrap::FillEventChest(Inventory& inventory, const std::string& chestId) {
    const std::string eventId = platform::SceneManager::GetActiveScene().name();
    bool exists = false;
    try {
        exists = LootSaveSystem::InventoryExists(eventId, chestId);
    } catch (const LootSaveError& error) {
        // Ids that cannot name a file: the chest is filled like any other.
        platform::Debug::LogError(
            platform::Format("[ERROR] The event chest: {0} can't keep its content in a file: {1}",
                             ObjectName(), error.what()));
        // The plain fill is used on purpose: the event version would try to save under the same
        // ids that were just refused.
        GenerateLootLogic(m_lootOptionsToUse, inventory, m_player.Get(), gameObject(),
                          m_deadBodyLoot);
        return;
    }
    std::vector<std::unique_ptr<InventorySlot>> slots;
    // A file that cannot be read is reported by the load and treated as
    // missing: the chest is filled anew and the file written again.
    if (exists && LootSaveSystem::TryLoadInventory(eventId, chestId, slots)) {
        inventory.AddSlotsIfNeeded(static_cast<int>(slots.size()));
        bool anyItem = false;
        for (const auto& slot : slots) {
            if (slot == nullptr || slot->IsEmpty())
                continue;
            anyItem = true;
            inventory.AddItemIntelligent(*slot, true);
        }
        // A stored chest in which no slot holds an item has nothing to give, so the lootable is
        // told to check whether it is used up instead of being filled anew.
        if (!anyItem) {
            if (LootableInventory* lootable = m_lootableInventory.Get())
                lootable->CheckIfConsumed(true);
        }
        return;
    }
    // Rolls the loot and writes the file, which the next visit then finds and loads.
    GenerateLootLogicEvent(eventId, chestId, m_lootOptionsToUse, inventory, m_player.Get(),
                           gameObject(), m_deadBodyLoot);
}

}  // namespace game
