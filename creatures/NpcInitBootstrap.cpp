/*
 * Brings creatures into the level and takes them out again. CreateBasicNpc consults the saved
 * level state, gets an instance from its pool or the loader and passes it to NpcInstanceLoaded,
 * which places it, runs the caller's callback and starts the set-up. The set-up coroutine waits
 * for the game, registers the networked entity and ends in FinishSetup, which turns on the brain
 * where this machine simulates the creature. After that Update polls for the moment the creature
 * may go back, and InitBootstrapRecycle clears what belonged to this use of the pooled object. The
 * local id ties these steps together, so it must be set before the set-up starts.
 */
#include "creatures/NpcInitBootstrap.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "combat/BasicDamageTarget.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/PoolManager.h"
#include "creatures/AIMovementHelper.h"
#include "creatures/EnemyDifficultyLevelModule.h"
#include "creatures/NPCBrain.h"
#include "creatures/NpcInitBootstrapInterfaces.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/loot/LootInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/assets/AssetReference.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/AutoTargetSelector.h"
#include "player/SurvivorPlayer.h"
#include "realtime/RtNpcMovement.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(NpcInitBootstrap);

namespace {

// Polled once a frame by StartInitRoutine. A start-up or loading object that does not exist counts
// as done; one that exists holds the creature back until it has finished.
bool GameIsReady() {
    // Without a start-up in this run there is nothing to wait for.
    const GameInitBootstrap* game = GameInitBootstrap::Instance();
    if (game != nullptr && !game->HasFinished())
        return false;
    const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    return loading == nullptr || !loading->IsRunning();
}

// A copy of the cell's place without its entity lists.
GridCell PlaceOf(const GridCell& cell) {
    return cell.IsNull() ? GridCell::Null()
                         : GridCell(cell.x(), cell.z(), cell.GridX(), cell.GridY());
}

// Compares grid indexes only, so a stored PlaceOf copy still matches the live cell whatever
// entities that cell holds by now. Two null cells match; a null and a real cell do not.
bool SameCell(const GridCell& a, const GridCell& b) {
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull();
    return a.GridX() == b.GridX() && a.GridY() == b.GridY();
}

}  // namespace

void NpcInitBootstrap::CreateBasicNpc(const platform::AssetReference& assetReference,
                                      std::string_view localId, const platform::Vector3& position,
                                      const platform::Quaternion& rotation, bool autoRecycle,
                                      InitCallback callback) {
    MatchEntityData record;
    // Without an active level, or without a record under this id, the creature counts as alive and
    // is created normally below.
    if (LevelInitBootstrap* level = LevelInitBootstrap::Active();
        level != nullptr && level->m_levelData.GetEntity(localId, record) &&
        record.DiedInRecord()) {
        // A creature that died stays dead. Its loot, if any, lies in the dead
        // enemy's bag, which takes the creature's local id and record (the
        // record keeps the creature's type, as the level state stores it).
        const ItemDatabase* items = ItemDatabase::Instance();
        const GameItemSO* bag =
            items != nullptr ? items->GetItem(ItemIds::ContextualActionLootDeadEnemyBag) : nullptr;
        // A non-empty base64 is the loot left in the record. A missing bag item also enters this
        // branch, so that it reaches the error log below; a bag whose template key is not valid
        // skips it and ends in the plain failure callback.
        if (!record.base64.empty() && (bag == nullptr || bag->ItemTemplate().RuntimeKeyIsValid())) {
            if (bag != nullptr) {
                // The bag lies where the record says the creature was, not at the position the
                // caller asked for; only the rotation comes from the caller.
                LootInitBootstrap::CreateLootableObject(
                    bag->ItemTemplate(), localId, platform::Vector3(record.x, record.y, record.z),
                    rotation, autoRecycle, nullptr,
                    [callback = std::move(callback)](bool success, LootInitBootstrap* bootstrap) {
                        if (callback)
                            callback(success, bootstrap);
                    });
                return;
            }
            platform::Debug::LogError(
                platform::Format("[ERROR] Item {0} not found in ItemDatabase",
                                 static_cast<int>(ItemIds::ContextualActionLootDeadEnemyBag)));
        }
        // Reached for a dead creature that gets no bag. The return that follows matters as much as
        // the callback: without it the code below would create the creature alive again.
        if (callback)
            callback(false, nullptr);
        return;
    }

    // The id is copied because localId is only a view, and the loader's callback may run after the
    // caller's string is gone.
    const std::string id(localId);
    NpcInitBootstrap* instance = nullptr;
    // On a pool hit the callback runs before CreateBasicNpc returns, so callers must not count on
    // a delay.
    if (PoolManager* pools = PoolManager::Instance();
        pools != nullptr && pools->GetInstance(assetReference.AssetGUID(), true, instance)) {
        NpcInstanceLoaded(id, position, rotation, autoRecycle, callback, instance);
        return;
    }
    AssetLoader* loader = AssetLoader::Instance();
    if (loader == nullptr) {
        // Passing a null instance sends this failure through the same path as a failed load, so
        // the caller still gets its (false, null) answer.
        NpcInstanceLoaded(id, position, rotation, autoRecycle, callback, nullptr);
        return;
    }
    loader->LoadSceneObject(
        &assetReference,
        [id, position, rotation, autoRecycle,
         callback = std::move(callback)](platform::GameObject* object) {
            NpcInitBootstrap* loaded =
                object != nullptr ? object->GetComponent<NpcInitBootstrap>() : nullptr;
            if (object != nullptr && loaded == nullptr) {
                platform::Debug::LogError("[ERROR] The creature: " + object->name() +
                                          " has no NpcInitBootstrap");
                // Nobody would hold the copy: it would stay in the scene for good.
                platform::Object::Destroy(object);
            }
            // A failed load and an object without the component both arrive here as null, so the
            // callback is called in each case.
            NpcInstanceLoaded(id, position, rotation, autoRecycle, callback, loaded);
        },
        true);
}

