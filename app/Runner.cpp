#include "app/Runner.h"

#include "app/Autoplay.h"
#include "app/SquadRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "camera_hud/PlayerUI.h"
#include "devtools/debug/SROptions.h"
#include "flow/GameConfigMono.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Resources.h"
#include "platform/core/Format.h"
#include "platform/core/NetworkReachability.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/LayerSettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/RemoteConfig.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/DebugConsole.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayer.h"
#include "presentation/world/DayNightManager.h"
#include "presentation/world/TerrainSkinSO.h"
#include "save/OnlineSaveGameProvider.h"
#include "save/SaveGameManager.h"
#include "save/SaveGameProvider.h"
#include "services/analytics/AnalyticsInit.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "world_map/DialogController.h"
#include "world_map/FtueWindows.h"
#include "world_map/GeneralDialogManager.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"
#include "world_map/MissionManager.h"

namespace survivor {

using namespace platform;

namespace {

// The texts a player would be reading when the run stops (a gate's message,
// a prompt), since a headless run has no screen.
void LogShownTexts() {
    for (const Scene& scene : SceneManager::LoadedScenesWithPersistent()) {
        for (GameObject* root : scene.GetRootGameObjects()) {
            for (const Text* text : root->GetComponentsInChildren<Text>()) {
                if (!text->text().empty())
                    Debug::Log("Shown: '" + text->text() + "' (" + text->gameObject()->name() +
                               ")");
            }
        }
    }
}

// The time of day a player sees in the scene, printed when it is set and
// whenever it or the skin that dresses it changes.
class TimeOfDayLine {
public:
    void AfterFrame() {
        const game::DayNightManager* manager = game::DayNightManager::Instance();
        if (manager == nullptr || !game::DayNightManager::IsSet()) {
            m_shown = false;
            return;
        }
        const game::TerrainSkinSO* skin = nullptr;
        for (const game::TerrainSkinSetter* setter : {manager->Day(), manager->Night()}) {
            if (setter != nullptr && setter->IsActive() && setter->Skin() != nullptr) {
                skin = setter->Skin();
                break;
            }
        }
        const bool isDay = game::DayNightManager::IsDay();
        // The line is made only when what it says changes: this runs every frame.
        if (m_shown && isDay == m_isDay && skin == m_skin)
            return;
        m_shown = true;
        m_isDay = isDay;
        m_skin = skin;
        std::string line = isDay ? "Time of day: Day" : "Time of day: Night";
        if (skin != nullptr && !skin->key().empty())
            line += ", skin '" + skin->key() + "'";
        Debug::Log(line);
    }

private:
    bool m_shown = false;
    bool m_isDay = true;
    const game::TerrainSkinSO* m_skin = nullptr;
};

// The run's console: every line starts with the game time of its frame, and
// the log's developer detail shows only when asked for; both as they were
// once the run ends. The game time is the game's own, so a replayed run
// prints the same.
class RunConsole {
public:
    explicit RunConsole(bool verbose) {
        Debug::SetShowVerbose(verbose);
        Debug::SetConsolePrefix([] { return ConsoleTimePrefix(Time::time()); });
    }
    ~RunConsole() {
        Debug::SetShowVerbose(false);
        Debug::SetConsolePrefix({});
    }
    RunConsole(const RunConsole&) = delete;
    RunConsole& operator=(const RunConsole&) = delete;
};

// What a player reads in the dialogs and the tutorial's windows, printed once
// as it comes on screen, in the player's language.
class ShownLines {
public:
    ShownLines() {
        const auto line = [](std::string_view speaker, std::string_view text) {
            Debug::Log(speaker.empty() ? Format("Dialog: {0}", text)
                                       : Format("Dialog: {0}: {1}", speaker, text));
        };
        m_bubble = game::DialogController::LineShown.Connect(line);
        m_dialog = game::GeneralDialogManager::LineShown.Connect(line);
        m_tutorial =
            game::FtueWindowTexts::Shown.Connect([](const std::vector<std::string>& texts) {
                std::string joined;
                for (const std::string& text : texts)
                    joined += (joined.empty() ? "" : " - ") + text;
                Debug::Log("Tutorial: " + joined);
            });
    }

private:
    ScopedConnection m_bubble;
    ScopedConnection m_dialog;
    ScopedConnection m_tutorial;
};

// Without a game server the device's clock follows the frames: each frame is
// its step of the device's time, as on a device that runs in real time, so
// that what the game measures in dates (timed tasks, refills, event dates)
// passes with the play however fast a headless run goes. A run against a
// server keeps the system clock, which the server's own time is compared
// with. A clock that a test fixed starts from its date and gets it back at
// the end.
class FrameClock {
public:
    explicit FrameClock(bool follow)
        : m_follow(follow), m_wasFixed(Clock::IsFixed()), m_start(Clock::UtcNow()) {
        if (m_follow)
            Clock::SetUtcNow(m_start);
    }
    ~FrameClock() {
        if (!m_follow)
            return;
        if (m_wasFixed)
            Clock::SetUtcNow(m_start);
        else
            Clock::UseSystemClock();
    }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    void AfterFrame(float step) const {
        if (m_follow)
            Clock::Advance(TimeSpan::FromSeconds(step));
    }

private:
    bool m_follow;
    bool m_wasFixed;
    DateTime m_start;
};

// A seeded run replays: the game's stream starts from the seed and GUIDs
// are drawn from it, until the run ends.
class SeededReplay {
public:
    explicit SeededReplay(int32_t seed) : m_guidSource(Guid::source()) {
        Random::InitState(seed);
        Guid::SetSource(Guid::Source::GameStream);
    }
    ~SeededReplay() { Guid::SetSource(m_guidSource); }
    SeededReplay(const SeededReplay&) = delete;
    SeededReplay& operator=(const SeededReplay&) = delete;

private:
    Guid::Source m_guidSource;
};

// How long, in wall-clock time, the runner waits for the game server: the
// sign-in before the first scene, the server's time after it, and the
// uploads still unanswered after the last frame. Longer than the client's
// own time-out of a call, so a silent server ends in the client's error
// rather than here.
constexpr double SIGN_IN_WAIT_SECONDS = 15.0;
constexpr double SERVER_TIME_WAIT_SECONDS = 5.0;
constexpr double UPLOAD_WAIT_SECONDS = 15.0;

// While the game waits for the server, frames run in real time: each lasts
// at least its step of wall-clock time, as on a device, so the server's
// answers (which reach the game only inside a frame) arrive after as much
// game time as they took.
void RunRealTimeFrame(float step) {
    const auto start = std::chrono::steady_clock::now();
    Engine::RunFrame(step);
    std::this_thread::sleep_until(start +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(step)));
}

// Runs real-time frames until `done` holds or `limitSeconds` of wall-clock
// time have passed.
template <class Pred>
bool RunRealTimeFramesUntil(Pred&& done, float step, double limitSeconds) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(limitSeconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        RunRealTimeFrame(step);
    }
    return true;
}

