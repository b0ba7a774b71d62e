/*
 * Takes a mission scene from its loading data to a playable level and tears it down again. The
 * Prepare functions pack the mission into a container, SetupContextFromLoadingData unpacks it into
 * the config, record and vehicle flag, and StartInitRoutine builds the level from these. The
 * routine runs in a fixed order: saved level state, level asset, spawn points and objects, pools,
 * then FinishInitBootstrap. The level's saved state is shared with ServerEntities as its entity
 * storage, so it is published before objects are made and withdrawn before it is let go. Failures
 * gather in m_initErrors, which later steps test.
 */
#include "flow/LevelInitBootstrap.h"

#include <algorithm>
#include <string>
#include <utility>

#include "combat/PlayerMeleeWeaponSequence.h"
#include "core/data/GenericDataContainer.h"
#include "core/pools/PoolManager.h"
#include "core/util/PeltoExtensionMethods.h"
#include "creatures/BaseSpawnPoint.h"
#include "creatures/ILevelObject.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "player/SurvivorPlayer.h"
#include "presentation/audio/AmbientSoundManager.h"
#include "presentation/world/DayNightManager.h"
#include "realtime/ServerEntities.h"
#include "save/SaveGameManager.h"
#include "world_map/MissionDirectory.h"
#include "world_map/MissionManager.h"

namespace game {

REGISTER_COMPONENT(LevelInitBootstrap);

namespace {

// A level's seed is drawn from 0 to 9998.
constexpr int RANDOM_SEED_LIMIT = 9999;
constexpr float STATE_TIME_OUT = 30.0f;

// Null when there is no local player. The result of the lookup is not looked at, so a lookup that
// yields nothing also shows up as a null record, and both callers test for that.
std::shared_ptr<MissionData> PlayerMissionData(const std::string& missionId) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return nullptr;
    std::shared_ptr<MissionData> data;
    player->UserMissions().GetOrCreateMissionData(missionId, data, true);
    return data;
}

// Serves the error messages, so it accepts a null config, and an unnamed mission is shown by its
// id.
std::string MissionName(const MissionConfig* config) {
    if (config == nullptr)
        return "None";
    return config->name().empty() ? config->m_missionId : config->name();
}

}  // namespace

void LevelInitBootstrap::Awake() {
    SceneInitBootstrap::Awake();
    // A component already marked for destruction must not claim s_active or replace the entity
    // storage of the level in use.
    if (IsPendingDestroy() || gameObject()->IsPendingDestroy())
        return;
    if (!s_active) {
        s_active = this;
        // StartInitRoutine publishes the storage again once it has fetched the level's state;
        // until then this is whatever m_levelData holds.
        ServerEntities::SetLocalEntityStorage(m_levelData.Get());
    }
    PeltoExtensionMethods::GetRequiredComponent(this, m_randomSpawnPointGenerator);
}

void LevelInitBootstrap::OnDestroy() {
    // Only the active bootstrap recycles. Otherwise destroying a second one would destroy the
    // pools that the running level still uses.
    if (s_active == this)
        InitBootstrapRecycle(true);
    SceneInitBootstrap::OnDestroy();
}

GenericDataContainer LevelInitBootstrap::PrepareDataForLoading(
    std::string_view missionId, bool hasVehicle, std::shared_ptr<game::MissionData> missionData) {
    GenericDataContainer data;
    // An empty id is left out rather than stored, so GetContextFromLoadingData sees a missing key
    // and returns false instead of searching for an empty id.
    if (!missionId.empty())
        data.RegisterKeyValue(MISSION_ID_KEY, std::string(missionId), false, false);
    data.RegisterKeyValue(VEHICLE_KEY, hasVehicle, false, false);
    // With no record in the container, SetupContextFromLoadingData falls back to the local
    // player's record for the mission.
    if (missionData != nullptr)
        data.RegisterKeyValue(MISSION_DATA_KEY, std::move(missionData), false, false);
    return data;
}

GenericDataContainer LevelInitBootstrap::PrepareDataForLoadingWithoutMission() {
    GenericDataContainer data;
    // Only the key's presence counts; the flag is what the callers' checks read.
    data.RegisterKeyValue(NO_MISSION_DATA_KEY, true, false, false);
    return data;
}

