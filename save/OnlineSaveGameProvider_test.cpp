#include "save/OnlineSaveGameProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "online/RemoteProcedureTestSupport.h"
#include "platform/codec/Base64.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "save/FileSave.h"
#include "save/SerializableGameData.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

using Bytes = std::vector<uint8_t>;

using rpc_testing::RpcCall;
using rpc_testing::ServerDouble;

std::shared_ptr<SerializableGameData> RecordWithExperience(float experience) {
    auto record = std::make_shared<SerializableGameData>();
    record->SerializablePlayer().SetExperience(experience);
    return record;
}

class OnlineSaveGameProviderTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
    }
    void TearDown() override {
        platform::Clock::UseSystemClock();
        platform::Application::SetPersistentDataPath({});
        EngineTest::TearDown();
    }

    NakamaSessionManager* AddSession(SessionState state, bool tokenValid = true) {
        auto* session =
            platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        session->SetState(state);
        // A signed-in session whose token expires in an hour, or expired.
        platform::GameSession signedIn;
        EXPECT_TRUE(game::testing::SignedInTestSession("u1", tokenValid ? 3600 : -1, signedIn));
        session->SetSession(signedIn);
        session->SetRemoteProcedureClient(std::make_unique<ServerDouble>(m_calls));
        return session;
    }

    static std::string LocalFile() {
        return FileSave::GetCompleteAndUniquePath("SaveGame", FileSaveModes::Plain, false, false);
    }
    static float LocalExperience() {
        Bytes bytes = FileSave::ReadBytesFromDisk(LocalFile(), FileSaveModes::Plain);
        SerializableGameData record;
        EXPECT_EQ(record.Deserialize(bytes), SaveBlockVerdict::Readable);
        return record.SerializablePlayer().Experience();
    }
    // Writes the local save as a previous run left it.
    static void WriteLocal(float experience) {
        ASSERT_TRUE(FileSave::Save("SaveGame", RecordWithExperience(experience)->Serialize(true),
                                   FileSaveModes::Plain));
    }

    // The save's answer so far: -1 while none came.
    int m_saved = -1;
    int m_saveCalls = 0;
    OnlineSaveGameProvider::SaveCallback SaveAnswer() {
        return [this](bool success) {
            ++m_saveCalls;
            m_saved = success ? 1 : 0;
        };
    }
    int m_loadCalls = 0;
    bool m_loadSuccess = false;
    std::shared_ptr<SerializableGameData> m_loaded;
    OnlineSaveGameProvider::LoadCallback LoadAnswer() {
        return [this](bool success, std::shared_ptr<SerializableGameData> record) {
            ++m_loadCalls;
            m_loadSuccess = success;
            m_loaded = std::move(record);
        };
    }

    LogCapture m_log;
    std::vector<RpcCall> m_calls;
    OnlineSaveGameProvider m_provider;
};