// The game-server half of a run with a server: the session (made before the
// first scene, so the game starts signed in, as it would after a splash that
// lasts longer than a sign-in), the online save provider handed to the
// save manager in place of the scene's, and the log lines of the sign-in and
// of every upload. Never logs a token or a key.
class OnlineRun {
public:
    OnlineRun(std::string host, uint16_t port) : m_host(std::move(host)), m_port(port) {}

    // Makes the session and steps frames until it is signed in, failed or
    // the wait ran out; the run goes on in every case.
    void SignIn(float step) {
        GameObject* object = GameObject::Create("Game Server Session");
        object->SetActive(false);
        auto* session = object->AddComponent<game::NakamaSessionManager>();
        session->SetHosts(m_host, m_host);
        session->SetHostType(game::HostType::Development);
        session->SetPort(m_port);
        session->Settings().m_scheme = "http";
        session->SetAutoConnect(true);
        m_session = session;
        m_ready = session->OnServerReady.Connect([this] {
            const std::string userId = game::NakamaSessionManager::UserId();
            Debug::Log("Game server: signed in as user " + userId);
            // The game's player is the account's user: a match names its
            // players by user id, and the start-up takes the player's id
            // from the stored one (the data folder keeps it for later runs).
            if (!userId.empty() &&
                PlayerPrefs::GetString(game::GameInitBootstrap::USER_ID_KEY) != userId) {
                PlayerPrefs::SetString(game::GameInitBootstrap::USER_ID_KEY, userId);
                PlayerPrefs::Save();
            }
            if (const game::NakamaSessionManager* s = m_session.Get();
                s != nullptr && s->State() == game::SessionState::Maintenance)
                Debug::Log("Game server: the account is under maintenance; saves are not uploaded");
            m_saveCount = m_session->SaveCount();
        });
        m_failed = session->OnConnectionFailed.Connect([this] { ++m_failures; });
        Debug::Log(Format("Game server: signing in at {0}", Address()));
        // Awake configures the client from the settings above.
        object->SetActive(true);

        // A session that switched itself off (online play disabled) will
        // never answer.
        const bool answered = RunRealTimeFramesUntil(
            [this] {
                const game::NakamaSessionManager* s = m_session.Get();
                return game::NakamaSessionManager::IsDataReady() || m_failures > 0 ||
                       s == nullptr || !s->gameObject()->activeInHierarchy();
            },
            step, SIGN_IN_WAIT_SECONDS);
        if (game::NakamaSessionManager::IsDataReady()) {
            // The scenes take their time of day from the server-corrected
            // clock when they start: the first one waits for the server's
            // time, as a player's does behind the splash screen.
            if (session->Settings().m_getServerTime &&
                !RunRealTimeFramesUntil(
                    [this] {
                        const game::NakamaSessionManager* s = m_session.Get();
                        return s == nullptr || s->HasServerTime();
                    },
                    step, SERVER_TIME_WAIT_SECONDS))
                Debug::Log("Game server: no server time yet; the game clock is the device's");
            return;
        }
        Debug::LogWarning(
            Format("[WARNING] Game server: could not sign in at {0} ({1}); the game plays on local "
                   "data and the session keeps trying",
                   Address(), answered ? "the sign-in failed" : "no answer in time"));
    }

