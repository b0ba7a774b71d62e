#include "flow/CreateMatchInitBootstrap.h"

#include <memory>

#include "flow/GameConfig.h"
#include "flow/LevelInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "online/PartySystem.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/ServerEntities.h"
#include "save/ProgressRecords.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(CreateMatchInitBootstrap);

CreateMatchInitBootstrap* CreateMatchInitBootstrap::CreatePrivateMatch() {
    if (IsCreatingMatch()) {
        platform::Debug::LogError("[ERROR] There is a match currently being created.");
        return nullptr;
    }
    CreateMatchInitBootstrap* instance = Instance();
    if (instance == nullptr) {
        platform::Debug::LogError(
            "[ERROR] There is no CreateMatchInitBootstrap to create a match.");
        return nullptr;
    }
    instance->StartInit(nullptr);
    return instance;
}

bool CreateMatchInitBootstrap::IsCreatingMatch() {
    const CreateMatchInitBootstrap* instance = Instance();
    return instance != nullptr && instance->IsRunning();
}

bool CreateMatchInitBootstrap::CreateSeamlessMatchIfNeeded(CreateMatchInitBootstrap*& bootstrap) {
    bootstrap = nullptr;
    const GameConfig* config = GameConfig::Instance();
    if (config == nullptr)
        return false;
    const AutoMatchCreationModes mode = config->AutoMatchCreationMode();
    Party party;
    const bool wanted =
        mode == AutoMatchCreationModes::Always ||
        (mode == AutoMatchCreationModes::Party && PartySystem::GetActiveParty(party));
    if (!wanted)
        return false;
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    const RTState state = session != nullptr ? session->GetRTState() : RTState::None;
    if (state == RTState::InMatch || state == RTState::SocketClosed)
        return false;
    const LevelInitBootstrap* level = LevelInitBootstrap::Active();
    if (level == nullptr || !level->HasFinished() || IsCreatingMatch())
        return false;
    bootstrap = CreatePrivateMatch();
    return bootstrap != nullptr;
}

platform::Routine CreateMatchInitBootstrap::StartInitRoutine() {
    auto state = BeginState("Waiting Nakama Is Ready", TIME_OUT);
    while (!NakamaSessionManager::IsReady()) {
        if (state->TimeOut()) {
            CancelInitBootstrap(
                "Server must be initialized and the user must be logged in order to create a "
                "match.");
            co_return;
        }
        co_await platform::NextFrame{};
    }

    Window* window = nullptr;
    if (!WindowDirectory::OpenWaitingWindow(WindowOpenModes::Overlay, WaitingWindowTypes::Server,
                                            TITLE_KEY, MESSAGE_KEY, window) ||
        window == nullptr) {
        CancelInitBootstrap("Error opening message window");
        co_return;
    }
    m_window = window;
    platform::Time::SetTimeScale(0.0f);

    const LevelInitBootstrap* level = LevelInitBootstrap::Active();
    const std::shared_ptr<MissionData> mission = level != nullptr ? level->MissionData() : nullptr;
    state = BeginState(
        std::string("Create match request ") +
            (mission != nullptr ? "Mission: " + mission->MissionId() : std::string("No Mission")),
        TIME_OUT);
    const std::vector<MatchEntityData> entities = ServerEntities::PrepareEntitiesForMatchCreation();
    // -1 while unanswered; shared with the callback, which may come after
    // this run ended.
    auto answer = std::make_shared<int>(-1);
    if (MultiplayerGameController* controller = MultiplayerGameController::Instance())
        controller->StartPrivateMatch(SurvivorPlayer::MainLocalPlayer(), mission, entities,
                                      [answer](bool success) { *answer = success ? 1 : 0; });
    else
        *answer = 0;
    while (*answer < 0 && !state->TimeOut())
        co_await platform::NextFrame{};

    if (*answer < 0) {
        CancelInitBootstrap(state->GetTimeOutError());
        co_return;
    }
    if (*answer == 0) {
        CancelInitBootstrap("Private match couldn't be created.");
        co_return;
    }

    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (NakamaSessionManager* session = NakamaSessionManager::Instance();
        session != nullptr && player != nullptr) {
        for (const AutoInvite& invite : m_devAutoInviteUsersForPrivateMatches) {
            if (!invite.Enabled() || invite.InvitationSource() != player->PlayerId())
                continue;
            for (const std::string& target : invite.InvitationTargets())
                session->InviteToMatch(target, nullptr);
        }
    }
    state->Finish();
    FinishInitBootstrap();
}

void CreateMatchInitBootstrap::CloseWindow() {
    if (Window* window = m_window.Get(); window != nullptr && window->IsOpened())
        window->Close(WindowCloseModes::NonUserControlled);
    m_window.Reset();
}

void CreateMatchInitBootstrap::FinishInitBootstrap() {
    CloseWindow();
    platform::Time::SetTimeScale(1.0f);
    InitBootstrap::FinishInitBootstrap();
}

void CreateMatchInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    m_devAutoInviteUsersForPrivateMatches.clear();
    reader.Array(
        "m_devAutoInviteUsersForPrivateMatches",
        [this](platform::JsonReader& element, size_t) {
            AutoInvite invite;
            element.Optional("m_descriptiveName", invite.m_descriptiveName);
            element.Optional("m_invitationSource", invite.m_invitationSource);
            element.Optional("m_invitationTargets", invite.m_invitationTargets);
            element.Optional("enabled", invite.enabled);
            m_devAutoInviteUsersForPrivateMatches.push_back(std::move(invite));
        },
        false);
}

void CreateMatchInitBootstrap::Awake() {
    if (s_instance && s_instance.Get() != this) {
        platform::Object::Destroy(this);
        return;
    }
    s_instance = this;
    // It serves the whole app run.
    if (transform()->parent() == nullptr)
        platform::GameObject::DontDestroyOnLoad(gameObject());
}

void CreateMatchInitBootstrap::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
