// The admin scene played against survivor-devserver: player B plays on a
// device of its own (the survivor program in a process and a data folder of
// its own); support staff open the admin scene in this process, sign in for
// B, download B's save, see B's bag on the editor's slots, equip an item
// and set a level on the editor's widgets and upload it, and B's next start
// plays that level. An account the server does not mark as an administrator gets
// nothing from the same steps, and B's save stays as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/RunnerTestSupport.h"
#include "app/SaveShow.h"
#include "devserver/Store.h"
#include "devtools/admin/AdminLogin.h"
#include "devtools/admin/SaveGameSummary.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/io/File.h"
#include "platform/io/Process.h"
#include "platform/math/Guid.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/SerializableGameData.h"

namespace survivor::runner_test {
namespace {

using game::NakamaSessionManager;
using game::SaveGameSummary;
using game::UIAdminLogin;
using platform::GameObject;

constexpr int EDITED_LEVEL = 12;

class AdminPlayTest : public RunnerShippedGameTest {
protected:
    void StartServerWithAdmin(const std::string& adminUsername) {
        devserver::DevServerOptions o =
            devserver::testkit::LoopbackServer::Options(SERVER_KEY, HTTP_KEY);
        o.database = (root / "server.db").string();
        o.admins = {adminUsername};
        std::string error;
        ASSERT_TRUE(server.Start(o, error)) << error;
        port = server.Port();
    }

    // B's device: a run of the survivor program into the city. Started, not
    // forked: this process runs the server's threads.
    RunRecord PlayerRun(const std::string& name) {
        const std::filesystem::path logFile = root / (name + ".log");
        return RecordProgramRun(
            SURVIVOR_PROGRAM,
            {"run", "--server", "127.0.0.1:" + std::to_string(port), "--scene", "City", "--seconds",
             "20", "--seed", "3", "--data", (root / "player-b").string(), "--assets",
             options.assetsDir.string()},
            logFile);
    }

    static std::string SignedInUser(const std::string& log) {
        const std::string line = "Game server: signed in as user ";
        const size_t at = log.find(line);
        if (at == std::string::npos)
            return {};
        const size_t start = at + line.size();
        return log.substr(start, log.find('\n', start) - start);
    }

    // The level of the save B's device wrote last.
    int PlayerLevel() {
        std::filesystem::path file;
        std::filesystem::file_time_type written{};
        for (const auto& entry : std::filesystem::directory_iterator(root / "player-b")) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.starts_with("SaveGame") &&
                name.find(".tmp") == std::string::npos &&
                (file.empty() || entry.last_write_time() > written)) {
                file = entry.path();
                written = entry.last_write_time();
            }
        }
        const SaveFileDecoding decoding = DecodeSaveFile(file);
        if (!decoding.chosen) {
            ADD_FAILURE() << "no save in " << file;
            return -1;
        }
        std::vector<uint8_t> bytes = decoding.chosen->bytes;
        game::SerializableGameData record;
        record.Deserialize(bytes);
        // Reading a save reads the options' stored preferences: the next
        // run in this process must find them unloaded, to load its own.
        platform::Engine::Reset();
        return record.SerializablePlayer().Level();
    }

    // A desk's data folder whose device id, and so the account's user name,
    // is known before the desk signs in.
    std::string DeskFolder(const std::string& name) {
        const std::filesystem::path folder = root / name;
        std::filesystem::create_directories(folder);
        const std::string id = platform::Guid::NewGuid().ToString();
        EXPECT_TRUE(platform::File::WriteAtomic(
            folder / std::string(platform::DeviceInfo::UNIQUE_IDENTIFIER_FILE), id));
        return id + NakamaSessionManager::TARVEL_ID;
    }

    // What the desk reached.
    struct Desk {
        bool supportSession = false;
        bool refused = false;
        bool released = false;
    };
    // A step of the support session: true once it is done.
    using SupportStep = std::function<bool()>;