    // The scene's save manager, once it exists, saves through the online
    // provider. Called after the first scene's load and after every frame:
    // the shipped start makes the manager at least a frame before it loads
    // the save.
    void WatchSaveManager() {
        game::SaveGameManager* manager = game::SaveGameManager::Instance();
        if (manager == nullptr || manager == m_manager.Get())
            return;
        m_manager = manager;
        manager->SetLocalSaveGameProvider(&m_provider);
        m_applied = manager->SaveGameApplied().Connect([this](bool, bool) {
            // Without a network the client sends nothing, whatever the session
            // still believes: an upload it tries fails and is told as such.
            if (!m_toldOffline &&
                Network::internetReachability() == NetworkReachability::NotReachable) {
                m_toldOffline = true;
                Debug::LogWarning(
                    "[WARNING] Game server: the device is offline; the game saves on this device "
                    "only");
            }
            // The provider uploads exactly when the session is ready for data.
            if (game::NakamaSessionManager::IsDataReady())
                ++m_uploadsInFlight;
        });
        m_saved = manager->GameSaved().Connect([this](bool stored) { OnGameSaved(stored); });
    }

    // The game waits for a save download, or an upload is unanswered.
    bool WaitingForServer() const {
        const game::SaveGameManager* manager = m_manager.Get();
        return (manager != nullptr && manager->IsLoading()) || m_uploadsInFlight > 0;
    }

    // Runs frames until every upload made has been answered, or the wait
    // ran out.
    void FinishUploads(float step) {
        if (m_uploadsInFlight == 0)
            return;
        if (!RunRealTimeFramesUntil([this] { return m_uploadsInFlight == 0; }, step,
                                    UPLOAD_WAIT_SECONDS))
            Debug::LogWarning(
                Format("[WARNING] Game server: {0} upload(s) still unanswered when the run ended",
                       m_uploadsInFlight));
    }

private:
    std::string Address() const {
        return m_host.find(':') != std::string::npos ? Format("[{0}]:{1}", m_host, m_port)
                                                     : Format("{0}:{1}", m_host, m_port);
    }

