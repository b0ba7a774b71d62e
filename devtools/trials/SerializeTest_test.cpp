/*
 * Checks the save record components end to end: cloud progress values, the local test file, the
 * Base64 key, upload, download and the loot button. Records are compared through their unencrypted
 * bytes, which shows up a difference in any field that is written. Cloud calls go to a server
 * double that notes them in m_calls, where a test inspects the payload and answers by calling
 * reply itself. Log text is checked as well, since for several paths it is the only visible
 * result.
 */
#include "devtools/trials/SerializeTest.h"

#include <gtest/gtest.h>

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
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "save/SerializableItemData.h"

using namespace game;
using platform::GameObject;
using platform::Input;
using platform::LogCapture;
using platform::LogType;

namespace {

using Bytes = std::vector<uint8_t>;

using rpc_testing::RpcCall;
using rpc_testing::ServerDouble;

// The plain bytes say everything the record holds.
Bytes Plain(SerializableGameData& record) {
    return record.Serialize(false);
}

// What a record read from the bytes holds: a record written and read back
// gains the fields reading fills in, so compare with one read the same way.
Bytes ReadBack(Bytes bytes) {
    // The record starts out new, so whatever it holds afterwards comes from the bytes or from the
    // reading itself.
    SerializableGameData record;
    EXPECT_EQ(record.Deserialize(bytes), SaveBlockVerdict::Readable);
    return Plain(record);
}

class SerializeTestTest : public platform::testkit::EngineTest {
protected:
    // The key state and the editor flag are static and outlive the fixture, so they are put back
    // here, or the next test would start with them.
    void TearDown() override {
        Input::SetKey(platform::KeyCode::C, false);
        platform::Application::SetEditor(false);
        EngineTest::TearDown();
    }

    // Adds a session in the given state, signed in as a test user, whose remote calls end up in
    // m_calls instead of on a network.
    void AddSession(SessionState state) {
        auto* session = GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        session->SetState(state);
        platform::GameSession signedIn;
        EXPECT_TRUE(game::testing::SignedInTestSession("u1", 3600, signedIn));
        session->SetSession(signedIn);
        // The double is handed m_calls, a fixture member, so the list is still there while
        // TearDown runs.
        session->SetRemoteProcedureClient(std::make_unique<ServerDouble>(m_calls));
    }

    // GetKeyDown reports the change from up to down, so the key is held for one frame and then
    // released for another; without the second frame a later PressC would not count as a new
    // press.
    static void PressC() {
        Input::SetKey(platform::KeyCode::C, true);
        Frames(1);
        Input::SetKey(platform::KeyCode::C, false);
        Frames(1);
    }