bool LevelInitBootstrap::GetContextFromLoadingData(const GenericDataContainer* dataContainer,
                                                   const game::MissionConfig*& missionConfig) {
    // Cleared before the first return, because SetupContextFromLoadingData ignores the result and
    // tests this pointer instead.
    missionConfig = nullptr;
    std::string missionId;
    if (dataContainer == nullptr || !dataContainer->GetValue(MISSION_ID_KEY, missionId))
        return false;
    // The scene's test config is tried before the directory, so it can be used without being
    // listed there, and it wins over a listed mission with the same id. The cast gives null when
    // the current bootstrap is of another kind or there is none.
    if (const auto* level = dynamic_cast<const LevelInitBootstrap*>(SceneInitBootstrap::Instance());
        level != nullptr && level->m_useTestMission && level->m_testMissionConfig != nullptr &&
        level->m_testMissionConfig->m_missionId == missionId) {
        missionConfig = level->m_testMissionConfig;
        return true;
    }
    return MissionDirectory::GetMissionConfig(missionId, missionConfig);
}

bool LevelInitBootstrap::SetupContextFromLoadingData(const GenericDataContainer* dataContainer) {
    // This key wins over mission keys in the same container. The context is left as it is, so a
    // test mission set in the scene stays switched on.
    if (dataContainer != nullptr && dataContainer->HasValue(NO_MISSION_DATA_KEY))
        return true;
    if (dataContainer != nullptr) {
        const game::MissionConfig* config = nullptr;
        GetContextFromLoadingData(dataContainer, config);
        std::shared_ptr<game::MissionData> record;
        // A record handed over in the container comes first. The player's own is fetched only when
        // that is missing and the config was found, since its mission id is needed for the search.
        if (!dataContainer->GetValue(MISSION_DATA_KEY, record) && config != nullptr)
            record = PlayerMissionData(config->m_missionId);
        bool hasVehicle = false;
        dataContainer->GetValue(VEHICLE_KEY, hasVehicle);
        // Half a context is not used: with either part missing, control falls through to the test
        // mission or the error below.
        if (config != nullptr && record != nullptr) {
            SetupContext(config, std::move(record), hasVehicle, false);
            return true;
        }
    }
    // Nothing is set here, as StartInitRoutine fills in the context for a test mission itself.
    if (m_useTestMission)
        return true;
    platform::Debug::LogError(
        "[ERROR] Can't initialize an scene without a Mission Config to setup the initialization "
        "context.");
    return false;
}

void LevelInitBootstrap::SetupContext(const game::MissionConfig* missionConfig,
                                      std::shared_ptr<game::MissionData> missionData,
                                      bool hasVehicle, bool testContext) {
    m_missionConfig = missionConfig;
    m_missionData = std::move(missionData);
    m_hasVehicle = hasVehicle;
    // A real mission turns the test settings off. Left on, StartInitRoutine would overwrite this
    // context with the test one.
    if (!testContext) {
        m_useTestData = false;
        m_useTestMission = false;
    }
}

int LevelInitBootstrap::GetQualityInt(QualityEnum quality) {
    return QualityToIndex(quality);
}

std::vector<platform::GameObject*> LevelInitBootstrap::LevelObjects() const {
    std::vector<platform::GameObject*> objects;
    objects.reserve(m_levelObjectInstances.size());
    // Null entries are kept so that positions match the level config's list; users of the result
    // must test each pointer.
    for (const auto& instance : m_levelObjectInstances)
        objects.push_back(instance.Get());
    return objects;
}

std::string LevelInitBootstrap::ActiveSceneName() {
    const platform::Scene scene = platform::SceneManager::GetActiveScene();
    return scene.IsValid() ? scene.name() : std::string();
}