    // A save the provider also uploaded reports true only when both the
    // local write and the upload succeeded; the account's save count, which
    // every stored upload moves, tells the upload's own outcome.
    void OnGameSaved(bool stored) {
        if (m_uploadsInFlight == 0)
            return;
        --m_uploadsInFlight;
        const game::NakamaSessionManager* session = m_session.Get();
        const int saveCount = session != nullptr ? session->SaveCount() : m_saveCount;
        if (stored || saveCount != m_saveCount)
            Debug::Log(
                Format("Game server: uploaded the save (save {0} of the account)", saveCount));
        else
            Debug::LogWarning("[WARNING] Game server: the save was not uploaded");
        m_saveCount = saveCount;
    }

    std::string m_host;
    uint16_t m_port = 0;
    Ref<game::NakamaSessionManager> m_session;
    Ref<game::SaveGameManager> m_manager;
    game::OnlineSaveGameProvider m_provider;
    int m_failures = 0;
    int m_uploadsInFlight = 0;
    int m_saveCount = 0;
    bool m_toldOffline = false;
    ScopedConnection m_ready;
    ScopedConnection m_failed;
    ScopedConnection m_applied;
    ScopedConnection m_saved;
};

}  // namespace

bool ParseServerAddress(std::string_view text, std::string& host, uint16_t& port,
                        std::string& error) {
    std::string_view hostPart;
    std::string_view portPart;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            error = "expected [ADDRESS]:PORT";
            return false;
        }
        hostPart = text.substr(1, close - 1);
        portPart = text.substr(close + 2);
    } else {
        const size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) {
            error = "expected HOST:PORT";
            return false;
        }
        hostPart = text.substr(0, colon);
        portPart = text.substr(colon + 1);
        if (hostPart.find(':') != std::string_view::npos) {
            error = "an IPv6 address goes in brackets: [ADDRESS]:PORT";
            return false;
        }
    }
    if (hostPart.empty()) {
        error = "the host is empty";
        return false;
    }
    for (const char c : hostPart) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '@' || c == '[' || c == ']' ||
            c == 0x7f) {
            error = "the host holds a character no host name or address has";
            return false;
        }
    }
    unsigned value = 0;
    const char* first = portPart.data();
    const char* last = portPart.data() + portPart.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (portPart.empty() || ec != std::errc() || end != last || value < 1 || value > 65535) {
        error = "the port must be a number from 1 to 65535";
        return false;
    }
    host = std::string(hostPart);
    port = static_cast<uint16_t>(value);
    return true;
}

namespace {

// The save file the run left in the data folder; empty when there is none.
// A folder may hold the files of two modes (a local run's and a run's with
// a server): the one written last is the run's.
std::string SaveFileIn(const std::filesystem::path& dataPath) {
    // Backups and temporary copies add to the main file's name.
    std::string found;
    std::filesystem::file_time_type foundTime{};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataPath, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !name.starts_with(game::SaveGameProvider::SAVE_GAME))
            continue;
        const std::string path = entry.path().string();
        const auto written = entry.last_write_time(ec);
        if (found.empty() || path.size() < found.size() ||
            (path.size() == found.size() && written > foundTime)) {
            found = path;
            foundTime = written;
        }
    }
    return found;
}

// A first scene that the game reaches from its start-up cannot start on its
// own: the survivor, the HUD and the scene's set-up come from the start-up.
// Such a run (a developer start) starts from "Splash" with the tutorial
// skipped, so the start-up brings the player into "City"; from there it goes
// on to "World Map" as the city's exit does, or to a campaign mission's level
// as the world map's mission window does. Meant for development, until a run
// can get there through the game by itself.
class DeveloperStart {
public:
    // The start for `scene`: "City", "World Map" or a mission's level; none
    // for any other scene.
    static std::optional<DeveloperStart> ForScene(const std::string& scene) {
        if (scene == game::GameController::CITY_SCENE ||
            scene == game::GameController::SCENE_WORLD_MAP)
            return DeveloperStart(scene, {});
        for (const game::MissionConfig* config :
             AssetDatabase::LoadAll<game::MissionConfig>("missions")) {
            if (config != nullptr && config->m_sceneName == scene && !config->m_missionId.empty())
                return DeveloperStart(scene, config->m_missionId);
        }
        return std::nullopt;
    }