void NpcInitBootstrap::NpcInstanceLoaded(std::string_view localId,
                                         const platform::Vector3& position,
                                         const platform::Quaternion& rotation, bool autoRecycle,
                                         const InitCallback& callback, NpcInitBootstrap* instance) {
    if (instance == nullptr) {
        if (callback)
            callback(false, nullptr);
        return;
    }
    // Place and id are set before activation, so whatever runs when the object becomes active
    // already finds the creature at its position and under its id. The callback comes after that
    // and before StartInit, which is what lets the caller adjust the level that StartInitRoutine
    // reads later.
    instance->transform()->SetPositionAndRotation(position, rotation);
    instance->m_localId = localId;
    instance->SetAutoRecycle(autoRecycle);
    instance->gameObject()->SetActive(true);
    if (callback)
        callback(true, instance);
    // The callback may have started or recycled it; a running set-up is not
    // started twice.
    if (!instance->IsRunning() && !instance->HasFinished() && instance->gameObject()->activeSelf())
        instance->StartInit(nullptr);
}

// Works out the level from the setting's mode. With a mission level of 12 and a setting value of
// 3, UseMissionConfig gives 12, OffsetToMissionConfig gives 15 and UseFixedLevel gives 3. Without
// a loaded level configuration the mission level counts as 0, so the offset mode gives 3. The
// setting is taken by reference because a None mode is replaced in it, which also means the
// warning comes once per setting.
int NpcInitBootstrap::CalculateDifficultyLevel(SerializableAdaptableLevel& setting) {
    if (setting.m_levelMode == AdaptableLevelModes::None) {
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] You haven't set the difficulty mode in: {0}. It will be changed to {1}. {2}",
            ObjectName(), AdaptableLevelModeName(AdaptableLevelModes::UseMissionConfig),
            ObjectName()));
        setting.m_levelMode = AdaptableLevelModes::UseMissionConfig;
    }
    switch (setting.m_levelMode) {
        case AdaptableLevelModes::UseMissionConfig:
        case AdaptableLevelModes::OffsetToMissionConfig: {
            int base = 0;
            const LevelInitBootstrap* level = LevelInitBootstrap::Active();
            LevelConfigAsset* config = level != nullptr ? level->m_loadedLevelConfig : nullptr;
            if (config != nullptr) {
                SerializableAdaptableLevel& levelSetting = config->DifficultyLevel();
                // The mission's own setting has to be a plain number, since it is the base the
                // other modes build on. The correction is written into the loaded configuration,
                // so creatures set up later read it as fixed and do not log again; the value
                // itself is used unchanged.
                if (levelSetting.m_levelMode != AdaptableLevelModes::UseFixedLevel) {
                    platform::Debug::LogError(platform::Format(
                        "[ERROR] Unsupported difficulty mode: {0} for LevelConfig: {1}. Changed to "
                        "mode: {2}. {3}",
                        AdaptableLevelModeName(levelSetting.m_levelMode), config->name(),
                        AdaptableLevelModeName(AdaptableLevelModes::UseFixedLevel), ObjectName()));
                    levelSetting.m_levelMode = AdaptableLevelModes::UseFixedLevel;
                }
                base = levelSetting.m_levelValue;
            } else {
                platform::Debug::LogError(
                    "[ERROR] Can't calculate level difficulty in the current level in "
                    "GameObject: " +
                    ObjectName() + ".");
            }
            return setting.m_levelMode == AdaptableLevelModes::OffsetToMissionConfig
                       ? base + setting.m_levelValue
                       : base;
        }
        case AdaptableLevelModes::UseFixedLevel:
            return setting.m_levelValue;
        case AdaptableLevelModes::UsePlayerLevel:
            return GetPlayersEquipmentLevel();
        default:
            return 0;
    }
}