platform::Routine LevelInitBootstrap::StartInitRoutine() {
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SetSuppressAutoSave(false);

    // The record comes from the scene's own test data or, without that, from the local player. It
    // may still be null here, in which case the next step makes an empty one.
    if (m_useTestMission) {
        std::shared_ptr<game::MissionData> record;
        if (m_useTestData)
            record = m_testMissionData;
        else if (m_testMissionConfig != nullptr)
            record = PlayerMissionData(m_testMissionConfig->m_missionId);
        if (record != nullptr)
            record->SetDevMission(true);
        SetupContext(m_testMissionConfig, std::move(record), m_useTestVehicle, true);
    }

    // m_ignoreSavedData discards even a record that was set. The replacement gets a new Guid as
    // its mission id, so it is not taken for a saved mission.
    if (m_missionData == nullptr || m_ignoreSavedData) {
        auto fresh = std::make_shared<game::MissionData>();
        fresh->SetMissionId(platform::Guid::NewGuid().ToString());
        m_missionData = std::move(fresh);
        platform::Debug::LogWarning(
            "[WARNING] Creating a an empty MissionData because it hasn't been set. You shouldn't "
            "see this message in production.");
    }

    // Must come after the record is settled: it reads the flag that the test branch may have set,
    // and before the step above the record could be null. Development missions run with auto save
    // off.
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->ToggleAutoSave(!m_missionData->DevMission());
    m_missionData->SetSceneName(ActiveSceneName());

    const bool validContext =
        m_missionConfig != nullptr && m_missionConfig->IsValid() && m_missionData->IsValid();
    if (!validContext) {
        // Unlike the failures further down, this one does not cancel. The routine skips the
        // building of the level and still reaches FinishInitBootstrap, which sees the error and
        // takes no travel points.
        m_initErrors.AddError(
            0, "You need to set a Mission Config and a Mission Data to initialize a Level");
    } else {
        const int levelIndex = m_missionData->CurrentLevelIndex();
        BeginState("Load Level Data & Level Config", STATE_TIME_OUT);
        std::shared_ptr<LevelConfigData> levelData;
        if (!m_missionData->GetOrCreateLevelConfigData(levelIndex, true, levelData)) {
            CancelInitBootstrap(
                platform::Format("Error getting level data in mission {0} at "
                                 "index: {1}",
                                 MissionName(m_missionConfig), levelIndex));
            co_return;
        }
        // The index and mission id are not part of the level's saved bytes, so they are set again
        // on each entry.
        levelData->SetLevelIndex(levelIndex);
        levelData->SetMissionId(m_missionData->MissionId());
        // The seed is drawn once, on the first entry, and the flag is cleared with it. Drawing
        // again on a later entry would move the random spawn points away from the records saved
        // for them.
        if (levelData->IsNew()) {
            levelData->SetIsNew(false);
            levelData->SetRandomSeed(platform::Random::Range(0, RANDOM_SEED_LIMIT));
        }
        m_levelData.Reset(levelData);
        // Published before the level asset is loaded, so the storage is in place when the level's
        // objects are instantiated and initialized.
        ServerEntities::SetLocalEntityStorage(m_levelData.Get());

        bool buildLevel = true;
        // An asset placed in the scene wins over the mission's own. With neither, the scene is
        // used as it stands and no spawn points or pools are made.
        if (m_debugScenePlacedLevelConfigAsset != nullptr) {
            BeginState("Load Level Config Asset Placed In Scene", STATE_TIME_OUT);
            const LevelConfigAsset* placed = m_debugScenePlacedLevelConfigAsset;
            co_await LoadAndSetupLevelAsset(nullptr, placed);
            // Used once: a later run of this routine goes by the mission's assets.
            m_debugScenePlacedLevelConfigAsset = nullptr;
            // A Routine gives back no result, so LoadAndSetupLevelAsset reports failure through
            // m_initErrors, and this must be tested before m_loadedLevelConfig is used.
            if (m_initErrors.HasErrors()) {
                CancelInitBootstrap("Error with level config placed in the scene.");
                co_return;
            }
        } else if (!m_missionConfig->HasLevelConfigAssets()) {
            buildLevel = false;
        } else {
            BeginState("Load Level Asset", STATE_TIME_OUT);
            platform::AssetReference reference;
            if (!m_missionConfig->GetLevelConfigAsset(levelIndex, reference)) {
                CancelInitBootstrap(
                    platform::Format("Error getting level config asset reference "
                                     "in mission {0} at index: {1}",
                                     MissionName(m_missionConfig), levelIndex));
                co_return;
            }
            // The reference is a local of this coroutine and lives in its frame, so the pointer
            // stays valid while the inner routine is suspended.
            co_await LoadAndSetupLevelAsset(&reference, nullptr);
            if (m_initErrors.HasErrors()) {
                CancelInitBootstrap("Error with level config.");
                co_return;
            }
        }

        if (buildLevel) {
            BeginState("Setup Scene Objects & Generate Spawn Points", STATE_TIME_OUT);
            // Has to come before the pools, which are made for the items that these spawn points
            // hold.
            const std::vector<BaseSpawnPoint*> spawnPoints = InitializeSpawnPointsAndLevelObjects(
                m_missionConfig, m_missionData.get(), m_loadedLevelConfig, m_levelData.Get());

            BeginState("Generate Level Pools", STATE_TIME_OUT);
            CreateLevelPools(spawnPoints);
            // The manager is fetched anew on each poll, and a missing one counts as ready, so the
            // wait cannot hang on a manager that has gone.
            co_await platform::WaitUntil([] {
                const PoolManager* pools = PoolManager::Instance();
                return pools == nullptr || pools->PoolsAreReady();
            });
            co_await platform::WaitForEndOfFrame{};
        }
    }

    // Reached with the time unset when no level asset was loaded to supply it. A time chosen
    // earlier is kept.
    if (!DayNightManager::IsSet())
        DayNightManager::SetTimeOfDay(DayNightEnum::UseGameClock);
    PlayerMeleeWeaponSequence::LockMeleeAttacks = false;
    FinishInitBootstrap();
}

