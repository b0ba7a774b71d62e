// The scene bootstrap of every mission level and of the tutorial level: binds
// the level to its mission and the player's record of it, brings in the
// level's configuration and saved state, numbers its spawn points and level
// objects, creates its pools and charges the trip. While the level runs it is
// how other code reaches the level's mission, state and configuration.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "flow/LevelConfigAsset.h"
#include "flow/LevelConfigData.h"
#include "flow/SceneInitBootstrap.h"
#include "platform/object/Object.h"
#include "presentation/QualityController.h"
#include "world_map/MissionConfig.h"

namespace platform {
class AssetReference;
class GameObject;
}  // namespace platform

namespace game {

class BaseSpawnPoint;
class GenericDataContainer;
class MissionData;
class RandomSpawnPointGenerator;

class LevelInitBootstrap : public SceneInitBootstrap {
public:
    // Keys of the scene-load data of a level.
    static constexpr std::string_view MISSION_ID_KEY = "Missionid";
    static constexpr std::string_view VEHICLE_KEY = "Vehicle";
    static constexpr std::string_view MISSION_DATA_KEY = "MissionData";
    static constexpr std::string_view NO_MISSION_DATA_KEY = "NoMission";

    // The level's saved state as the level's objects reach it: a handle on
    // the mission record's level state (shared with the save), which also
    // serves as the entity store. Before a run it holds a fresh state of its
    // own.
    class LevelDataRef : public ILocalEntityStorage {
    public:
        LevelDataRef() : m_record(std::make_shared<LevelConfigData>()) {}
        LevelDataRef(const LevelDataRef&) = delete;
        LevelDataRef& operator=(const LevelDataRef&) = delete;
        // Copies the content into the record held.
        LevelDataRef& operator=(const LevelConfigData& data) {
            *m_record = data;
            return *this;
        }
        operator const LevelConfigData&() const { return *m_record; }

        LevelConfigData* Get() const { return m_record.get(); }
        const std::shared_ptr<LevelConfigData>& Shared() const { return m_record; }
        // Null gives a fresh state of its own.
        void Reset(std::shared_ptr<LevelConfigData> record) {
            m_record = record != nullptr ? std::move(record) : std::make_shared<LevelConfigData>();
        }

        void CreateOrUpdateEntity(const MatchEntityData& entity) override {
            m_record->CreateOrUpdateEntity(entity);
        }
        bool GetEntity(std::string_view localId, MatchEntityData& entity) const override {
            return m_record->GetEntity(localId, entity);
        }
        void RemoveEntity(std::string_view localId) override { m_record->RemoveEntity(localId); }

    private:
        std::shared_ptr<LevelConfigData> m_record;
    };

    // The level being played; null outside levels. A level bootstrap takes
    // the role when it is created (so that the level's own objects reach it
    // while it builds) and again when it finishes, and gives it up when it is
    // recycled or destroyed.
    static LevelInitBootstrap* Active() { return s_active.Get(); }

    // The scene-bootstrap rule first; then takes the Active role and points
    // the entity store at its state, and fetches the required
    // RandomSpawnPointGenerator of its object (logged when missing).
    void Awake() override;
    // Recycles the level (as InitBootstrapRecycle(true)) when it is Active.
    void OnDestroy() override;

    // "Missionid" (left out for an empty id), "Vehicle" (always) and
    // "MissionData" (only with a record, which the level then uses as is).
    static GenericDataContainer PrepareDataForLoading(std::string_view missionId, bool hasVehicle,
                                                      std::shared_ptr<MissionData> missionData);
    // Only "NoMission" (true; its presence alone counts): the level runs
    // with its scene's own test mission.
    static GenericDataContainer PrepareDataForLoadingWithoutMission();
    // True when the data names a known mission: the scene's level test
    // mission when it is on and has that id, else the mission directory's.
    static bool GetContextFromLoadingData(const GenericDataContainer* dataContainer,
                                          const game::MissionConfig*& missionConfig);