// The fraction is dropped, not rounded: an equipment level of 7.9 gives 7.
int NpcInitBootstrap::GetPlayersEquipmentLevel() {
    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? static_cast<int>(std::trunc(player->EquipmentLevel())) : 0;
}

// Being host matters only while both conditions hold. A guest in a match gets false, but the same
// guest gets true as soon as the connection is not ready or the state is no longer InMatch.
bool NpcInitBootstrap::ShouldBeManagedLocally(const MatchView& match) {
    if (match.connectionReady && match.state == RTState::InMatch)
        return match.isHost;
    return true;
}

// Without a session the default view is returned, which ShouldBeManagedLocally answers with true:
// offline, this machine runs the creature.
NpcInitBootstrap::MatchView NpcInitBootstrap::CurrentMatchView() const {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return {};
    return {NakamaSessionManager::IsReady(), session->GetRTState(), session->IsHost()};
}

// Derives everything afresh from the current match and link state, so it can be called repeatedly.
// The set-up calls it once before registration, when an unlinked creature's brain stays off, and
// again from FinishSetup, when the link exists and the brain may start. Later match changes come
// through OnRTStateChanged.
void NpcInitBootstrap::RefreshEntityIsLocallyManagedState() {
    const bool managedLocally = m_localOnly || ShouldBeManagedLocally(CurrentMatchView());
    ServerEntity* entity = m_serverEntity.Get();
    if (entity != nullptr)
        entity->SetIsManagedLocally(managedLocally);
    // A local-only creature never gets a server link, so it counts as linked here; otherwise its
    // brain would stay off for good.
    const bool linked = m_localOnly || (entity != nullptr && entity->IsLinkedWithServer());
    if (NPCBrain* brain = m_npcBrain.Get())
        brain->ToggleAllAi(linked && managedLocally);
    // A creature that only exists here (never linked) sends nothing and
    // moves by its own path agent.
    if (RtNpcMovement* movement = m_realTimeMovement.Get()) {
        // For a linked creature both arguments follow the managing machine: the host sends and
        // moves by path agent, while a guest does neither.
        if (entity != nullptr && entity->IsLinkedWithServer())
            movement->SetAsSender(managedLocally, managedLocally);
        else
            movement->SetAsSender(false, true);
    }
}

void NpcInitBootstrap::RefillHealthAndCheckInvulnerability() {
    BasicDamageTarget* target = m_damageTarget.Get();
    if (target == nullptr)
        return;
    // The refill comes first and the record's value goes on top of it; the other way round would
    // wipe out the stored damage.
    target->RefillHealth();
    const ServerEntity* entity = m_serverEntity.Get();
    // A creature made from the match's record (one another device damaged
    // before this one took it over) keeps the health that record holds.
    if (entity != nullptr && entity->IsLinkedWithServer()) {
        // DEFAULT_HEALTH marks a record with no health written. A stored 35 therefore replaces the
        // full health, while the default, 0 or a negative value leaves the creature at full
        // health.
        const float stored = entity->ServerEntityData().health;
        if (stored != MatchEntityData::DEFAULT_HEALTH && stored > 0.0f)
            target->OverrideHealth(stored, true);
    }
    const bool recordInvulnerable =
        entity != nullptr && entity->LocalEntityData().state == INVULNERABLE_STATE;
    if (recordInvulnerable || target->IsInvulnerable())
        target->SetAsInvulnerable(false, true, false);
}