platform::Routine LevelInitBootstrap::LoadAndSetupLevelAsset(
    const platform::AssetReference* reference, const LevelConfigAsset* sceneLevelConfig) {
    const std::shared_ptr<StateEntry> loadState = BeginState("Load Level Async", STATE_TIME_OUT);
    // Stays empty for an asset placed in the scene.
    const std::string address = reference != nullptr ? reference->RuntimeKey() : std::string();
    const LevelConfigAsset* source = sceneLevelConfig;
    if (source == nullptr && reference != nullptr && reference->RuntimeKeyIsValid())
        source = platform::AssetDatabase::Load<LevelConfigAsset>(address);
    if (source == nullptr) {
        m_initErrors.AddError(
            0, platform::Format("[ERROR] Error loading level config in address: {0}", address));
        co_return;
    }
    // The level works on its own copy: the limit counts start at their
    // configured values on every entry.
    m_levelConfigCopy = std::make_unique<LevelConfigAsset>(*source);
    // Points into the copy owned by m_levelConfigCopy. Replacing the copy frees the old one, so
    // the two must change together.
    m_loadedLevelConfig = m_levelConfigCopy.get();

    // The level's setting is a default and does not override a time already chosen. The game clock
    // in StartInitRoutine comes last.
    if (!DayNightManager::IsSet())
        DayNightManager::SetTimeOfDay(m_loadedLevelConfig->DayNight());

    m_levelObjectInstances.clear();
    for (const platform::AssetReference& objectReference : m_loadedLevelConfig->LevelObjects()) {
        const auto objectTemplate = platform::ObjectTemplate::Load(objectReference.TemplateId());
        platform::GameObject* instance =
            objectTemplate != nullptr ? objectTemplate->Instantiate(nullptr) : nullptr;
        // A template that no longer instantiates keeps its place in the list,
        // so the indices of the objects after it do not move.
        m_levelObjectInstances.emplace_back(instance);
    }
    co_await platform::WaitForEndOfFrame{};
    loadState->Finish();

    if (m_loadedLevelConfig->RequireNavMeshScan()) {
        // The level's path graphs are built with its objects; there is no
        // separate scan to step through.
        const std::shared_ptr<StateEntry> scanState = BeginState("NavMesh Scan", STATE_TIME_OUT);
        scanState->Finish();
    }
}

std::vector<BaseSpawnPoint*> LevelInitBootstrap::InitializeSpawnPointsAndLevelObjects(
    const game::MissionConfig* missionConfig, game::MissionData* missionData,
    LevelConfigAsset* levelConfigAsset, LevelConfigData* levelConfigData) {
    const std::vector<platform::GameObject*> objects = LevelObjects();
    std::vector<BaseSpawnPoint*> spawnPoints;
    // Without a generator there are no spawn points, but the level objects below are still
    // initialized, starting from index 0.
    if (m_randomSpawnPointGenerator) {
        spawnPoints = m_randomSpawnPointGenerator->SetupAndCreateLevelSpawnPoints(
            missionConfig, levelConfigAsset, levelConfigData, objects);
    }
    // One counter runs through the spawn points and on into the level objects: with three spawn
    // points numbered 0 to 2, the first level object gets 3. Changing the order of either list
    // gives them other indices.
    int index = 0;
    for (BaseSpawnPoint* spawnPoint : spawnPoints) {
        spawnPoint->Initialize(index++, missionConfig, missionData, levelConfigData);
        // Runs right after the point's own Initialize and before later points have had theirs, so
        // it must not rely on them.
        spawnPoint->CheckTriggerWithPlayer();
    }
    for (platform::GameObject* object : objects) {
        // Empty places, inactive objects and components already initialized are passed over
        // without using up an index.
        if (object == nullptr || !object->activeInHierarchy())
            continue;
        for (const auto& component : object->components()) {
            auto* levelObject = dynamic_cast<ILevelObject*>(component.get());
            if (levelObject == nullptr || levelObject->IsInitialized())
                continue;
            levelObject->Initialize(index++, missionConfig, missionData, levelConfigData);
        }
    }
    return spawnPoints;
}

