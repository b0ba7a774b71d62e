#include "flow/GameController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "actors/progress/GenericPointsPerLevelSO.h"
#include "actors/progress/TableExperienceModule.h"
#include "core/data/GenericDataContainer.h"
#include "core/pools/Pool.h"
#include "core/util/MasterGameplayRoot.h"
#include "core/util/PeltoExtensionMethods.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "online/PartyMembersUI.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsInit.h"
#include "services/review/InAppReview.h"
#include "ui/GameUI.h"
#include "ui/options/OptionsPopup.h"
#include "ui/windows/WindowManager.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(GameController);

REGISTER_RUN_STATE_RESET([] {
    GameController::SetIsDestroyed(false);
    GameController::SetDisconnectedType(DisconnectedType::None);
    GameController::SetMaintenanceEnds(platform::DateTime());
});

namespace {

bool IsGameControllerDestroyed() {
    return GameController::IsDestroyed();
}
[[maybe_unused]] const bool kPoolsAskIfDestroyed =
    Pool::GameControllerDestroyedHook.Set(&IsGameControllerDestroyed);

constexpr const char* DEV_MODE_KEY = "dev_mode";
constexpr const char* PLAYER_INVULNERABLE_KEY = "PLAYER_INVULNERABLE";
constexpr const char* SESSION_NUM_KEY = "SessionNum";
constexpr const char* SHOWED_RATE_US_KEY = "ShowedRateUsCurrentSession";
constexpr const char* FTUE_LEVEL_SCENE = "FTUE Level";

// The definition asset under the field's key; null when the key is absent
// or empty, and reported on the field when it names no such asset.
template <class T>
const T* LoadTable(platform::JsonReader& reader, std::string_view field) {
    std::string key;
    if (!reader.Optional(field, key) || key.empty())
        return nullptr;
    const T* table = platform::AssetDatabase::Load<T>(key, &reader.Errors());
    if (table == nullptr)
        reader.Error(field, "'" + key + "' couldn't be loaded");
    return table;
}

}  // namespace

void GameController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_masterGameplayPrefab", m_masterGameplayPrefab);
    reader.Optional("m_tollenOptionsWindow", m_tollenOptionsWindow);
    m_tableExperienceModule = LoadTable<TableExperienceModule>(reader, "m_tableExperienceModule");
    m_skillPointsPerLevelSO = LoadTable<GenericPointsPerLevelSO>(reader, "m_skillPointsPerLevelSO");
    m_learningPointsPerLevelSO =
        LoadTable<GenericPointsPerLevelSO>(reader, "m_learningPointsPerLevelSO");
}

OptionsPopup* GameController::OpenTollenOptions() {
    platform::GameObject* instance = platform::Instantiate(m_tollenOptionsWindow);
    OptionsPopup* popup = instance != nullptr ? instance->GetComponent<OptionsPopup>() : nullptr;
    if (popup == nullptr) {
        platform::Debug::LogError("[ERROR] No quick settings popup in template '" +
                                  m_tollenOptionsWindow + "'");
        if (instance != nullptr)
            platform::Object::Destroy(instance);
        return nullptr;
    }
    popup->Open();
    return popup;
}

