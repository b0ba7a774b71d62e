#include "flow/JoinMatchInitBootstrap.h"

#include <memory>
#include <utility>

#include "core/data/GenericDataContainer.h"
#include "flow/LevelConfigData.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/tasks/TimeManager.h"
#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "presentation/world/DayNightManager.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/RTPlayerData.h"
#include "realtime/ServerEntities.h"
#include "save/ProgressRecords.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {

REGISTER_COMPONENT(JoinMatchInitBootstrap);

const bool JoinMatchInitBootstrap::s_runStateReset =
    platform::RunState::Register([] { s_joiningMatch = false; });

using platform::Debug;
using platform::Format;

namespace {

constexpr const char* NO_SCENE_ERROR =
    "Can't join to match because we don't have mission id neither a scene name";

// The mission's definition when the directory knows it; no error log when
// the directory was never filled.
const MissionConfig* KnownMission(const std::string& missionId) {
    const MissionConfig* config = nullptr;
    if (!MissionDirectory::IsInitialized() ||
        !MissionDirectory::GetMissionConfig(missionId, config))
        return nullptr;
    return config;
}

}  // namespace

bool JoinMatchInitBootstrap::JoinToPrivateMatch(const MatchInvite& matchInvite) {
    if (matchInvite.HasExpired()) {
        Debug::Log(
            Format("Can't join to match because match invitation has expired. Invitation: {0}",
                   matchInvite.ToString()));
        return false;
    }
    JoinMatchInitBootstrap* instance = Instance();
    if (instance == nullptr) {
        Debug::LogError("[ERROR] There is no JoinMatchInitBootstrap to join a match.");
        return false;
    }
    // Only this bootstrap: the persistent object holds other bootstraps too.
    instance->InitBootstrapRecycle(true);
    instance->m_matchInvite = matchInvite;
    instance->StartInit(nullptr);
    return true;
}

bool JoinMatchInitBootstrap::JoinToPrivateMatch(const std::string& matchId,
                                                const std::string& matchCreatorId,
                                                const std::string& matchCreatorName) {
    const platform::DateTime now = TimeManager::ServerNow();
    return JoinToPrivateMatch(MatchInvite(matchCreatorName, matchCreatorId, matchId,
                                          now.AddMinutes(FAKE_INVITE_MINUTES), true));
}

bool JoinMatchInitBootstrap::IsMissionLevelScene(const MissionData& missionData,
                                                 std::string_view sceneName) {
    if (sceneName.empty() || !missionData.IsValid())
        return false;
    const MissionConfig* config = KnownMission(missionData.MissionId());
    return config != nullptr && config->m_missionType != MissionTypes::City &&
           config->m_missionType != MissionTypes::None && config->m_sceneName == sceneName;
}

bool JoinMatchInitBootstrap::PrepareReceivedMissionLoad(
    const std::shared_ptr<MissionData>& missionData, ReceivedMissionLoad& load,
    std::string& error) {
    load = ReceivedMissionLoad{};
    if (missionData == nullptr) {
        error = NO_SCENE_ERROR;
        return false;
    }
    const MissionData& mission = *missionData;
    load.sceneName = mission.SceneName();
    if (mission.IsValid() && !mission.DevMission() && KnownMission(mission.MissionId()) == nullptr)
        Debug::LogError("[ERROR] Can't find mission with id: " + mission.MissionId() +
                        ". Ignore this if you are testing a mission placed in a scene.");
    if (load.sceneName.empty()) {
        error = NO_SCENE_ERROR;
        return false;
    }
    // The scene comes from another device: it may only be the level of a
    // mission this game knows, never a screen such as the admin tools.
    if (!IsMissionLevelScene(mission, load.sceneName)) {
        error = Format("Can't join to match because the scene {0} isn't a level of the mission {1}",
                       load.sceneName, mission.MissionId());
        return false;
    }
    const int levelIndex = mission.CurrentLevelIndex();
    // Looked at only when present: asking for a missing one logs an error.
    if (levelIndex >= 0 && static_cast<size_t>(levelIndex) < mission.LevelsData().size() &&
        mission.LevelsData()[static_cast<size_t>(levelIndex)] != nullptr)
        load.isDay = mission.LevelsData()[static_cast<size_t>(levelIndex)]->IsDay();
    load.data = LevelInitBootstrap::PrepareDataForLoading(mission.MissionId(), false, missionData);
    return true;
}