TEST_F(OnlineSaveGameProviderTest,
       WithoutADataReadySessionASaveIsLocalAndAnsweredOnceTheFileIsWritten) {
    struct Case {
        const char* name;
        bool session;
        SessionState state;
        bool tokenValid;
    };
    const Case cases[] = {
        {"no session manager", false, SessionState::Ready, true},
        {"signed in, account not applied", true, SessionState::Connected, true},
        {"expired token", true, SessionState::Ready, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine::Reset();
        m_calls.clear();
        m_saved = -1;
        if (c.session)
            AddSession(c.state, c.tokenValid);
        m_provider.SaveGame(RecordWithExperience(3.0f), SaveAnswer(), false, false);
        // Once the file writer reports, as at the frame's end.
        EXPECT_EQ(m_saved, -1);
        platform::IoWorker::Flush();
        EXPECT_EQ(m_saved, 1);
        EXPECT_TRUE(m_calls.empty());
        EXPECT_FLOAT_EQ(LocalExperience(), 3.0f);
    }
}

TEST_F(OnlineSaveGameProviderTest, ASaveWritesTheLocalFileFirstAndReportsTheUploadsOutcome) {
    struct Case {
        const char* name;
        bool callSucceeds;
        const char* reply;
        int expected;
        const char* logLine;
    };
    const Case cases[] = {
        {"uploaded", true, R"({"save_count": 4})", 1, "Upload: Success!"},
        {"call failed", false, "", 0, "Failed!"},
        {"reply not a JSON object", true, "oops", 0, "Failed!"},
    };
    AddSession(SessionState::Ready);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        m_saved = -1;
        m_saveCalls = 0;
        m_log.Clear();
        auto record = RecordWithExperience(12.5f);
        record->SerializableCity().SetLevel(4);
        record->SerializablePlayer().SetCraftedItemCount(9);
        m_provider.SaveGame(record, SaveAnswer(), true, false);

        ASSERT_EQ(m_calls.size(), 1u);
        EXPECT_EQ(m_saved, -1);
        const nlohmann::json& sent = m_calls[0].payload;
        EXPECT_EQ(m_calls[0].id, "save_game");
        Bytes local;
        ASSERT_TRUE(platform::File::ReadAllBytes(LocalFile(), local));
        EXPECT_EQ(sent["base64"], platform::Base64::Encode(local));
        EXPECT_EQ(sent["progress"], 12);
        EXPECT_EQ(sent["progress2"], 4);
        EXPECT_EQ(sent["progress3"], 9);
        EXPECT_EQ(sent["force"], true);
        EXPECT_EQ(sent["force_download"], false);

        m_calls[0].reply(c.callSucceeds, c.reply);
        // The answer waits for the local file too.
        EXPECT_EQ(m_saved, -1);
        platform::IoWorker::Flush();
        EXPECT_EQ(m_saved, c.expected);
        EXPECT_EQ(m_saveCalls, 1);
        EXPECT_TRUE(m_log.Contains(c.logLine));
    }
}

TEST_F(OnlineSaveGameProviderTest, ProgressValuesComeFromTheRecordWithExperienceRoundedHalfToEven) {
    struct Case {
        float experience;
        int progress;
    };
    const Case cases[] = {{1234.5f, 1234}, {1235.5f, 1236}, {2.5f, 2}, {3.5f, 4}, {7.4f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experience);
        OnlineSaveGameProvider provider;
        auto record = RecordWithExperience(c.experience);
        record->SerializableCity().SetLevel(3);
        record->SerializablePlayer().SetCraftedItemCount(11);
        record->SerializablePlayer().SetGlobalInventory(
            std::make_shared<RecordList<SerializableItemData>>(RecordList<SerializableItemData>{
                std::make_shared<SerializableItemData>(ItemIds::HardCoin, 30), nullptr,
                std::make_shared<SerializableItemData>(static_cast<ItemIds>(40), 5),
                std::make_shared<SerializableItemData>(ItemIds::HardCoin, 12)}));
        provider.ProcessGameData(record.get());
        EXPECT_EQ(provider.Progress1(), c.progress);
        EXPECT_EQ(provider.Progress2(), 3);
        EXPECT_EQ(provider.Progress3(), 11);
        EXPECT_EQ(provider.PremiumCurrency(), 42);
        EXPECT_TRUE(provider.HasLocalData());
    }
}

TEST_F(OnlineSaveGameProviderTest, AServerCopyIsReturnedAndReplacesTheLocalFile) {
    WriteLocal(10.0f);
    AddSession(SessionState::Ready);
    m_provider.LoadGame(LoadAnswer(), false);

    // A fresh provider reads the local file first, for the request's values.
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].id, "load_game");
    EXPECT_EQ(m_calls[0].payload["progress"], 10);
    EXPECT_EQ(m_loadCalls, 0);

    const Bytes server = RecordWithExperience(99.0f)->Serialize(true);
    m_calls[0].reply(true, nlohmann::json{{"base64", platform::Base64::Encode(server)}}.dump());
    // Answered once the copy is stored as the local file.
    EXPECT_EQ(m_loadCalls, 0);
    platform::IoWorker::Flush();
    ASSERT_EQ(m_loadCalls, 1);
    ASSERT_TRUE(m_loadSuccess);
    EXPECT_FLOAT_EQ(m_loaded->SerializablePlayer().Experience(), 99.0f);
    EXPECT_FALSE(m_loaded->IsNewSaveGame());
    EXPECT_FLOAT_EQ(LocalExperience(), 99.0f);
    EXPECT_EQ(m_provider.Progress1(), 10);
}

