// The record of one player for the whole life of the app, kept on the game
// controller's persistent object: who the player is (id, name, local index,
// team) and which record is the device's main local player, the one every
// subsystem saves and reads.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "city/CityData.h"
#include "core/input/IInputSurvivor.h"
#include "items/crafting/LearnData.h"
#include "items/inventory/InventoryPool.h"
#include "items/shop/InProgressShopTransactionData.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"
#include "player/ILevelUpListener.h"
#include "player/PointsData.h"
#include "player/Survivor.h"
#include "save/OptionsData.h"
#include "save/ProgressRecords.h"
#include "save/SerializableActorData.h"

namespace game {

class BoosterData;
class GenericPointsPerLevelSO;
class InventorySlot;
enum class InventoryChangedReasons : int;
enum class OneTimeEvent : uint16_t;
class RepairKeyLockDefinitionSO;
class SkillSO;
struct InstantiatePlayerData;
class TableExperienceModule;
class WorldMapConnection;

enum class Teams : int32_t { None = 0, TeamA = 1, TeamB = 2 };

class SurvivorPlayer : public platform::Component, public IInputPlayerRecord {
public:
    // The id a player without one is given: the main local player's.
    static constexpr const char* LOCAL_PLAYER_ID = "LOCAL_PLAYER_ID";
    // Stored preference: 1 once the notification permission was asked.
    static constexpr const char* SHOW_NOTIFICATION_PLAYER_PREFS = "ShowNotification";
    // The context a developer level change gains its experience under.
    static constexpr const char* LEVEL_TOOL_CONTEXT = "LEVEL_TOOL";
    // How long after the survivor is set it goes to the stored spawn point.
    static constexpr float SPAWN_POINT_DELAY = 0.05f;
    // The rated slot types' weights: head, chest, legs, feet, main weapon.
    static constexpr float ITEM_NORMALIZED_WEIGHTS[] = {0.175f, 0.2f, 0.15f, 0.1f, 0.375f};

    SurvivorPlayer();

    // The main local player, or null before one is set up.
    static SurvivorPlayer* MainLocalPlayer();

    // Fills the identity and decides the main local player: the record
    // becomes it when no main local player has a lower index.
    void SetupPlayer(bool isLocalPlayer, int playerIndex, std::string_view playerName,
                     std::string_view playerId, int level, float experience, Teams team);
    // Called when the main local player leaves: the first other local player
    // with another id takes over; with none there is no main local player.
    static void ChooseNewMainLocalPlayer(SurvivorPlayer* currentMainLocalPlayer,
                                         const std::vector<SurvivorPlayer*>& otherPlayers);
    // Clears the main local player; the main index stays.
    static void Init();
    // Back to a new player's state: level 1, no experience, no progress,
    // empty inventories (the inventories themselves stay), default look,
    // full health, a life not started. Identity, flags, options and the
    // paying-user flag stay.
    void Reset();