void GameController::Awake() {
    if (s_instance && s_instance != this) {
        platform::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    platform::GameObject::DontDestroyOnLoad(gameObject());
    if (MasterGameplayRoot::Instance() == nullptr && !m_masterGameplayPrefab.empty()) {
        if (auto tmpl = platform::ObjectTemplate::Load(m_masterGameplayPrefab))
            tmpl->Instantiate(platform::Vector3(), platform::Quaternion::identity());
    }

    if (PeltoExtensionMethods::GetRequiredComponent(this, m_stateSwitcher))
        m_stateSwitcher->Initialize(gameObject());
    m_inAppReview = GetComponent<game::InAppReview>();

    platform::PlayerPrefs::SetInt(PLAYER_INVULNERABLE_KEY, 0);
    platform::PlayerPrefs::SetInt(SESSION_NUM_KEY,
                                  platform::PlayerPrefs::GetInt(SESSION_NUM_KEY, 0) + 1);
    platform::PlayerPrefs::SetInt(SHOWED_RATE_US_KEY, 0);
    platform::PlayerPrefs::Save();
}

void GameController::OnEnable() {
    // Routines start only once the component is enabled, just after Awake.
    // The ads run on the controller, which lives as long as the app; nothing
    // waits for them, and enabling the controller again starts nothing.
    if (s_instance != this || m_adsStarted)
        return;
    m_adsStarted = true;
    if (AdsManager* ads = AdsManager::Instance())
        StartCoroutine(ads->StartMaxSdk());
}

void GameController::Start() {
    if (s_instance != this)
        return;
    if (platform::SceneManager::GetActiveScene().name() == START_SCENE) {
        StartCoroutine(WaitForDevMode());
        return;
    }
    SetDevMode(2);
    StartGameInitialisation();
}

void GameController::OnDestroy() {
    if (s_instance == this)
        s_instance.Reset();
}

platform::Routine GameController::WaitForDevMode() {
    const float start = platform::Time::unscaledTime();
    while (m_devMode == 0) {
        // A device whose analytics never answer would stay on the splash. A
        // comparison under way decides within its own wait.
        if (platform::Time::unscaledTime() - start > DEV_MODE_TIME_OUT &&
            !AnalyticsInit::IsComparing()) {
            platform::Debug::LogWarning(
                platform::Format("[WARNING] The developer mode was not known after {0}s. "
                                 "Going on as a normal device.",
                                 DEV_MODE_TIME_OUT));
            SetDevMode(1);
            break;
        }
        co_await platform::NextFrame();
    }
    StartGameInitialisation();
}

void GameController::StartGameInitialisation() {
    GameInitBootstrap* init = GameInitBootstrap::Instance();
    if (init == nullptr) {
        platform::Debug::LogError("[ERROR] There is no GameInitBootstrap to start the game.");
        return;
    }
    init->StartInit(nullptr);
}

void GameController::SetDevMode(int devMode) {
    m_devMode = devMode;
    platform::PlayerPrefs::SetInt(DEV_MODE_KEY, devMode == 2 ? 1 : 0);
    platform::PlayerPrefs::Save();
}

SurvivorPlayer* GameController::RegisterNewPlayer(bool isLocalPlayer, std::string_view playerName,
                                                  std::string_view playerId, int level,
                                                  float experience, Teams team) {
    SurvivorPlayer* existing = nullptr;
    if (GetPlayerById(playerId, existing)) {
        platform::Debug::LogError("[ERROR] Player with Id: " + std::string(playerId) +
                                  " already exist in the player list. Can't be added in "
                                  "GameController.");
        return nullptr;
    }
    // The lowest index no registered player holds: the registry's count
    // unless a player left from the middle, whose index is then reused
    // instead of being given twice.
    int localIndex = 0;
    SurvivorPlayer* holder = nullptr;
    while (GetPlayerByLocalIndex(localIndex, holder))
        ++localIndex;
    auto* player = gameObject()->AddComponent<SurvivorPlayer>();
    player->SetTableExperience(m_tableExperienceModule);
    player->SetSkillPointTable(m_skillPointsPerLevelSO);
    player->SetLearningPointTable(m_learningPointsPerLevelSO);
    player->SetupPlayer(isLocalPlayer, localIndex, playerName, playerId, level, experience, team);
    m_players.emplace_back(player);
    m_playersCount = static_cast<int>(m_players.size());
    PartyMembersUI::SetDirty();
    return player;
}

void GameController::UnregisterPlayer(std::string_view playerId) {
    SurvivorPlayer* player = nullptr;
    if (!GetPlayerById(playerId, player)) {
        platform::Debug::LogError("[ERROR] Player with Id: " + std::string(playerId) +
                                  " not found. Can't be removed from GameController.");
        return;
    }
    if (player->IsMainLocalPlayer())
        SurvivorPlayer::ChooseNewMainLocalPlayer(player, Players());
    // Only the entry found: a record registered twice by id cannot exist.
    m_players.erase(std::find(m_players.begin(), m_players.end(), player));
    m_playersCount = static_cast<int>(m_players.size());
    platform::Object::Destroy(player);
    PartyMembersUI::SetDirty();
}

void GameController::UnregisterAllPlayers() {
    if (m_players.empty())
        return;
    std::vector<std::string> ids;
    for (SurvivorPlayer* player : Players())
        ids.push_back(player->PlayerId());
    for (const std::string& id : ids)
        UnregisterPlayer(id);
    m_players.clear();
    m_playersCount = 0;
}

bool GameController::GetPlayerById(std::string_view playerId, SurvivorPlayer*& player) const {
    player = nullptr;
    for (SurvivorPlayer* candidate : Players()) {
        if (candidate->PlayerId() == playerId)
            player = candidate;
    }
    return player != nullptr;
}

bool GameController::GetPlayerByLocalIndex(int playerLocalIndex, SurvivorPlayer*& player) const {
    player = nullptr;
    for (SurvivorPlayer* candidate : Players()) {
        if (candidate->PlayerLocalIndex() == playerLocalIndex)
            player = candidate;
    }
    return player != nullptr;
}

SurvivorPlayer* GameController::GetMainLocalPlayer() const {
    for (SurvivorPlayer* player : Players()) {
        if (player->IsLocalPlayer())
            return player;
    }
    platform::Debug::LogError(
        "[ERROR] GetLocalPlayer : There is no local player referenced in GameController");
    return nullptr;
}

int GameController::GetPlayersOfTeam(bool alivePlayers, Teams team,
                                     const SurvivorPlayer* ignorePlayer) const {
    int count = 0;
    for (const SurvivorPlayer* player : Players()) {
        if (player == ignorePlayer)
            continue;
        if (team != Teams::None && player->Team() != team)
            continue;
        const bool alive = player->HealthNormalized() > 0.0f;
        if (alive == alivePlayers)
            ++count;
    }
    return count;
}

std::vector<SurvivorPlayer*> GameController::Players() const {
    std::vector<SurvivorPlayer*> players;
    players.reserve(m_players.size());
    for (const platform::Ref<SurvivorPlayer>& ref : m_players) {
        // A record destroyed behind the registry's back is skipped.
        if (SurvivorPlayer* player = ref.Get(); player != nullptr && !player->IsPendingDestroy())
            players.push_back(player);
    }
    return players;
}

void GameController::LoadScene(std::string_view scene, const GenericDataContainer* dataContainer) {
    LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    if (loading == nullptr) {
        platform::Debug::LogError("[ERROR] There is no LoadingInitBootstrap to load the scene: " +
                                  std::string(scene));
        return;
    }
    loading->LoadScene(scene, dataContainer);
}

void GameController::LoadCity() {
    LoadScene(CITY_SCENE, nullptr);
}

void GameController::LoadWorldMap(GenericDataContainer* dataContainer) {
    GenericDataContainer own;
    GenericDataContainer& container = dataContainer != nullptr ? *dataContainer : own;
    int nodeIndex = 0;
    MissionTypes missionType = MissionTypes::None;
    if (const LevelInitBootstrap* level = LevelInitBootstrap::Active();
        level != nullptr && level->m_missionConfig != nullptr) {
        nodeIndex = level->m_missionConfig->m_worldMapNodeIndex;
        missionType = level->m_missionConfig->m_missionType;
    }
    container.RegisterKeyValue("LAST_SCENE", nodeIndex, false, false);
    container.RegisterKeyValue("LAST_SCENE_MISSION_TYPE", missionType, false, false);
    LoadScene(SCENE_WORLD_MAP, &container);
}

void GameController::OnResetSave(bool ftueCompleted) {
    if (ftueCompleted) {
        LoadCity();
        return;
    }
    const GenericDataContainer data = LevelInitBootstrap::PrepareDataForLoadingWithoutMission();
    LoadScene(FTUE_LEVEL_SCENE, &data);
}

void GameController::ResetGame(game::DisconnectedType disconnectedType) {
    s_disconnectedType = disconnectedType;
    platform::Time::SetTimeScale(1.0f);
    platform::SceneManager::LoadScene(KICKED_SCENE);
}

void GameController::PlayerDeath() {
    WindowManager::CloseAllWindows();
    if (GameUI* ui = GameUI::Instance())
        ui->ToggleGameOver(true);
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SaveGame(true, false, false, false);
}

void GameController::CloseAllWindows() {
    WindowManager::CloseAllWindows();
}

void GameController::TogglePause(bool pause) {
    m_isPaused = pause;
    platform::Debug::Log(platform::Format("Toggle Pause: {0}", pause));
    platform::Time::SetTimeScale(pause ? 0.0f : 1.0f);
}

bool GameController::CheckUserHash(bool /*restartOnFail*/) {
    return true;
}

}  // namespace game