    GameObject* Part(const std::string& path) const {
        return m_panel.Get()->transform()->Find(path)->gameObject();
    }
    bool On(const std::string& path) const {
        return Part(path)->GetComponent<platform::CanvasGroup>()->interactable();
    }
    bool Click(const std::string& path) const { return platform::EventSystem::Click(Part(path)); }
    SaveGameSummary* Editor() const { return Part("Editor")->GetComponent<SaveGameSummary>(); }
    // The editor's slot objects under a slot area, by screen index.
    static std::string SlotPath(const std::string& area, size_t index) {
        return area + "/SaveEditorSlot " + std::to_string(index);
    }
    template <class T>
    T* SlotPart(const std::string& area, size_t index, const std::string& part) const {
        return Part(SlotPath(area, index) + "/" + part)->GetComponent<T>();
    }
    // The slot object shows an item's icon.
    bool ShowsIcon(const std::string& area, size_t index) const {
        return SlotPart<platform::Image>(area, index, "Icon")->enabled();
    }

    // The admin scene in this process, signed in as the desk's own account:
    // types B's id and signs in for B, takes the steps one after another
    // while signed in for B, then signs out. A sign-in that does not become
    // a support session ends the run once the desk is back on its own
    // account.
    RunRecord DeskRun(const std::string& folder, const std::string& targetId, Desk& desk,
                      const std::vector<SupportStep>& steps) {
        RunOptions run = options;
        run.scene = "Admin";
        run.server = "127.0.0.1:" + std::to_string(port);
        run.dataDir = root / folder;
        run.seconds = 240.0;
        enum class Stage { SignIn, SigningIn, Steps, SigningOut } stage = Stage::SignIn;
        size_t next = 0;
        bool failedOnce = false;
        run.afterFrame = [&]() {
            // Real time for the server's answers.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!m_panel && stage == Stage::SignIn) {
                GameObject* admin = GameObject::Find("Admin");
                m_panel = admin != nullptr ? admin->GetComponent<UIAdminLogin>() : nullptr;
                return false;
            }
            if (!m_panel && stage != Stage::Steps)
                return false;
            const bool ownAccount = NakamaSessionManager::IsReady() &&
                                    !NakamaSessionManager::IsAdminSession() &&
                                    NakamaSessionManager::UserId() != targetId;
            switch (stage) {
                case Stage::SignIn:
                    if (!m_panel->IsSetup() || !ownAccount)
                        return false;
                    Part("Login/UserId")->GetComponent<platform::InputField>()->SetText(targetId);
                    EXPECT_TRUE(Click("Login/Login"));
                    stage = Stage::SigningIn;
                    return false;
                case Stage::SigningIn:
                    if (NakamaSessionManager::IsAdminSession() &&
                        NakamaSessionManager::UserId() == targetId) {
                        desk.supportSession = true;
                        stage = Stage::Steps;
                    } else if (ownAccount && failedOnce) {
                        desk.refused = true;
                        return true;
                    }
                    failedOnce = failedOnce || NakamaSessionManager::Instance()->State() ==
                                                   game::SessionState::Waiting;
                    return false;
                case Stage::Steps:
                    if (next < steps.size()) {
                        next += steps[next]() ? 1 : 0;
                        return false;
                    }
                    // Played: the desk has left the scene, and the run ends.
                    if (!m_panel)
                        return true;
                    EXPECT_TRUE(Click("Login/Logout"));
                    stage = Stage::SigningOut;
                    return false;
                case Stage::SigningOut:
                    desk.released = ownAccount;
                    return desk.released;
            }
            return false;
        };
        RunRecord record = RecordRunInProcess(run);
        EXPECT_EQ(next, steps.size()) << "steps taken";
        return record;
    }

    // B's account as the server keeps it.
    nlohmann::json PlayerMetadata(const std::string& userId) {
        devserver::Store store;
        std::string error;
        EXPECT_TRUE(store.Open((root / "server.db").string(), error)) << error;
        devserver::Account account;
        EXPECT_TRUE(store.GetAccount(userId, account));
        return nlohmann::json::parse(account.metadata, nullptr, false);
    }
    void SetPlayerMetadata(const std::string& userId, const nlohmann::json& metadata) {
        devserver::Store store;
        std::string error;
        ASSERT_TRUE(store.Open((root / "server.db").string(), error)) << error;
        devserver::Account account;
        ASSERT_TRUE(store.GetAccount(userId, account));
        account.metadata = metadata.dump();
        ASSERT_TRUE(store.UpdateAccount(account));
    }

    platform::Ref<UIAdminLogin> m_panel;
};