    // Before the first scene: the developer skip of the tutorial goes into
    // the cached game configuration the start-up reads, so the trip leaves
    // from "City". A tutorial left half-played would report its routine
    // stopped, and a tutorial level is no place to leave from. The data
    // folder keeps the skip, as its save keeps the tutorial counted as done.
    static void SkipTutorial() {
        const std::string key(game::GameConfigMono::CONFIG_JSON);
        nlohmann::json config = nlohmann::json::object();
        if (const std::string cached = PlayerPrefs::GetString(key); !cached.empty()) {
            config = nlohmann::json::parse(cached, nullptr, false);
            // Text that is no configuration is the start-up's to report.
            if (!config.is_object())
                return;
        }
        if (config.value("m_skipFtue", false))
            return;
        config["m_skipFtue"] = true;
        PlayerPrefs::SetString(key, config.dump());
        PlayerPrefs::Save();
    }

    // After every frame, until the player has reached "City" or the trip on
    // has been asked for once.
    void AfterFrame() {
        if (m_done)
            return;
        const game::LoadingInitBootstrap* loading = game::LoadingInitBootstrap::Instance();
        game::MissionManager* missions = game::MissionManager::Instance();
        const std::string& scene = SceneManager::GetActiveScene().name();
        if (loading == nullptr || loading->IsRunning() || missions == nullptr ||
            !missions->IsInitialized() || game::SurvivorPlayer::MainLocalPlayer() == nullptr ||
            (scene != "City" && scene != "FTUE Level"))
            return;
        m_done = true;
        if (m_missionId.empty()) {
            // "City" is where the start-up lands.
            if (m_scene != game::GameController::SCENE_WORLD_MAP)
                return;
            Debug::Log(Format("Developer start: travelling from '{0}' to '{1}'", scene, m_scene));
            if (game::GameController* controller = game::GameController::Instance())
                controller->LoadWorldMap(nullptr);
            return;
        }
        const game::MissionConfig* config = nullptr;
        std::string errorKey;
        if (!game::MissionDirectory::GetMissionConfig(m_missionId, config) || config == nullptr) {
            Debug::LogError("[ERROR] Developer start: no mission '" + m_missionId + "'");
            return;
        }
        Debug::Log(
            Format("Developer start: travelling from '{0}' to mission '{1}'", scene, m_missionId));
        // The tutorial hides the HUD's sections for its first steps and shows
        // them again at its end, which this trip skips.
        if (game::PlayerUI* hud = game::PlayerUI::Instance())
            hud->ToggleAllSections(true);
        if (!missions->TravelToMission(*config, false, errorKey, false))
            Debug::LogError(Format("[ERROR] Developer start: the trip to '{0}' was refused ({1})",
                                   m_missionId, errorKey));
    }

private:
    DeveloperStart(std::string scene, std::string missionId)
        : m_scene(std::move(scene)), m_missionId(std::move(missionId)) {}

    std::string m_scene;
    std::string m_missionId;  // empty unless the scene is a mission's level
    bool m_done = false;
};

// The debug-console entries of `--console`, pressed one after another as a
// tester presses their buttons: each once the console runs, no loading runs,
// the main local player exists and a second of unscaled time has passed
// since all of that held (the scene's own start-up settles first).
class ConsolePresses {
public:
    static constexpr float SETTLE_SECONDS = 1.0f;

    explicit ConsolePresses(std::vector<std::string> entries) : m_entries(std::move(entries)) {}

    // The first name that is no entry of the console, or "" when all are.
    static std::string UnknownEntry(const std::vector<std::string>& entries) {
        for (const std::string& name : entries) {
            bool known = false;
            for (const game::SROptions::Entry& entry : game::SROptions::Entries())
                known = known || entry.name == name;
            if (!known)
                return name;
        }
        return {};
    }

