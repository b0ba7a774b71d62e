// The cloud save through the session: uploads with their counters and
// conflicts, downloads and the save override, and the flags upload replies
// carry.
#include <gtest/gtest.h>

#include "online/SessionTestSupport.h"

using namespace game;
using namespace game::session_test;

namespace {

TEST_F(NakamaSessionManagerTest, UploadsCarryTheCountersAndTheServerDecidesConflicts) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    EXPECT_TRUE(SaveAndWait(session, "QUJD", 5));
    EXPECT_EQ(session->SaveCount(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(NakamaSessionManager::SAVE_COUNT_KEY), 1);
    EXPECT_TRUE(m_log.Contains("Sending device id"));

    // Less progress than the server's copy: the procedure refuses it.
    m_log.Clear();
    EXPECT_FALSE(SaveAndWait(session, "REVG", 3));
    EXPECT_EQ(session->SaveCount(), 1);
    EXPECT_TRUE(m_log.Contains("conflict"));
    EXPECT_EQ(session->State(), SessionState::Ready);

    EXPECT_TRUE(SaveAndWait(session, "REVG", 3, true));
    EXPECT_EQ(session->SaveCount(), 2);
    EXPECT_EQ(session->ForceCount(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(NakamaSessionManager::FORCE_COUNT_KEY), 1);
}

TEST_F(NakamaSessionManagerTest, DownloadsHandOutTheServersSaveAndTheOverrideOnce) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    // Base64 that spells "error" is a save like any other.
    const std::string save = "erroraaaQUJD";
    ASSERT_TRUE(SaveAndWait(session, save, 5));

    const std::pair<bool, std::string> forced = LoadAndWait(session, 0, true);
    EXPECT_TRUE(forced.first);
    EXPECT_EQ(forced.second, save);

    const std::pair<bool, std::string> upToDate = LoadAndWait(session, 5, false);
    EXPECT_FALSE(upToDate.first);
    EXPECT_EQ(upToDate.second, "");
    EXPECT_TRUE(m_log.Contains("Download Message: The device's save is up to date"));

    session->SetSaveFileOverride("T1ZFUg==");
    int answers = 0;
    session->LoadGame(5, 0, 0, false, [&](bool ok, const std::string& base64) {
        ++answers;
        EXPECT_TRUE(ok);
        EXPECT_EQ(base64, "T1ZFUg==");
    });
    EXPECT_EQ(answers, 1) << "answered without a server call";
    EXPECT_EQ(session->SaveFileOverride(), "");
    EXPECT_FALSE(LoadAndWait(session, 5, false).first);
}

TEST_F(NakamaSessionManagerTest, UploadRepliesSetQuarantineAndMaintenance) {
    StartServer(true);
    NakamaSessionManager* session = ReadySession();
    int& maintenanceEvents = m_events;
    session->OnMaintenance.Subscribe(this, [this] { ++m_events; });
    const auto reply = [](const std::string& text) { return platform::Base64::Encode(text); };

    EXPECT_TRUE(SaveAndWait(session, reply(R"({"quarantine":true,"save_count":3})"), 0));
    EXPECT_TRUE(session->Quarantine());
    EXPECT_EQ(session->SaveCount(), 3);
    EXPECT_TRUE(SaveAndWait(session, reply(R"({"save_count":4,"force_count":2})"), 0));
    EXPECT_TRUE(session->Quarantine()) << "a reply without the key keeps the flag";
    // A refused upload still applies its flags, never its counters.
    EXPECT_FALSE(
        SaveAndWait(session, reply(R"({"quarantine":false,"error":"x","save_count":9})"), 0));
    EXPECT_FALSE(session->Quarantine());
    EXPECT_EQ(session->SaveCount(), 4);
    EXPECT_EQ(session->ForceCount(), 2);
    EXPECT_FALSE(SaveAndWait(session, reply("<html>not json"), 0));
    // A value of another kind counts as absent.
    EXPECT_TRUE(SaveAndWait(session, reply(R"({"quarantine":"yes"})"), 0));
    EXPECT_FALSE(session->Quarantine());

    const int64_t past = platform::Clock::UtcNow().ToUnixTimeMilliseconds() - 1000;
    EXPECT_TRUE(
        SaveAndWait(session, reply(R"({"maintenance":")" + std::to_string(past) + "\"}"), 0));
    EXPECT_EQ(session->State(), SessionState::Ready);
    const int64_t soon = platform::Clock::UtcNow().ToUnixTimeMilliseconds() + 60'000;
    EXPECT_TRUE(
        SaveAndWait(session, reply(R"({"maintenance":")" + std::to_string(soon) + "\"}"), 0));
    EXPECT_EQ(session->State(), SessionState::Maintenance);
    EXPECT_EQ(maintenanceEvents, 1);

    m_log.Clear();
    EXPECT_FALSE(SaveAndWait(session, reply("{}"), 0));
    EXPECT_TRUE(m_log.Contains("Upload skipped"));
    AdvanceClocks(30);
    EXPECT_TRUE(Pump([&] { return session->State() == SessionState::Maintenance; }));
    AdvanceClocks(31);
    EXPECT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
}

}  // namespace