TEST_F(AdminPlayTest, AnAdministratorSetsAPlayersLevelAndAnotherAccountIsRefused) {
    const std::string adminName = DeskFolder("desk-admin");
    DeskFolder("desk-player");
    StartServerWithAdmin(adminName);

    const RunRecord first = PlayerRun("b-first");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const std::string playerId = SignedInUser(first.log);
    ASSERT_FALSE(playerId.empty()) << first.log;
    const int startLevel = PlayerLevel();
    ASSERT_NE(startLevel, EDITED_LEVEL);

    // An account without the server's flag: the sign-in for B is refused and
    // the desk stays on its own account, with nothing to play or upload.
    {
        Desk desk;
        const RunRecord refused = DeskRun("desk-player", playerId, desk, {});
        EXPECT_EQ(refused.exitCode, 0);
        EXPECT_TRUE(desk.refused) << refused.log;
        EXPECT_FALSE(desk.supportSession);
        EXPECT_NE(refused.log.find("this procedure is for administrators only"), std::string::npos)
            << refused.log;
    }
    const RunRecord unchanged = PlayerRun("b-unchanged");
    ASSERT_EQ(unchanged.exitCode, 0) << unchanged.log;
    EXPECT_EQ(PlayerLevel(), startLevel);

    // The administrator's desk: B's save comes into the editor, which may
    // play it; the edited level goes up.
    {
        Desk desk;
        size_t freeSlot = 0;
        const std::vector<SupportStep> steps = {
            // The admin scene runs alone here: the game's gameplay managers,
            // which hold the item database when support staff come from a
            // running game, are made for it.
            [] {
                if (game::ItemDatabase::Instance() == nullptr)
                    platform::Instantiate("Master Gameplay");
                return game::ItemDatabase::Instance() != nullptr;
            },
            [this] {
                if (!On("Save/Play"))
                    return false;
                Editor()->RefreshAll();
                return true;
            },
            // B's bag on screen; the desk picks a machete for its first
            // free record in the item picker and equips it.
            [this, &freeSlot] {
                const game::ItemList& bag = *Editor()->SaveGame().SerializablePlayer().Bag();
                int shownItems = 0;
                for (size_t i = 0; i < bag.size(); ++i) {
                    SCOPED_TRACE(i);
                    const bool item = bag[i]->Type() != game::ItemIds::None;
                    EXPECT_EQ(ShowsIcon("Editor/Areas/Bag", i), item);
                    EXPECT_EQ(
                        SlotPart<platform::Text>("Editor/Areas/Bag", i, "Quantity")->text(),
                        item && bag[i]->Quantity() > 1 ? std::to_string(bag[i]->Quantity()) : "");
                    shownItems += item ? 1 : 0;
                    if (!item && freeSlot == 0)
                        freeSlot = i;
                }
                EXPECT_GT(shownItems, 0);
                return Click(SlotPath("Editor/Areas/Bag", freeSlot));
            },
            [this] {
                return Part("Editor/Selection/Empty")->activeSelf() &&
                       Click("Editor/Selection/Empty/Add");
            },
            [this] {
                if (!Part("Editor/Picker")->activeSelf())
                    return false;
                const auto& entries = Editor()->PopupItems();
                for (size_t i = 0; i < entries.size(); ++i) {
                    if (entries[i].Active() &&
                        entries[i].Data()->Type() == game::ItemIds::MeleeSlashOnehandMachete)
                        return platform::EventSystem::Click(Editor()->PopupEntryObjects()[i].Get());
                }
                ADD_FAILURE() << "no machete in the picker";
                return true;
            },
            [this] {
                return Part("Editor/Picker/Add")->activeSelf() &&
                       Part("Editor/Picker/Add/Confirm/Label")
                               ->GetComponent<platform::Text>()
                               ->text() == "Add" &&
                       Click("Editor/Picker/Add/Confirm");
            },
            [this, &freeSlot] {
                EXPECT_EQ(Editor()->SaveGame().SerializablePlayer().Bag()->at(freeSlot)->Type(),
                          game::ItemIds::MeleeSlashOnehandMachete);
                return ShowsIcon("Editor/Areas/Bag", freeSlot) && Click("Editor/Picker/Close");
            },
            [this, &freeSlot] {
                return !Part("Editor/Picker")->activeSelf() &&
                       Click(SlotPath("Editor/Areas/Bag", freeSlot));
            },
            [this] {
                return Part("Editor/Selection/Equip")->activeSelf() &&
                       Click("Editor/Selection/Equip");
            },
            [this, &freeSlot] {
                // B wore nothing: the one icon in the equipment is the machete's.
                EXPECT_FALSE(ShowsIcon("Editor/Areas/Bag", freeSlot));
                int equipped = 0;
                for (size_t i = 0; i < Editor()->EquipmentSlotObjects().size(); ++i)
                    equipped += ShowsIcon("Editor/Areas/Equipment", i) ? 1 : 0;
                EXPECT_EQ(equipped, 1);
                auto* slider = Part("Editor/Player/Level")->GetComponent<platform::Slider>();
                slider->SetValue(static_cast<float>(EDITED_LEVEL));
                EXPECT_EQ(Part("Editor/Player/LevelText")->GetComponent<platform::Text>()->text(),
                          "Level " + std::to_string(EDITED_LEVEL));
                return Click("Editor/Player/SetLevel");
            },
            [this] { return On("Save/Upload") && Click("Save/Upload"); },
            [this] { return !Editor()->AnyChanges(); },
        };
        const RunRecord edited = DeskRun("desk-admin", playerId, desk, steps);
        EXPECT_EQ(edited.exitCode, 0);
        EXPECT_TRUE(desk.supportSession) << edited.log;
        EXPECT_TRUE(desk.released) << edited.log;
        EXPECT_NE(edited.log.find("Ended Admin Session"), std::string::npos);
    }
    const RunRecord next = PlayerRun("b-next");
    ASSERT_EQ(next.exitCode, 0) << next.log;
    EXPECT_EQ(PlayerLevel(), EDITED_LEVEL) << next.log;
}