    // Before the first scene: the remote tester list holds this device's
    // advertising id, so the start-up decides developer mode 2 and starts
    // the console.
    static void ListThisDeviceAsTester() {
        std::string id, failure;
        if (!AdvertisingId::GetAdvertisingId(id, failure)) {
            Debug::LogWarning("[WARNING] Console: no advertising id (" + failure +
                              "); the device is no tester and the console may not start");
            return;
        }
        const nlohmann::json testers =
            nlohmann::json::array({{{"OWNER", "survivor run --console"}, {"IDFA", id}}});
        RemoteConfig::SetPublishedValue(game::AnalyticsInit::IDFAs, testers.dump());
        Debug::Log("Console: this device is on the tester list, so the debug console starts");
    }

    void AfterFrame() {
        if (m_next >= m_entries.size())
            return;
        const game::LoadingInitBootstrap* loading = game::LoadingInitBootstrap::Instance();
        // An entry's save (a reset, a skip) loads its scene once its file is
        // written: after a press the next entry waits for the writes queued
        // so far, then for the loading they may start.
        if (m_waitForWrites) {
            if (IoWorker::PendingWrites() > 0)
                return;
            m_waitForWrites = false;
        }
        if (loading == nullptr || loading->IsRunning() || !DebugConsole::IsLoaded() ||
            game::SurvivorPlayer::MainLocalPlayer() == nullptr) {
            m_settledSince = -1.0f;
            return;
        }
        if (m_settledSince < 0.0f)
            m_settledSince = Time::unscaledTime();
        if (Time::unscaledTime() - m_settledSince < SETTLE_SECONDS)
            return;
        const std::string& name = m_entries[m_next++];
        Debug::Log(Format("Console: pressing '{0}' in '{1}'", name,
                          SceneManager::GetActiveScene().name()));
        const std::vector<const game::MessageTemplateUI*> before = Toasts();
        DebugConsole::Press(name);
        // A refused entry says why in an error toast; headless, the log shows it.
        for (const game::MessageTemplateUI* toast : Toasts()) {
            if (std::find(before.begin(), before.end(), toast) == before.end() &&
                toast->Text() != nullptr)
                Debug::Log(Format("Console: '{0}' shows '{1}'", name, toast->Text()->text()));
        }
        m_settledSince = -1.0f;
        m_waitForWrites = true;
    }

    // A pressed entry's writes are under way: the game waits for the disk,
    // so frames run in real time, as on a device, and the write takes the
    // game time it takes.
    bool WaitingForWrites() const { return m_waitForWrites && IoWorker::PendingWrites() > 0; }

    // At the end of the run: the entries never pressed, in one warning.
    void LogLeftOver() const {
        if (m_next >= m_entries.size())
            return;
        std::string left;
        for (size_t i = m_next; i < m_entries.size(); ++i)
            left += (left.empty() ? "" : ", ") + m_entries[i];
        Debug::LogWarning(Format("[WARNING] Console: the run ended before {0} could be pressed{1}",
                                 left,
                                 DebugConsole::IsLoaded() ? "" : " (the console never started)"));
    }

private:
    // The toasts on screen now.
    static std::vector<const game::MessageTemplateUI*> Toasts() {
        std::vector<const game::MessageTemplateUI*> toasts;
        for (const Scene& scene : SceneManager::LoadedScenesWithPersistent()) {
            for (GameObject* root : scene.GetRootGameObjects()) {
                for (const game::MessageTemplateUI* toast :
                     root->GetComponentsInChildren<game::MessageTemplateUI>())
                    toasts.push_back(toast);
            }
        }
        return toasts;
    }

    std::vector<std::string> m_entries;
    size_t m_next = 0;
    float m_settledSince = -1.0f;
    bool m_waitForWrites = false;
};

}  // namespace

std::filesystem::path DefaultAssetsDir() {
    std::error_code ec;
#ifdef SURVIVOR_ASSETS_DIR
    if (std::filesystem::is_directory(SURVIVOR_ASSETS_DIR, ec))
        return SURVIVOR_ASSETS_DIR;
#endif
    return std::filesystem::current_path(ec) / "assets";
}