    LogCapture m_log;
    std::vector<RpcCall> m_calls;
};

TEST_F(SerializeTestTest, CloudProgressRoundsExperienceHalfToEvenAndCountsBuildingsAndCoins) {
    struct Case {
        float experience;
        int buildings;
        int expectedProgress;
    };
    // 2.5 and 3.5 together pin down the rounding: rounding halves up would give 3 and 4, cutting
    // off the fraction 2 and 3, and half to even gives 2 and 4.
    const Case cases[] = {{2.5f, 0, 2}, {3.5f, 1, 4}, {3.4f, 3, 3}, {0.0f, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experience);
        SerializableGameData record;
        record.SerializablePlayer().SetExperience(c.experience);
        record.SerializablePlayer().SetCraftedItemCount(7);
        for (int i = 0; i < c.buildings; ++i)
            record.SerializableCity().Buildings().push_back(
                std::make_shared<SerializableCityItemData>());
        auto inventory = std::make_shared<ItemList>();
        // Two separate entries of the same item show that the coins are added up, 5 + 6 = 11, and
        // not taken from the first match.
        inventory->push_back(std::make_shared<SerializableItemData>(ItemIds::HardCoin, 5));
        inventory->push_back(std::make_shared<SerializableItemData>(ItemIds::HardCoin, 6));
        record.SerializablePlayer().SetGlobalInventory(inventory);

        const CloudSaveProgress values = CloudSaveProgress::Of(record);
        EXPECT_EQ(values.progress, c.expectedProgress);
        EXPECT_EQ(values.progress2, c.buildings);
        EXPECT_EQ(values.progress3, 7);
        EXPECT_EQ(values.premiumCurrency, 11);
    }
}

TEST_F(SerializeTestTest, AFreshRecordSavedLocallyReadsBackUnchangedAndAMissingFileLeavesIt) {
    const auto file = platform::Application::persistentDataPath() / "SaveGame" / "GameData.txt";
    SerializableGameData loaded;
    // An experience of 9 sets this record apart from a new one, so both an unwanted change now and
    // the real load further down can be seen.
    loaded.SerializablePlayer().SetExperience(9.0f);
    const Bytes before = Plain(loaded);
    // Nothing has been saved yet in this test, so this load has to take the missing-file path.
    SerializeTestExample::LocalLoad(loaded);
    EXPECT_TRUE(m_log.Contains("No save file found at path: " + file.string()));
    EXPECT_EQ(Plain(loaded), before);

    for (const bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt);
        // Cleared on each pass so that the messages checked below cannot come from the pass
        // before.
        m_log.Clear();
        SerializableGameData fresh;
        SerializeTestExample::LocalSave(fresh, encrypt);
        EXPECT_TRUE(m_log.Contains("Wrote: " + file.string()));
        Bytes written;
        ASSERT_TRUE(platform::File::ReadAllBytes(file, written));
        // Only the unencrypted file can be compared byte for byte with Plain; the encrypted one is
        // checked by loading it again.
        if (!encrypt) {
            EXPECT_EQ(written, Plain(fresh));
        }

        SerializeTestExample::LocalLoad(loaded);
        EXPECT_TRUE(m_log.Contains("Read: " + file.string()));
        // The 9 set at the start has given way to the new record's 0, so the load replaces values
        // and does not merge them.
        EXPECT_EQ(loaded.SerializablePlayer().Experience(), 0.0f);
        // The expected side goes through ReadBack because loaded has been read from bytes and
        // therefore has the fields that reading fills in.
        EXPECT_EQ(Plain(loaded), ReadBack(Plain(fresh)));
    }
}

TEST_F(SerializeTestTest, InTheEditorTheTestFileLivesBesideTheDataFolder) {
    // The expected path is joined with the same "../" text, because the comparison is on the path
    // as written.
    platform::Application::SetEditor(true);
    EXPECT_EQ(SerializeTestExample::GetSavePath(),
              platform::Application::dataPath() / "../SaveGame");
    platform::Application::SetEditor(false);
    EXPECT_EQ(SerializeTestExample::GetSavePath(),
              platform::Application::persistentDataPath() / "SaveGame");
}

TEST_F(SerializeTestTest, KeyCWritesTheRecordAsBase64OrReadsTheGivenText) {
    auto* test = GameObject::Create("Serialize")->AddComponent<SerializeTest>();
    test->Record().SerializablePlayer().SetExperience(4.0f);
    // Taken before the key press, since the press reads the record back and may fill in fields.
    const Bytes before = Plain(test->Record());
    Frames(1);
    PressC();
    std::string written;
    for (const auto& entry : m_log.Entries()) {
        // Calling rfind with position 0 tests for a prefix. The line with the byte count starts
        // with "Wrote" and is passed over, and substr(8) drops the 8 characters of "Base64: ".
        if (entry.message.rfind("Base64: ", 0) == 0)
            written = entry.message.substr(8);
    }
    // Stops here when the line was not logged, as an empty text would make the decoding below
    // pointless.
    ASSERT_FALSE(written.empty());
    Bytes bytes;
    ASSERT_TRUE(platform::Base64::Decode(written, bytes));
    EXPECT_TRUE(m_log.Contains(
        platform::Format("Wrote {0} bytes. Base64 length: {1}", bytes.size(), written.size())));
    EXPECT_EQ(test->Record().SerializablePlayer().Experience(), 4.0f);
    EXPECT_EQ(Plain(test->Record()), ReadBack(before)) << "read back as it was";

    // Another record's text replaces this one, and nothing is written.
    SerializableGameData other;
    other.SerializablePlayer().SetExperience(21.0f);
    // From here on the text is not empty, so the same key reads instead of writing.
    test->SetBase64(platform::Base64::Encode(other.Serialize(true)));
    m_log.Clear();
    PressC();
    EXPECT_TRUE(m_log.Contains("Deserialized"));
    EXPECT_FALSE(m_log.Contains("Base64: "));
    // 21 differs from the 4 set earlier, so the value can only have come from the given text.
    EXPECT_EQ(test->Record().SerializablePlayer().Experience(), 21.0f);
    EXPECT_EQ(Plain(test->Record()), ReadBack(Plain(other)));

    // Text that is no Base64 is refused with an error, never called read.
    test->SetBase64("not base64!");
    m_log.Clear();
    PressC();
    EXPECT_TRUE(m_log.Contains(LogType::Error, "could not be decoded"));
    EXPECT_FALSE(m_log.Contains("Deserialized"));
    // Still the 21 of the previous step: the refused text left the record alone.
    EXPECT_EQ(test->Record().SerializablePlayer().Experience(), 21.0f);
}