TEST_F(OnlineSaveGameProviderTest, WhenTheServerSendsNothingUsableTheLocalFileIsUsed) {
    Bytes newer = RecordWithExperience(50.0f)->Serialize(false);
    newer[0] = static_cast<uint8_t>(SerializableGameData::VERSION + 1);
    Bytes cutShort = RecordWithExperience(50.0f)->Serialize(false);
    cutShort.resize(cutShort.size() / 2);
    struct Case {
        const char* name;
        bool callSucceeds;
        std::string reply;
        const char* logLine;
    };
    const Case cases[] = {
        {"call failed", false, "", "Using local save game"},
        {"no save on the server", true, R"({"base64": "", "message": "none yet"})",
         "Download Message: none yet"},
        {"not Base64", true, R"({"base64": "%%%"})", "Failed to deserialize online save file"},
        {"damaged", true, nlohmann::json{{"base64", platform::Base64::Encode(cutShort)}}.dump(),
         "Failed to deserialize online save file"},
        {"newer format", true, nlohmann::json{{"base64", platform::Base64::Encode(newer)}}.dump(),
         "newer version"},
    };
    WriteLocal(10.0f);
    AddSession(SessionState::Ready);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        m_loadCalls = 0;
        m_log.Clear();
        m_provider.LoadGame(LoadAnswer(), false);
        ASSERT_EQ(m_calls.size(), 1u);
        m_calls[0].reply(c.callSucceeds, c.reply);
        ASSERT_EQ(m_loadCalls, 1);
        ASSERT_TRUE(m_loadSuccess);
        EXPECT_FLOAT_EQ(m_loaded->SerializablePlayer().Experience(), 10.0f);
        EXPECT_TRUE(m_log.Contains(c.logLine));
        EXPECT_FLOAT_EQ(LocalExperience(), 10.0f);
    }
}

// The file read for the request's values stands for the fallback too: a
// first start said "First time loading SaveGame" twice.
TEST_F(OnlineSaveGameProviderTest, AFallbackAfterTheDownloadUsesTheFileReadBeforeIt) {
    AddSession(SessionState::Ready);
    m_provider.LoadGame(LoadAnswer(), false);
    ASSERT_EQ(m_calls.size(), 1u);
    m_calls[0].reply(true, R"({"base64": ""})");
    ASSERT_EQ(m_loadCalls, 1);
    ASSERT_TRUE(m_loadSuccess);
    EXPECT_TRUE(m_loaded->IsNewSaveGame());
    size_t firstTime = 0;
    for (const platform::LogEntry& entry : m_log.Entries())
        firstTime += entry.message.find("First time loading SaveGame") != std::string::npos;
    EXPECT_EQ(firstTime, 1u);

    // After a save the file is read again.
    m_provider.SaveGame(RecordWithExperience(6.0f), SaveAnswer(), false, false);
    m_calls.clear();
    m_provider.LoadGame(LoadAnswer(), false);
    ASSERT_EQ(m_calls.size(), 1u);
    m_calls[0].reply(false, "");
    EXPECT_FLOAT_EQ(m_loaded->SerializablePlayer().Experience(), 6.0f);
}