std::string CheckSecondsFitFrames(double seconds, float step) {
    const double maxFrames = std::numeric_limits<int>::max();
    if (seconds / static_cast<double>(step) <= maxFrames)
        return {};
    // Rounded down, so that the value shown is itself accepted.
    const double largest = std::floor(maxFrames * static_cast<double>(step) * 100.0) / 100.0;
    char largestText[64];
    char stepText[64];
    const auto largestEnd = std::to_chars(largestText, largestText + sizeof largestText, largest,
                                          std::chars_format::fixed, 2);
    const auto stepEnd = std::to_chars(stepText, stepText + sizeof stepText, step);
    return "--seconds: must be at most " + std::string(largestText, largestEnd.ptr) +
           " at a step of " + std::string(stepText, stepEnd.ptr) + " s (" +
           std::to_string(std::numeric_limits<int>::max()) + " frames)";
}

int Run(const RunOptions& options) {
    const RunConsole console(options.verbose);
    if (options.step <= 0.0f || !std::isfinite(options.step)) {
        Debug::LogError("[ERROR] The frame step must be a positive number of seconds");
        return 2;
    }
    if (options.seconds > 0.0) {
        if (const std::string tooLong = CheckSecondsFitFrames(options.seconds, options.step);
            !tooLong.empty()) {
            Debug::LogError("[ERROR] " + tooLong);
            return 2;
        }
    }
    std::unique_ptr<OnlineRun> online;
    if (!options.server.empty()) {
        std::string host, error;
        uint16_t port = 0;
        if (!ParseServerAddress(options.server, host, port, error)) {
            Debug::LogError("[ERROR] Bad game server address '" + options.server + "': " + error);
            return 2;
        }
        online = std::make_unique<OnlineRun>(std::move(host), port);
    }
    if (!options.squad.empty() && !online) {
        Debug::LogError("[ERROR] --squad needs --server: a squad lives on the game server");
        return 2;
    }
    if (const std::string unknown = ConsolePresses::UnknownEntry(options.consoleEntries);
        !unknown.empty()) {
        Debug::LogError("[ERROR] --console: '" + unknown + "' is no entry of the debug console");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assetsDir, ec)) {
        Debug::LogError("[ERROR] Content folder not found: " + options.assetsDir.string());
        return 1;
    }
    std::optional<SeededReplay> replay;
    if (options.seed)
        replay.emplace(*options.seed);
    Application::SetDataPath(options.assetsDir);
    Application::SetPersistentDataPath(options.dataDir);
    SceneManager::SetScenesFolder(options.assetsDir / "scenes");
    ObjectTemplate::SetTemplatesFolder(options.assetsDir / "templates");
    AssetDatabase::SetDefinitionsFolder(options.assetsDir / "definitions");
    Resources::SetFolder(options.assetsDir / "resources");
    AnimatorController::SetFolder(options.assetsDir / "controllers");

    const std::filesystem::path dataPath = Application::persistentDataPath();
    Debug::Log("Content: " + options.assetsDir.string());
    Debug::Log("Data: " + dataPath.string());
    // The data folder is one device: its id, made once, is what the game
    // server knows the folder's account by.
    DeviceInfo::LoadOrCreateUniqueIdentifier(dataPath);
    // The values this build's remote configuration publishes; what the game
    // sends to analytics goes to the data folder.
    RemoteConfig::LoadPublishedValues(options.assetsDir / "config" / "RemoteConfig.json");
    std::optional<ConsolePresses> consolePresses;
    if (!options.consoleEntries.empty()) {
        ConsolePresses::ListThisDeviceAsTester();
        consolePresses.emplace(options.consoleEntries);
    }
    // The project's layer names, before any scene or template asks for one.
    LayerSettings::Load(options.assetsDir / "config" / "Layers.json");
    AnalyticsClient::SetRecordFile(dataPath / "analytics.jsonl");

    auto loaded = SceneManager::sceneLoaded().Connect([](Scene scene, LoadSceneMode mode) {
        Debug::Log(Format("Loaded scene '{0}' ({1}, {2} root objects)", scene.name(),
                          mode == LoadSceneMode::Single ? "single" : "additive",
                          scene.rootCount()));
    });
    auto unloaded = SceneManager::sceneUnloaded().Connect(
        [](Scene scene) { Debug::Log(Format("Unloaded scene '{0}'", scene.name())); });
    auto activeChanged = SceneManager::activeSceneChanged().Connect([](Scene from, Scene to) {
        Debug::Log(Format("Active scene '{0}' -> '{1}'", from.name(), to.name()));
    });
    const NetworkReachability reachability = Network::internetReachability();

    std::optional<DeveloperStart> developerStart = DeveloperStart::ForScene(options.scene);
    std::string firstScene = options.scene;
    if (developerStart) {
        firstScene = game::GameController::START_SCENE;
        DeveloperStart::SkipTutorial();
        Debug::Log(
            Format("Developer start: '{0}' is reached from '{1}', with the tutorial counted "
                   "as done in this data folder",
                   options.scene, firstScene));
    }
    if (!options.squad.empty())
        SquadRun::CreateMatchesInSquadLevels();
    const ShownLines shownLines;

    // The input mapping's player of the device's one user, whom the HUD's
    // stick and buttons feed, as the input configuration of a build has it.
    Input::AddPlayer(0);

    if (online)
        online->SignIn(options.step);
    if (!SceneManager::LoadScene(firstScene)) {
        AnalyticsClient::SetRecordFile({});
        Engine::Reset();
        Network::SetInternetReachability(reachability);
        return 1;
    }
    if (!developerStart && firstScene != game::GameController::START_SCENE)
        Debug::LogWarning(Format(
            "[WARNING] '{0}' is not a start scene: it runs alone, without the game's start-up, "
            "so no player or game starts (start from '{1}', or name 'City', 'World Map' or a "
            "mission's level for a developer start)",
            firstScene, game::GameController::START_SCENE));
    // The start gate has looked at the network as the first scene woke; the
    // device goes offline from here on, and the game plays on local data.
    if (options.offlineNetwork)
        Network::SetInternetReachability(NetworkReachability::NotReachable);

    const int frames =
        options.seconds > 0.0
            ? static_cast<int>(std::ceil(options.seconds / static_cast<double>(options.step)))
            : options.frames;
    if (online)
        online->WatchSaveManager();
    std::optional<AutoplayDriver> autoplay;
    if (options.autoplay)
        autoplay.emplace();
    std::optional<SquadRun> squad;
    if (!options.squad.empty())
        squad.emplace(options.squad);
    const double startTime = Time::time();
    const FrameClock clock(!online);
    TimeOfDayLine timeOfDay;
    for (int i = 0; i < frames && !Engine::quitRequested(); ++i) {
        if (squad || (online && online->WaitingForServer()) ||
            (consolePresses && consolePresses->WaitingForWrites()))
            RunRealTimeFrame(options.step);
        else
            Engine::RunFrame(options.step);
        clock.AfterFrame(options.step);
        if (online)
            online->WatchSaveManager();
        if (developerStart)
            developerStart->AfterFrame();
        if (autoplay)
            autoplay->AfterFrame();
        timeOfDay.AfterFrame();
        if (consolePresses)
            consolePresses->AfterFrame();
        if (squad)
            squad->AfterFrame();
        if (options.afterFrame && options.afterFrame())
            break;
        // Seconds are game time: autoplay's double speed covers them sooner.
        if (options.seconds > 0.0 && Time::time() - startTime >= options.seconds - 1e-4)
            break;
    }
    if (online && !Engine::quitRequested())
        online->FinishUploads(options.step);

    if (consolePresses)
        consolePresses->LogLeftOver();
    LogShownTexts();
    Engine::Quit();
    PlayerPrefs::Save();
    if (autoplay)
        autoplay->LogSummary(SaveFileIn(dataPath));
    Debug::Log(Format("Ran {0} frames ({1:F2} s of game time)", Time::frameCount(), Time::time()));
    // Every object goes, and with them every class-wide state the game
    // registered: a run after this one in the same process starts clean.
    Engine::Reset();
    AnalyticsClient::SetRecordFile({});
    Network::SetInternetReachability(reachability);
    return 0;
}

}  // namespace survivor