platform::Routine JoinMatchInitBootstrap::StartInitRoutine() {
    s_joiningMatch = true;
    m_loadingFellBack = false;

    if (NakamaSessionManager::IsOnlineMatch()) {
        auto state = BeginState("Leave Current Match", LEAVE_TIME_OUT);
        auto left = std::make_shared<bool>(false);
        NakamaSessionManager::Instance()->LeaveMatch([left](bool) { *left = true; });
        while (!*left && !state->TimeOut())
            co_await platform::NextFrame{};
        state->Finish();
        if (!*left) {
            CancelInitBootstrap(state->GetTimeOutError());
            co_return;
        }
    }

    auto state = BeginState("Start Partial Loading", LOADING_TIME_OUT);
    platform::Ref<LoadingInitBootstrap> loading = LoadingInitBootstrap::Instance();
    if (!loading) {
        CancelInitBootstrap("Something failed when trying to continue a partial loading");
        co_return;
    }
    loading->StartPartialLoading();
    while (loading && !loading->WaitingToContinuePartialLoading())
        co_await platform::NextFrame{};

    state = BeginState("Accept Match Invitation", DEFAULT_TIMEOUT);
    auto accepted = std::make_shared<int>(-1);
    m_matchInvite.Accept([accepted](bool success) { *accepted = success ? 1 : 0; });
    while (*accepted < 0 && !state->TimeOut())
        co_await platform::NextFrame{};
    if (*accepted != 1) {
        CancelInitBootstrap(*accepted < 0 ? state->GetTimeOutError()
                                          : Format("Accept match invitation failed: {0}",
                                                   m_matchInvite.ToString()));
        co_return;
    }

    state = BeginState("Waiting InMatch State", DEFAULT_TIMEOUT);
    while (!NakamaSessionManager::IsOnlineMatch() && !state->TimeOut())
        co_await platform::NextFrame{};

    state = BeginState("Sending player data and waiting confirmation", DEFAULT_TIMEOUT);
    MultiplayerGameController* controller = MultiplayerGameController::Instance();
    if (const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        player != nullptr && NakamaSessionManager::Instance() != nullptr) {
        RTPlayerData record;
        record.m_displayName = player->PlayerName();
        record.m_elo = 1;
        record.m_configBase64 =
            controller != nullptr ? controller->GetPlayerConfigBase64(*player) : std::string();
        record.m_isConnected = true;
        record.m_userId = player->PlayerId();
        const std::string userId = record.m_userId;
        NakamaSessionManager::Instance()->SendRTPlayerData(record);
        while (!state->TimeOut()) {
            const NakamaSessionManager* session = NakamaSessionManager::Instance();
            if (session == nullptr || session->GetMatchPlayer(userId) != nullptr)
                break;
            co_await platform::NextFrame{};
        }
    }

    state = BeginState("Waiting To Receive Match Mission Config", DEFAULT_TIMEOUT);
    while (!state->TimeOut()) {
        const NakamaSessionManager* session = NakamaSessionManager::Instance();
        if (session == nullptr || !session->MatchMissionConfig64().empty())
            break;
        co_await platform::NextFrame{};
    }

    state = BeginState("Convert received mission config and continue loading", LOADING_TIME_OUT);
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    const std::string config64 = session != nullptr ? session->MatchMissionConfig64() : "";
    controller = MultiplayerGameController::Instance();
    std::shared_ptr<MissionData> mission;
    MultiplayerOptions options;
    if (controller == nullptr || !controller->Base64ToMission(config64, mission, options)) {
        CancelInitBootstrap("Error deserializing received MatchMissionConfig64");
        co_return;
    }
    controller->m_selectedOptions = options;
    ReceivedMissionLoad load;
    std::string error;
    if (!PrepareReceivedMissionLoad(mission, load, error)) {
        CancelInitBootstrap(error);
        co_return;
    }
    const std::string& sceneName = load.sceneName;
    const bool isDay = load.isDay;
    if (!loading || !loading->IsRunning() || !loading->IsPartialLoading() ||
        !LoadingInitBootstrap::CheckValidSceneName(sceneName)) {
        CancelInitBootstrap("Something failed when trying to continue a partial loading");
        co_return;
    }
    loading->ContinuePartialLoading(sceneName, &load.data);

    state = BeginState("Waiting Scene Loading Finish", LOADING_TIME_OUT);
    while (loading && !loading->HasFinished())
        co_await platform::NextFrame{};
    if (!loading || loading->InitErrors().HasErrors()) {
        // A loading with errors goes back by itself.
        m_loadingFellBack = true;
        CancelInitBootstrap("Error while loading the new scene");
        co_return;
    }

    state = BeginState("Create online players", LOADING_TIME_OUT);
    if (MultiplayerGameController* players = MultiplayerGameController::Instance()) {
        players->SetupPlayers(false);
        platform::Ref<MultiplayerGameController> ref = players;
        while (ref && ref->PlayersBeingCreated())
            co_await platform::NextFrame{};
    }

    state = BeginState("Create players from received entities", LOADING_TIME_OUT);
    ServerEntities::SetupEntitiesWhenJoinedToMatch(true);
    while (PlayerInitBootstrap::PlayerCreationIsRunning() && !state->TimeOut())
        co_await platform::NextFrame{};
    if (PlayerInitBootstrap::PlayerCreationIsRunning()) {
        CancelInitBootstrap(state->GetTimeOutError());
        co_return;
    }

    state = BeginState("Create received entities from server", LOADING_TIME_OUT);
    ServerEntities::SetupEntitiesWhenJoinedToMatch(false);
    state->Finish();
    DayNightManager::SetTimeOfDay(isDay ? DayNightEnum::Day : DayNightEnum::Night);
    FinishInitBootstrap();
}

void JoinMatchInitBootstrap::FinishInitBootstrap() {
    if (IsRunning()) {
        s_joiningMatch = false;
        if (m_initErrors.HasErrors()) {
            m_matchInvite.Reject(nullptr);
            if (NakamaSessionManager::IsOnlineMatch())
                NakamaSessionManager::Instance()->LeaveMatch(nullptr);
            if (LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
                loading != nullptr && !m_loadingFellBack)
                loading->FallbackLoadingWhenErrors();
        }
    }
    InitBootstrap::FinishInitBootstrap();
}

void JoinMatchInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    InitBootstrap::InitBootstrapRecycle(recycleAllCall);
    s_joiningMatch = false;
    m_loadingFellBack = false;
}

void JoinMatchInitBootstrap::Awake() {
    if (s_instance && s_instance.Get() != this) {
        platform::Object::Destroy(this);
        return;
    }
    s_instance = this;
    // It serves the whole app run.
    if (transform()->parent() == nullptr)
        platform::GameObject::DontDestroyOnLoad(gameObject());
}

void JoinMatchInitBootstrap::OnDestroy() {
    if (s_instance.Get() == this) {
        s_instance.Reset();
        s_joiningMatch = false;
    }
}

}  // namespace game