TEST_F(SerializeTestTest, UploadSendsTheRecordAndItsProgressOnlyWhenTheSessionDataIsReady) {
    SerializableGameData record;
    record.SerializablePlayer().SetExperience(2.5f);
    SerializeTestExample::Upload(record, true, true);
    EXPECT_TRUE(m_calls.empty()) << "no session";

    AddSession(SessionState::Ready);
    // Sent unencrypted, so that the text can be compared with the record's plain bytes.
    SerializeTestExample::Upload(record, true, false);
    ASSERT_EQ(m_calls.size(), 1u);
    const nlohmann::json& sent = m_calls[0].payload;
    EXPECT_EQ(m_calls[0].id, "save_game");
    EXPECT_EQ(sent["base64"], platform::Base64::Encode(record.Serialize(false)));
    // The experience of 2.5 is sent as 2, rounded to the even neighbour; with no city buildings
    // progress2 is 0.
    EXPECT_EQ(sent["progress"], 2);
    EXPECT_EQ(sent["progress2"], 0);
    // force and force_download are separate fields: an upload with force sets the first and leaves
    // the second false.
    EXPECT_EQ(sent["force"], true);
    EXPECT_EQ(sent["force_download"], false);
}

TEST_F(SerializeTestTest, ADownloadReplacesTheRecordOnlyForASuccessfulNonEmptyAnswer) {
    // The server's 33 and the local 1 tell the two records apart after each reply.
    SerializableGameData server;
    server.SerializablePlayer().SetExperience(33.0f);
    const std::string serverText = platform::Base64::Encode(server.Serialize(true));
    struct Case {
        const char* name;
        bool success;
        std::string reply;
        bool replaced;
    };
    const Case cases[] = {
        {"success", true, nlohmann::json{{"base64", serverText}}.dump(), true},
        {"empty text", true, R"({"base64": ""})", false},
        {"call failed", false, "", false},
    };
    AddSession(SessionState::Ready);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that the call of the current example is always at index 0.
        m_calls.clear();
        auto* example = GameObject::Create("Example")->AddComponent<SerializeTestExample>();
        example->Record().SerializablePlayer().SetExperience(1.0f);
        // Kept as plain bytes and not as ReadBack, because a refused answer must not even fill in
        // the fields that reading adds.
        const Bytes before = Plain(example->Record());
        example->OnDownloadButton();
        ASSERT_EQ(m_calls.size(), 1u);
        EXPECT_EQ(m_calls[0].id, "load_game");
        // The double does not answer by itself; this call plays the server's reply, and the record
        // must not change earlier.
        m_calls[0].reply(c.success, c.reply);
        EXPECT_EQ(example->Record().SerializablePlayer().Experience(), c.replaced ? 33.0f : 1.0f);
        EXPECT_EQ(Plain(example->Record()), c.replaced ? ReadBack(Plain(server)) : before);
    }

    // The scene went before the answer came: nothing is left to fill.
    m_calls.clear();
    auto* gone = GameObject::Create("Gone")->AddComponent<SerializeTestExample>();
    gone->OnDownloadButton();
    ASSERT_EQ(m_calls.size(), 1u);
    // The component is gone after this line, so gone must not be used again; only the request's
    // callback is left.
    platform::Object::DestroyImmediate(gone->gameObject());
    // There is no record to look at, so the test passes when the late reply runs through without
    // touching the destroyed component.
    m_calls[0].reply(true, nlohmann::json{{"base64", serverText}}.dump());
}

TEST_F(SerializeTestTest, TheLootButtonDoesNothingWithoutAnItemDatabase) {
    auto* example = GameObject::Create("Example")->AddComponent<SerializeTestExample>();
    example->OnLootButton();
    // The button logs "Reward: " even when no reward was drawn, so the missing line shows that it
    // returned before drawing.
    EXPECT_FALSE(m_log.Contains("Reward: "));
}

}  // namespace