    int PlayerLocalIndex() const { return m_playerLocalIndex; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    const std::string& PlayerName() const { return m_playerName; }
    const std::string& PlayerId() const { return m_playerId; }
    // An empty id is stored as LOCAL_PLAYER_ID.
    void SetPlayerId(std::string_view playerId);
    int Level() const { return m_level; }
    float Experience() const { return m_experience; }

    // Listeners are told in the order they were added; one already listening
    // is not added twice. A listener must remove itself before it goes.
    void AddLevelUpListener(ILevelUpListener* listener);
    void RemoveLevelUpListener(ILevelUpListener* listener);
    // The tables the registry hands the player; not owned.
    void SetTableExperience(const TableExperienceModule* table) { m_tableExperienceModule = table; }
    void SetSkillPointTable(const GenericPointsPerLevelSO* table) {
        m_skillPointsPerLevelSO = table;
    }
    void SetLearningPointTable(const GenericPointsPerLevelSO* table) {
        m_learningPointsPerLevelSO = table;
    }
    // Amounts below the smallest positive float are ignored. The total is
    // capped at the table's maximum; a rise of level grants the skill and
    // learning points of every level gained as items in the Global
    // inventory, tells the listeners and restores full health. Without an
    // experience table nothing changes (logged). `context` names the source
    // ("Reward").
    void AddExperience(float experienceToAdd, std::string_view context);
    // Raised after every gain that counted, with the whole amount and its
    // context (a kill gains under "KILLED_ENEMY").
    platform::Event<float, std::string_view> ExperienceGained;
    // Developer tools: gains the experience up to the start of `level`
    // (clamped by the table) under "LEVEL_TOOL", then asks for a save.
    void SetLevelTool(int level);
    // How far into the current level the player is, 0 to 1.
    float GetExperienceProgress() const { return m_experienceProgress; }
    Teams Team() const { return m_team; }
    bool IsMainLocalPlayer() const { return m_isMainLocalPlayer; }
    // The player's health from 0 (dead) to 1, carried between scenes; the
    // survivor copies its health back whenever it or its maximum changes.
    float HealthNormalized() const { return m_healthNormalized; }
    void SetHealthNormalized(float healthNormalized) { m_healthNormalized = healthNormalized; }
    // The level of the player's current equipment, which creatures' levels
    // are compared with.
    float EquipmentLevel() const { return m_equipmentLevel; }
    void SetEquipmentLevel(float equipmentLevel) { m_equipmentLevel = equipmentLevel; }
    // The same rating over the best items of the equipment and the bag
    // together.
    float EquipmentAndBagLevel() const { return m_equipmentAndBagLevel; }
    // Rates the equipment, then the equipment and the pool's Bag inventory
    // together: per slot type (head, chest, legs, feet, main weapon) the item
    // of the highest loot level, weighted 0.175, 0.2, 0.15, 0.1 and 0.375.
    // No such item rates 0.
    void CalculatePlayerInventoriesLevel();
    // Starts the record's current life when none is started yet.
    void UpdateExtraData() { m_playerExtraData.UpdateExtraData(); }
    // A dead survivor got its health back: its new life starts at `date`.
    void SetStartAliveDate(const platform::DateTime& date) {
        m_playerExtraData.SetStartAliveDateTicks(date.Ticks());
    }
    // Watches the equipment and the bag: each change schedules the
    // survivor's inventory refresh and one equipment-level computation in
    // the next frame, however many changes come in between. Calling it again
    // leaves one subscription per inventory. Either may be null.
    void InventoriesSetupFinished(Inventory* equipmentInventory, Inventory* bagInventory);
    // The player's survivor in the scene; null while it has none.
    Survivor* GetSurvivor() const { return m_survivor.Get(); }
    // Also points the survivor back at this record; with a spawn point
    // stored, the survivor goes there 0.05 s (scaled) later.
    void SetSurvivor(Survivor* survivor);
    // Stores the connection the player enters the scene by; with a survivor
    // already there, the connection places it at once.
    void SetSpawnPoint(WorldMapConnection* connection);
    // Null while none is stored or once its object is gone.
    WorldMapConnection* SpawnPoint() const;
    // The stored connection places the survivor; nothing without either.
    void GoToSpawnPoint();
    // The player's options, saved with the record.
    game::OptionsData& OptionsData() { return m_optionsData; }
    // Its option, for the survivor's input controller.
    bool UseSimpleControllers() const override { return m_optionsData.UseSimpleControllers(); }
    void SetUseSimpleControllers(bool value) override {
        m_optionsData.SetUseSimpleControllers(value);
    }
    // The inventories the player pays from; the main local player's is the
    // main inventory pool.
    game::InventoryPool& InventoryPool() { return m_inventoryPool; }
    // The player's city record.
    game::CityData& CityData() { return m_cityData; }
    // The player's recipe knowledge.
    game::LearnData& CraftingRecipes() { return m_craftingRecipes; }
    void SetCraftingRecipes(game::LearnData learnData) { m_craftingRecipes = std::move(learnData); }
    // Crafting orders that made a task.
    int CraftedItemsCounter() const { return m_craftedItemsCounter; }
    void SetCraftedItemsCounter(int count) { m_craftedItemsCounter = count; }
    // The equipment inventory; not owned (its survivor keeps it), null
    // while the player has no survivor.
    game::Inventory* Equipment() const { return m_equipment; }
    void SetEquipment(game::Inventory* equipment) { m_equipment = equipment; }
    // The record of the shop purchase being processed; the shop works on this
    // very object, and loading a save copies the saved record into it.
    InProgressShopTransactionData& ShopTransactionData() { return m_shopTransactionData; }
    // Set by every completed shop purchase; saved with the player, never cleared.
    bool IsPaymentUser() const { return m_isPaymentUser; }
    void SetIsPaymentUser(bool isPaymentUser) { m_isPaymentUser = isPaymentUser; }
    // This player hosts the realtime match.
    bool IsHost() const { return m_isHost; }
    void SetIsHost(bool isHost) { m_isHost = isHost; }
    // Local time of the record's creation; nothing reads it.
    const platform::DateTime& LastSaveGameDate() const { return m_lastSaveGameDate; }
    void SetLastSaveGameDate(const platform::DateTime& date) { m_lastSaveGameDate = date; }
    // True until this device asked for the notification permission once.
    static bool NeedToShowNotifications();
    static void SetNeedToShowNotifications();

    // The progress and look the save keeps with the player.
    void SetPlayerName(std::string_view playerName) { m_playerName = playerName; }
    // With an experience table: the level clamped to 1 .. the table's top
    // level, and the experience set to where that level begins. Without one
    // the level is stored as given and the experience kept.
    void SetLevel(int level);
    void SetExperience(float experience) { m_experience = experience; }
    // The initial city was built and the city still has a building.
    bool BuiltInitialCity() const {
        return m_builtInitialCity && !m_cityData.m_buildingData.empty();
    }
    void SetBuiltInitialCity(bool built) { m_builtInitialCity = built; }
    // The raw flag: the initial city was never built.
    bool IsNewPlayer() const { return !m_builtInitialCity; }
    // The stored tutorial flag, as loaded or set.
    bool FtueCompleted() const { return m_ftueCompleted; }
    // The tutorial is done: the stored flag, which a game configuration that
    // skips the tutorial sets first.
    bool IsFtueCompleted();
    // The tutorial is done, or at least its first scene: the bridge key lock
    // at world-map node 1 is unlocked.
    bool IsFirstFtueSceneCompleted();
    // A key lock of that definition is repaired: its materials in progress
    // are dropped, its unlock is added for the definition's node, and every
    // world-map connection it opens is added (marked new when asked).
    void KeyLockRepaired(const RepairKeyLockDefinitionSO* definition, bool markConnectionsAsNew);
    void SetFtueCompleted(bool completed) { m_ftueCompleted = completed; }
    int SkinColorIndex() const { return m_skinColorIndex; }
    void SetSkinColorIndex(int index) { m_skinColorIndex = index; }
    int HairColorIndex() const { return m_hairColorIndex; }
    void SetHairColorIndex(int index) { m_hairColorIndex = index; }
    int HairIndex() const { return m_hairIndex; }
    void SetHairIndex(int index) { m_hairIndex = index; }
    int BeardIndex() const { return m_beardIndex; }
    void SetBeardIndex(int index) { m_beardIndex = index; }
    bool IsMale() const { return m_isMale; }
    void SetIsMale(bool isMale) { m_isMale = isMale; }
    // The look the survivor's model is built from: the worn equipment and
    // the look's indices.
    InstantiatePlayerData GetInstantiatePlayerData() const;

    // The per-player records a load replaces and a save copies.
    UserMissionsData& UserMissions() { return m_userMissions; }
    game::UserMissionConnectionData& UserMissionConnectionData() {
        return m_userMissionConnectionData;
    }
    game::PlayerDeadBodyData& PlayerDeadBodyData() { return m_playerDeadBodyData; }
    game::UserUnlockData& UserUnlockData() { return m_userUnlockData; }
    game::VitalStatesData& VitalStatesData() { return m_vitalStatesData; }
    // Entries may be null.
    RecordList<BoosterData>& BoostersData() { return m_boostersData; }
    game::PlayerExtraData& PlayerExtraData() { return m_playerExtraData; }
    std::vector<OneTimeEvent>& OneTimeEvents() { return m_oneTimeEvents; }
    PlayerQuestsData& PlayerQuestData() { return m_playerQuestsData; }
    // The learned skills, in the order learned; the definitions are not owned.
    std::vector<const SkillSO*>& Skills() { return m_skills; }
    // A skill not held yet is appended, a held one removed; after either the
    // survivor, when there is one, gets the whole list.
    void AddSkill(const SkillSO* skill);
    void RemoveSkill(const SkillSO* skill);

    // A destroyed record stops being the main local player, so the next one
    // set up can take the role.
    void OnDestroy() override;

private:
    // The points of levels oldLevel + 1 to newLevel, also put into the Global
    // inventory; zero without a skill-points table.
    PointsData AddPointsDataLevelUp(int newLevel, int oldLevel);
    void SurvivorInventoryChanged(InventoryChangedReasons reason, InventorySlot* slot);
    platform::ScopedConnection ScopedInventoryConnection(Inventory* inventory);
    platform::Routine CalculateEquipmentLevelNextFrame();
    platform::Routine GoToSpawnPointAfterDelay();
    // Calls `call` for every listener in order, skipping emptied entries.
    template <class F>
    void ForEachLevelUpListener(F&& call);

    platform::DateTime m_lastSaveGameDate;
    int m_playerLocalIndex = 0;
    bool m_isLocalPlayer = false;
    std::string m_playerName;
    std::string m_playerId;
    int m_level = 1;
    float m_experience = 0.0f;
    bool m_isMainLocalPlayer = false;
    bool m_isHost = false;
    Teams m_team = Teams::None;
    float m_healthNormalized = 1.0f;
    float m_equipmentLevel = 0.0f;
    float m_equipmentAndBagLevel = 0.0f;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<WorldMapConnection> m_spawnPoint;
    game::InventoryPool m_inventoryPool;
    game::OptionsData m_optionsData;
    game::CityData m_cityData;
    game::LearnData m_craftingRecipes;
    int m_craftedItemsCounter = 0;
    game::Inventory* m_equipment = nullptr;
    InProgressShopTransactionData m_shopTransactionData;
    bool m_isPaymentUser = false;
    bool m_builtInitialCity = false;
    bool m_ftueCompleted = false;
    int m_skinColorIndex = 0;
    int m_hairColorIndex = 0;
    int m_hairIndex = 0;
    int m_beardIndex = 0;
    bool m_isMale = true;
    UserMissionsData m_userMissions;
    game::UserMissionConnectionData m_userMissionConnectionData;
    game::PlayerDeadBodyData m_playerDeadBodyData;
    game::UserUnlockData m_userUnlockData;
    game::VitalStatesData m_vitalStatesData;
    RecordList<BoosterData> m_boostersData;
    game::PlayerExtraData m_playerExtraData;
    std::vector<OneTimeEvent> m_oneTimeEvents;
    PlayerQuestsData m_playerQuestsData;
    std::vector<const SkillSO*> m_skills;
    float m_experienceProgress = 0.0f;
    const TableExperienceModule* m_tableExperienceModule = nullptr;
    const GenericPointsPerLevelSO* m_skillPointsPerLevelSO = nullptr;
    const GenericPointsPerLevelSO* m_learningPointsPerLevelSO = nullptr;
    // Entries are null while removed during a dispatch.
    std::vector<ILevelUpListener*> m_levelUpListeners;
    int m_levelUpDispatchDepth = 0;
    // Subscriptions to the watched inventories' changes; they end with the
    // record or with the inventory.
    platform::ScopedConnection m_equipmentChanged;
    platform::ScopedConnection m_bagChanged;
    platform::Coroutine m_calculateEquipmentLevelCoroutine;

    static inline platform::Ref<SurvivorPlayer> s_mainLocalPlayer;
    // The main local player's index; INT_MAX when there is none.
    static inline int s_mainPlayerIndex = INT_MAX;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;
};

}  // namespace game