// Outside InMatch the answer is the same for every state, so a change between two other states
// cannot alter who manages the creature and is skipped.
void NpcInitBootstrap::OnRTStateChanged(RTState state, RTState previous) {
    if (state == RTState::InMatch || previous == RTState::InMatch)
        RefreshEntityIsLocallyManagedState();
}

void NpcInitBootstrap::DelayedRecycle(float delay) {
    // Clamping keeps a negative delay away from NO_DELAYED_RECYCLE: a delay of -1 would otherwise
    // read as nothing scheduled. It becomes 0 and recycles on the next Update.
    m_delayedRecycleLeft = std::max(delay, 0.0f);
    SetUpdateSleeping(false);
}

void NpcInitBootstrap::SetAutoRecycle(bool autoRecycle) {
    m_autoRecycle = autoRecycle;
    // A reused creature given auto-recycle gets its checks back.
    if (autoRecycle) {
        m_checkRecycle = true;
        SetUpdateSleeping(false);
    }
}

// The order of the checks decides. A lock wins over everything, even an inactive object; an
// inactive object is then free without asking the grid. An active one needs its grid cell to prove
// that nobody is near, so any missing piece of grid information means no.
bool NpcInitBootstrap::CanBeRecycled() const {
    if (m_recycleLock > 0)
        return false;
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy())
        return true;
    const GridEntity* gridEntity = m_gridEntity.Get();
    GridManager* grid = GridManager::Exists() ? GridManager::Instance() : nullptr;
    if (gridEntity == nullptr || grid == nullptr)
        return false;
    const GridCell& cell = grid->GetCell(gridEntity->GridX(), gridEntity->GridY(), false);
    if (cell.IsNull() || cell.IsEmpty() || cell.NearZoneMask() != 0)
        return false;
    const BasicDamageTarget* target = m_damageTarget.Get();
    const bool dead = target != nullptr && target->IsDead();
    // A living creature set up in cell (4, 7) that has wandered to (5, 7) is kept until it
    // returns, while a dead one may go from any cell.
    return SameCell(cell, m_originalCell) || dead;
}

// StartInitRoutine appends the local id to the object's name. Putting the stored name back keeps a
// reused object from collecting one id after another.
void NpcInitBootstrap::ResetToOriginalName() {
    if (gameObject() != nullptr)
        gameObject()->SetName(m_originalName);
}

void NpcInitBootstrap::Recycle(bool recycleAll) {
    if (!recycleAll)
        InitBootstrapRecycle(false);
}

// Clears the state of this use so that the next one starts fresh: a leftover m_localOnly, for
// example, would make a creature with a proper id skip the link check in
// RefreshEntityIsLocallyManagedState. Deactivation comes last, because an inactive, unlocked
// object counts as free in CanBeRecycled. The adaptable level is not reset, so a caller needing
// another one sets it in the creation callback.
void NpcInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    InitBootstrap::InitBootstrapRecycle(recycleAllCall);
    m_localId.clear();
    m_localOnly = false;
    m_autoRecycle = false;
    m_recycleCheckTimer.Rewind(false);
    m_originalCell = GridCell::Null();
    m_delayedRecycleLeft = NO_DELAYED_RECYCLE;
    AutoTargetSelector::ClearTarget(m_damageTarget.Get());
    if (gameObject() != nullptr)
        gameObject()->SetActive(false);
}

void NpcInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    reader.Optional("m_autoInitialize", m_autoInitialize);
    reader.Optional("m_useForPool", m_useForPool);
    reader.Object(
        "m_adaptableLevel",
        [this](platform::JsonReader& level) { m_adaptableLevel.Deserialize(level); }, false);
    reader.Optional("m_autoRecycle", m_autoRecycle);
}