void LevelInitBootstrap::CreateLevelPools(const std::vector<BaseSpawnPoint*>& spawnPoints) {
    std::vector<const SpawnItemSO*> items;
    for (const BaseSpawnPoint* spawnPoint : spawnPoints) {
        // The cast gives null for a point with no item or with another kind of definition, and
        // such points need no pool here. Several points with the same item add it once.
        const auto* item = dynamic_cast<const SpawnItemSO*>(spawnPoint->m_itemToSpawn);
        if (item != nullptr && std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    }
    PoolManager* pools = PoolManager::Instance();
    if (pools == nullptr)
        return;
    for (const SpawnItemSO* item : items) {
        // A pool that already exists is reused rather than made twice.
        if (item->HasToCreatePool() && !pools->PoolExist(*item))
            pools->CreatePool(*item, false);
    }
}

void LevelInitBootstrap::FinishInitBootstrap() {
    // Taken over without the test made in Awake, so the bootstrap that finishes last is the active
    // one.
    s_active = this;
    SceneInitBootstrap::FinishInitBootstrap();
    // Travel is paid for here, at the end, so a level that was cancelled or recorded an error
    // costs nothing.
    if (m_initErrors.HasErrors() || m_missionConfig == nullptr)
        return;
    const int cost =
        m_hasVehicle ? m_missionConfig->m_travelCostVehicle : m_missionConfig->m_travelCost;
    MissionManager::RemoveTravelPoints(m_missionConfig->m_missionId, cost, m_hasVehicle);
}

void LevelInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    SceneInitBootstrap::InitBootstrapRecycle(recycleAllCall);
    if (AmbientSoundManager* ambience = AmbientSoundManager::Instance())
        ambience->Recycle(true);
    // The storage is withdrawn only while it is still this level's, so one published by another
    // level is left alone. This must precede the reset of m_levelData below, after which the
    // comparison would fail and ServerEntities could keep a pointer to freed data.
    if (ServerEntities::LocalEntityStorage() == m_levelData.Get())
        ServerEntities::SetLocalEntityStorage(nullptr);
    if (PoolManager* pools = PoolManager::Instance())
        pools->DestroyNonDefaultPools();
    if (s_active == this)
        s_active.Reset();
    m_missionConfig = nullptr;
    m_missionData = nullptr;
    // Cleared before the copy it points into is freed.
    m_loadedLevelConfig = nullptr;
    m_levelConfigCopy.reset();
    m_levelData.Reset(nullptr);
}

void LevelInitBootstrap::Deserialize(platform::JsonReader& reader) {
    SceneInitBootstrap::Deserialize(reader);
    reader.Optional("m_useTestMission", m_useTestMission);
    ReadDefinitionField(reader, "m_testMissionConfig", m_testMissionConfig, false);
    reader.Optional("m_useTestData", m_useTestData);
    // The object may be missing, but when present it must name a mission; the level index falls
    // back to 0. StartInitRoutine uses this record when both m_useTestMission and m_useTestData
    // are set.
    reader.Object(
        "m_testMissionData",
        [this](platform::JsonReader& record) {
            auto data = std::make_shared<game::MissionData>();
            std::string missionId;
            int levelIndex = 0;
            record.Required("m_missionId", missionId);
            record.Optional("m_currentLevelIndex", levelIndex);
            data->SetMissionId(std::move(missionId));
            data->SetCurrentLevelIndex(levelIndex);
            m_testMissionData = std::move(data);
        },
        false);
    reader.Optional("m_useTestVehicle", m_useTestVehicle);
    reader.Optional("m_ignoreSavedData", m_ignoreSavedData);
    // The key in the scene data differs from the member's name, so renaming the member must not
    // change the key.
    ReadDefinitionField(reader, "m_levelConfig", m_debugScenePlacedLevelConfigAsset, false);
}

}  // namespace game