    // "NoMission": true, nothing changes. A known mission with its record
    // (the data's, else the main local player's, created when missing) sets
    // the context and turns the test switches off. Otherwise true only with
    // the test mission on; else logged, false.
    bool SetupContextFromLoadingData(const GenericDataContainer* dataContainer) override;
    // Unless testContext, also turns the test mission and test data off.
    void SetupContext(const game::MissionConfig* missionConfig,
                      std::shared_ptr<game::MissionData> missionData, bool hasVehicle,
                      bool testContext);

    // VeryLow 0, Low 1, Medium 2, VeryHigh 4, Ultra 5, High and others 3.
    static int GetQualityInt(QualityEnum quality);

    // Ends the run (see InitBootstrap) as the Active level; without errors
    // the trip's travel cost is then charged.
    void FinishInitBootstrap() override;
    // The framework's recycle, then the level's end: no entity store, the
    // non-default pools destroyed, Active and the whole context cleared.
    void InitBootstrapRecycle(bool recycleAllCall) override;

    const game::MissionConfig* MissionConfig() const { return m_missionConfig; }
    const std::shared_ptr<game::MissionData>& MissionData() const { return m_missionData; }
    LevelConfigData* LevelData() const { return m_levelData.Get(); }
    LevelConfigAsset* LoadedLevelConfig() const { return m_loadedLevelConfig; }
    bool HasVehicle() const { return m_hasVehicle; }
    // The instances made of the configuration's level objects, in its order;
    // entries are null once destroyed.
    std::vector<platform::GameObject*> LevelObjects() const;

    // The scene's settings, all optional: "m_useTestMission",
    // "m_testMissionConfig" (a mission definition key), "m_useTestData",
    // "m_testMissionData" ({ "m_missionId", "m_currentLevelIndex" }),
    // "m_useTestVehicle", "m_ignoreSavedData" and "m_levelConfig" (the key of
    // a level configuration placed in the scene, used before the mission's).
    void Deserialize(platform::JsonReader& reader) override;

    // A level configuration placed in the scene (not owned; copied when the
    // level is built).
    void SetScenePlacedLevelConfig(const LevelConfigAsset* config) {
        m_debugScenePlacedLevelConfigAsset = config;
    }

    // The scene's values.
    bool m_useTestMission = false;
    const game::MissionConfig* m_testMissionConfig = nullptr;
    bool m_useTestData = false;
    std::shared_ptr<game::MissionData> m_testMissionData;
    bool m_useTestVehicle = false;
    bool m_ignoreSavedData = false;

    // The level configuration in use: the level's own copy while it runs (or
    // one set from outside, not owned). Not const: the loot code settles the
    // level modes of its loot records.
    LevelConfigAsset* m_loadedLevelConfig = nullptr;
    LevelDataRef m_levelData;
    // Not owned: the definition of the mission being played, or null.
    const game::MissionConfig* m_missionConfig = nullptr;

protected:
    platform::Routine StartInitRoutine() override;

private:
    platform::Routine LoadAndSetupLevelAsset(const platform::AssetReference* reference,
                                             const LevelConfigAsset* sceneLevelConfig);
    std::vector<BaseSpawnPoint*> InitializeSpawnPointsAndLevelObjects(
        const game::MissionConfig* missionConfig, game::MissionData* missionData,
        LevelConfigAsset* levelConfigAsset, LevelConfigData* levelConfigData);
    void CreateLevelPools(const std::vector<BaseSpawnPoint*>& spawnPoints);
    // The active scene's name: the level's scene.
    static std::string ActiveSceneName();

    std::shared_ptr<game::MissionData> m_missionData;
    bool m_hasVehicle = false;
    std::unique_ptr<LevelConfigAsset> m_levelConfigCopy;
    std::vector<platform::Ref<platform::GameObject>> m_levelObjectInstances;
    const LevelConfigAsset* m_debugScenePlacedLevelConfigAsset = nullptr;
    platform::Ref<RandomSpawnPointGenerator> m_randomSpawnPointGenerator;

    static inline platform::Ref<LevelInitBootstrap> s_active;
};

}  // namespace game