// Looks up the sibling components once. Each of them may be absent, which is why the other methods
// test the references before use.
void NpcInitBootstrap::Awake() {
    m_serverEntity = GetComponent<ServerEntity>();
    m_npcBrain = GetComponent<NPCBrain>();
    m_damageTarget = GetComponent<BasicDamageTarget>();
    m_gridEntity = GetComponent<GridEntity>();
    m_aiMovementHelper = GetComponent<AIMovementHelper>();
    m_realTimeMovement = GetComponent<RtNpcMovement>();
    if (gameObject() != nullptr) {
        for (const auto& component : gameObject()->components()) {
            // The first component that implements IVisualAspect is taken. It is held as a plain
            // component reference and cast back to the interface in FinishSetup.
            if (dynamic_cast<IVisualAspect*>(component.get()) != nullptr) {
                m_visualAspect = component.get();
                break;
            }
        }
    }
}

void NpcInitBootstrap::Start() {
    SubscribeRealtimeState(true);
    // NpcInstanceLoaded may already have started the set-up by the time Start runs; the two checks
    // keep it from being started twice.
    if (m_autoInitialize && !IsRunning() && !HasFinished())
        StartInit(nullptr);
}

void NpcInitBootstrap::OnDestroy() {
    SubscribeRealtimeState(false);
}

// The flag makes repeated calls harmless and keeps subscribe and unsubscribe paired. Without a
// session it stays false, so a later subscribe can still succeed.
void NpcInitBootstrap::SubscribeRealtimeState(bool subscribe) {
    if (subscribe == m_rtSubscribed)
        return;
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr) {
        m_rtSubscribed = false;
        return;
    }
    if (subscribe)
        session->OnRTStateChanged.Subscribe(this, &NpcInitBootstrap::OnRTStateChanged);
    else
        session->OnRTStateChanged.Unsubscribe(this, &NpcInitBootstrap::OnRTStateChanged);
    m_rtSubscribed = subscribe;
}

void NpcInitBootstrap::Update() {
    // A scheduled recycle comes first and asks neither HasFinished nor CanBeRecycled. The exact
    // comparison with the marker works because the remaining time starts at 0 or more and
    // recycling resets it as soon as it reaches 0 or less: 0.05 seconds left and a frame of 0.06
    // gives -0.01, which recycles at once.
    if (m_delayedRecycleLeft != NO_DELAYED_RECYCLE) {
        m_delayedRecycleLeft -= platform::Time::deltaTime();
        if (m_delayedRecycleLeft <= 0.0f) {
            RecycleNow();
            if (!HasFrameWork())
                SetUpdateSleeping(true);
            return;
        }
    }
    if (m_checkRecycle && HasFinished()) {
        if (!m_autoRecycle) {
            // Stops the polling for a creature that is not auto-recycled, until
            // SetAutoRecycle(true) turns it on again.
            m_checkRecycle = false;
        } else if (m_recycleCheckTimer.Update(platform::Time::deltaTime())) {
            m_recycleCheckTimer.Rewind(false);
            if (CanBeRecycled())
                InitBootstrapRecycle(false);
        }
    }
    if (!HasFrameWork())
        SetUpdateSleeping(true);
}

// Must name the same conditions as the two branches of Update. A case handled there but left out
// here would put the component to sleep with work pending. An unfinished set-up counts as no work,
// since FinishInitBootstrap wakes the component.
bool NpcInitBootstrap::HasFrameWork() const {
    return m_delayedRecycleLeft != NO_DELAYED_RECYCLE ||
           (m_checkRecycle && m_autoRecycle && HasFinished());
}

void NpcInitBootstrap::FinishInitBootstrap() {
    InitBootstrap::FinishInitBootstrap();
    SetUpdateSleeping(false);
}

void NpcInitBootstrap::InitCustomComponents() {
    if (gameObject() == nullptr)
        return;
    // The list is gathered before any Init runs, because an Init that adds a component would
    // disturb a loop over the live component list.
    std::vector<ICustomNpcInit*> custom;
    for (const auto& component : gameObject()->components()) {
        if (auto* init = dynamic_cast<ICustomNpcInit*>(component.get()))
            custom.push_back(init);
    }
    for (ICustomNpcInit* init : custom)
        init->Init();
}