// Bytes that fail their checksum on the way from the server say nothing of
// the player: the local save stays, unmarked, and goes back up in their place.
TEST_F(OnlineSaveGameProviderTest, AServerCopyFailingItsChecksumKeepsTheLocalSaveAndUploadsIt) {
    constexpr std::string_view kName = "Tampered";
    auto server = RecordWithExperience(5000.0f);
    server->SerializablePlayer().SetPlayerName(std::string(kName));
    Bytes tampered = server->Serialize(false);
    const auto name = std::search(tampered.begin(), tampered.end(), kName.begin(), kName.end());
    ASSERT_NE(name, tampered.end());
    ++*name;

    WriteLocal(10.0f);
    AddSession(SessionState::Ready);
    m_provider.LoadGame(LoadAnswer(), false);
    ASSERT_EQ(m_calls.size(), 1u);
    m_calls[0].reply(true, nlohmann::json{{"base64", platform::Base64::Encode(tampered)}}.dump());

    ASSERT_EQ(m_loadCalls, 1);
    ASSERT_TRUE(m_loadSuccess);
    EXPECT_FLOAT_EQ(m_loaded->SerializablePlayer().Experience(), 10.0f);
    EXPECT_FALSE(m_loaded->IsHacked());
    EXPECT_FALSE(m_provider.IsHacked());
    EXPECT_FLOAT_EQ(LocalExperience(), 10.0f);
    EXPECT_TRUE(m_log.Contains(LogType::Error, "fails its checksum"));

    ASSERT_EQ(m_calls.size(), 2u);
    EXPECT_EQ(m_calls[1].id, "save_game");
    EXPECT_EQ(m_calls[1].payload["progress"], 10);
    EXPECT_EQ(m_calls[1].payload["isHacked"], false);
    Bytes uploaded;
    ASSERT_TRUE(
        platform::Base64::Decode(m_calls[1].payload["base64"].get<std::string>(), uploaded));
    SerializableGameData sent;
    ASSERT_EQ(sent.Deserialize(uploaded), SaveBlockVerdict::Readable);
    EXPECT_FLOAT_EQ(sent.SerializablePlayer().Experience(), 10.0f);
    EXPECT_FALSE(sent.IsHacked());

    // The next save carries no hacked flag either, in the file or its backup.
    m_provider.SaveGame(m_loaded, SaveAnswer(), false, false);
    for (bool backup : {false, true}) {
        Bytes bytes = FileSave::ReadBytesFromDisk(
            FileSave::GetCompleteAndUniquePath("SaveGame", FileSaveModes::Plain, false, backup),
            FileSaveModes::Plain);
        SerializableGameData record;
        ASSERT_EQ(record.Deserialize(bytes), SaveBlockVerdict::Readable);
        EXPECT_FALSE(record.IsHacked()) << backup;
    }
}

TEST_F(OnlineSaveGameProviderTest, ALocalFileOfANewerFormatFailsTheLoadAndIsNeverSavedOver) {
    Bytes newer = RecordWithExperience(9.0f)->Serialize(false);
    newer[0] = static_cast<uint8_t>(SerializableGameData::VERSION + 1);
    ASSERT_TRUE(platform::File::WriteAtomic(LocalFile(), newer));

    m_provider.LoadGame(LoadAnswer(), false);
    ASSERT_EQ(m_loadCalls, 1);
    EXPECT_FALSE(m_loadSuccess);
    EXPECT_EQ(m_loaded, nullptr);

    AddSession(SessionState::Ready);
    m_provider.SaveGame(RecordWithExperience(1.0f), SaveAnswer(), false, false);
    EXPECT_EQ(m_saved, 0);
    EXPECT_TRUE(m_calls.empty());
    Bytes onDisk;
    ASSERT_TRUE(platform::File::ReadAllBytes(LocalFile(), onDisk));
    EXPECT_EQ(onDisk, newer);
}

TEST_F(OnlineSaveGameProviderTest, AReplyThatFindsTheProviderGoneStillAnswersWithFailure) {
    AddSession(SessionState::Ready);
    auto provider = std::make_unique<OnlineSaveGameProvider>();
    provider->LoadGame(LoadAnswer(), true);
    ASSERT_EQ(m_calls.size(), 1u);
    provider.reset();

    const Bytes server = RecordWithExperience(99.0f)->Serialize(true);
    m_calls[0].reply(true, nlohmann::json{{"base64", platform::Base64::Encode(server)}}.dump());
    EXPECT_EQ(m_loadCalls, 1);
    EXPECT_FALSE(m_loadSuccess);
    EXPECT_FALSE(platform::File::Exists(LocalFile()));
}

}  // namespace