// A quarantined player: the desk sees the mark, and the clean save leaves B
// with no cloud save and out of quarantine on the server.
TEST_F(AdminPlayTest, ACleanSaveClearsAPlayersQuarantineAndCloudSave) {
    const std::string adminName = DeskFolder("desk-admin");
    StartServerWithAdmin(adminName);
    const RunRecord first = PlayerRun("b-first");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const std::string playerId = SignedInUser(first.log);
    ASSERT_FALSE(playerId.empty()) << first.log;
    SetPlayerMetadata(playerId, {{"quarantine", true}});

    Desk desk;
    const std::vector<SupportStep> steps = {
        [this] { return Part("Save/Quarantined")->activeSelf() && Click("Save/Clean"); },
        [this] {
            return !Part("Save/Quarantined")->activeSelf() && !On("Save/Clean") &&
                   !NakamaSessionManager::Instance()->Quarantine();
        },
    };
    const RunRecord cleaned = DeskRun("desk-admin", playerId, desk, steps);
    EXPECT_TRUE(desk.supportSession) << cleaned.log;
    EXPECT_TRUE(desk.released) << cleaned.log;
    EXPECT_FALSE(PlayerMetadata(playerId).contains("quarantine"));
    std::string deviceId;
    ASSERT_TRUE(platform::File::ReadAllText(
        root / "player-b" / std::string(platform::DeviceInfo::UNIQUE_IDENTIFIER_FILE), deviceId));
    deviceId.erase(deviceId.find_last_not_of("\r\n") + 1);
    EXPECT_EQ(LoadGameReply(deviceId + NakamaSessionManager::TARVEL_ID),
              (nlohmann::json{{"message", "No save on the server"}}));
}

// Playing the edited save on the desk's device: the scene's play scene is
// the start, so the game starts up anew, as a player's does (the city cannot
// start without it), and plays B's save as the editor left it.
TEST_F(AdminPlayTest, TheDeskPlaysTheEditedSave) {
    const std::string adminName = DeskFolder("desk-admin");
    StartServerWithAdmin(adminName);
    const RunRecord first = PlayerRun("b-first");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const std::string playerId = SignedInUser(first.log);
    ASSERT_FALSE(playerId.empty()) << first.log;

    Desk desk;
    const std::vector<SupportStep> steps = {
        [this] {
            if (!On("Save/Play"))
                return false;
            Editor()->OnSetLevel(static_cast<float>(EDITED_LEVEL));
            return Click("Save/Play");
        },
        // A few seconds in the city, for its HUD to show the player.
        [framesInCity = 0]() mutable {
            if (platform::SceneManager::GetActiveScene().name() == "City")
                ++framesInCity;
            return framesInCity > 90;
        },
    };
    const RunRecord played = DeskRun("desk-admin", playerId, desk, steps);
    EXPECT_NE(played.log.find("Shown: '" + std::to_string(EDITED_LEVEL) + "' (Level)"),
              std::string::npos)
        << played.log;
}

}  // namespace
}  // namespace survivor::runner_test