// Runs over several frames: wait for the game, note the cell, choose the level, register the
// entity, wait for its server link, then FinishSetup. A co_return before FinishSetup leaves the
// creature without a finished set-up, so its auto-recycle check does not run.
platform::Routine NpcInitBootstrap::StartInitRoutine() {
    ServerEntity* entity = m_serverEntity.Get();
    // Registered below, once the game is ready, not by the entity's own start.
    if (entity != nullptr) {
        entity->SetRegisterInClientOnStart(false);
        entity->SetLocalId(m_localId);
    }

    m_isSafeToDisable = true;
    while (!GameIsReady())
        co_await platform::NextFrame();
    m_isSafeToDisable = false;

    // Noted before the brain is switched on, so this is the cell where the creature was placed,
    // which CanBeRecycled later compares with.
    if (GridManager::Exists())
        m_originalCell = PlaceOf(GridManager::Instance()->GetCell(transform()->position(), true));
    // Has to run before the next lines, which read the entity's managed flag to decide whether
    // this machine computes the level.
    RefreshEntityIsLocallyManagedState();

    const bool managedLocally = entity == nullptr || entity->IsManagedLocally();
    if (auto* difficulty = GetComponent<EnemyDifficultyLevelModule>();
        difficulty != nullptr && managedLocally) {
        const GameController* controller = GameController::Instance();
        difficulty->Initialize(CalculateDifficultyLevel(m_adaptableLevel),
                               controller != nullptr ? controller->PlayersCount() : 0);
    }

    if (entity == nullptr) {
        CancelInitBootstrap("The creature: " + ObjectName() + " has no ServerEntity");
        co_return;
    }
    if (m_localId.empty() && entity->LocalId().empty()) {
        // Registering would fail and switch the creature off for good: it
        // lives on this machine only instead, and the content is reported.
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] The creature {0} has no local id: it is set up without a networked entity.",
            ObjectName()));
        m_localOnly = true;
        BeginState(SETUP_STATE);
        FinishSetup(std::nullopt);
        co_return;
    }

    // The entry is kept because its clock limits the wait below and it supplies the error text if
    // the link does not arrive.
    const std::shared_ptr<StateEntry> registerState = BeginState(REGISTER_STATE, REGISTER_TIME_OUT);
    if (!entity->RegisteredInClient())
        entity->RegisterInClient(m_localId);
    // A failed registration switches the object off, which cancels the bootstrap.
    if (!IsRunning())
        co_return;
    // Only the managing machine registers with the server. A match guest skips this and waits in
    // the loop below for the link.
    if (!entity->IsLinkedWithServer() && entity->IsManagedLocally())
        entity->RegisterInServer(m_localId, false);
    if (gameObject() != nullptr)
        gameObject()->SetName(gameObject()->name() + " " + m_localId);

    // Ends on the link or on the time-out, whichever comes first. The test after the loop looks at
    // the link and not at the clock, so a link that arrives together with the time-out still
    // counts.
    while (!entity->IsLinkedWithServer() && !registerState->TimeOut()) {
        co_await platform::NextFrame();
        // A machine that stopped leaving the creature to the match host
        // (the match ended meanwhile) registers it itself.
        if (!entity->IsLinkedWithServer() && entity->IsManagedLocally() &&
            !entity->TryingToRegisterInServer())
            entity->RegisterInServer(m_localId, false);
    }
    if (!entity->IsLinkedWithServer()) {
        CancelInitBootstrap(registerState->GetTimeOutError());
        co_return;
    }

    BeginState(SETUP_STATE);
    // The server id becomes the seed for looks and gait, so machines linked to the same entity
    // make the same choices.
    int serverId = -1;
    entity->TryToGetServerId(serverId);
    FinishSetup(serverId);
}

// The last step for networked and local-only creatures alike. The state refresh comes first
// because the link may have arrived since the previous one. Health follows, then the custom
// set-ups, which therefore find looks and health settled. FinishInitBootstrap closes the sequence
// and wakes Update, so nothing that belongs to the set-up may come after it.
void NpcInitBootstrap::FinishSetup(std::optional<int32_t> seed) {
    RefreshEntityIsLocallyManagedState();
    // Without a server id there is no other machine to agree with: the
    // creature keeps the looks and gait its components chose themselves.
    if (seed.has_value()) {
        if (auto* aspect = dynamic_cast<IVisualAspect*>(m_visualAspect.Get()))
            aspect->SetupVisualAspect(*seed);
        if (AIMovementHelper* helper = m_aiMovementHelper.Get())
            helper->ChooseRandomMovementAnimation(*seed);
    }
    RefillHealthAndCheckInvulnerability();

    InitCustomComponents();
    FinishInitBootstrap();
}

}  // namespace game
