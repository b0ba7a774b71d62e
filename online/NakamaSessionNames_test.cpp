// The display-name calls against a procedure double (what is sent, what is
// refused before the server is asked, what the answers leave cached) and
// against survivor-devserver with the game's server module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "online/SessionTestSupport.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"

using namespace game;
using game::testing::AddSignedInSession;
using game::testing::AnswerNext;
using game::testing::HeldProcedures;
using platform::LogCapture;
using platform::LogType;

namespace {

class NakamaSessionNamesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
        session = AddSignedInSession(calls);
    }
    void TearDown() override {
        platform::Clock::UseSystemClock();
        platform::Application::SetPersistentDataPath({});
        EngineTest::TearDown();
    }

    struct Answer {
        bool success;
        std::string value;
        bool operator==(const Answer&) const = default;
    };
    NakamaSessionManager::DisplayNameCallback Recorder() {
        return [this](bool success, const std::string& value) {
            answers.push_back({success, value});
        };
    }

    std::vector<HeldProcedures::Call> calls;
    std::vector<Answer> answers;
    NakamaSessionManager* session = nullptr;
};

}  // namespace

TEST_F(NakamaSessionNamesTest, TrimmingDropsOuterWhiteSpaceAndCollapsesInnerBlanks) {
    struct Case {
        const char* typed;
        const char* trimmed;
    };
    const Case cases[] = {
        {"", ""},
        {"  Mad   Max  ", "Mad Max"},
        {"\tMad Max\n", "Mad Max"},
        {"Mad \t Max", "Mad \t Max"},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NakamaSessionManager::TrimDisplayName(c.typed), c.trimmed);
    }
}

TEST_F(NakamaSessionNamesTest, AUniqueNameIsSentTrimmedAndCachedOnlyWhenTheServerTakesIt) {
    struct Case {
        const char* reply;
        Answer answer;
        const char* cached;
    };
    const Case cases[] = {
        {R"({"error":"ALREADY_TAKEN"})", {false, "ALREADY_TAKEN"}, ""},
        {R"({"error":"FORBIDDEN_NAME"})", {false, "FORBIDDEN_NAME"}, ""},
        {"", {true, ""}, "Mad Max"},
        // A later refusal leaves the accepted name.
        {R"({"error":"ALREADY_TAKEN"})", {false, "ALREADY_TAKEN"}, "Mad Max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        calls.clear();
        answers.clear();
        LogCapture capture;
        session->SetUniqueDisplayName("  Mad   Max ", Recorder());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].id, "set_unique_display_name");
        EXPECT_EQ(calls[0].payload, "Mad Max");
        EXPECT_TRUE(answers.empty());
        AnswerNext(calls, c.reply);
        EXPECT_EQ(answers, std::vector<Answer>{c.answer});
        EXPECT_EQ(NakamaSessionManager::DisplayName(), c.cached);
    }
}

TEST_F(NakamaSessionNamesTest, ForbiddenNamesAreRefusedWithoutAskingTheServer) {
    struct Case {
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty string"},           {"    ", "empty string"},
        {"PLAYER 7", "default prefix"}, {" player", "default prefix"},
        {"playerx", "default prefix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        LogCapture capture;
        session->SetUniqueDisplayName(c.name, Recorder());
        EXPECT_EQ(answers, (std::vector<Answer>{{false, "FORBIDDEN_NAME"}}));
        EXPECT_TRUE(capture.Contains(LogType::Error, c.error));
    }
    EXPECT_TRUE(calls.empty());
    // Only a name that begins with the prefix is refused.
    session->SetUniqueDisplayName("MyPlayer", Recorder());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].payload, "MyPlayer");
}

TEST_F(NakamaSessionNamesTest, AFailedCallOrANotReadySessionAnswersFalseWithoutAnError) {
    session->SetUniqueDisplayName("Mad Max", Recorder());
    platform::GameServerError lost;
    lost.kind = platform::GameServerErrorKind::Network;
    lost.message = "connection refused";
    {
        LogCapture capture;
        AnswerNext(calls, "", lost);
    }
    session->SetState(SessionState::Disconnected);
    {
        LogCapture capture;
        session->SetUniqueDisplayName("Mad Max", Recorder());
    }
    EXPECT_EQ(answers, (std::vector<Answer>{{false, ""}, {false, ""}}));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(NakamaSessionManager::DisplayName(), "");
}

TEST_F(NakamaSessionNamesTest, TheDefaultNameComesFromTheServerWithThePrefix) {
    struct Case {
        const char* reply;
        Answer answer;
        const char* cached;
    };
    const Case cases[] = {
        {R"({"display_name":"Player48213"})", {true, "Player48213"}, "Player48213"},
        {"", {true, ""}, "Player48213"},
        {R"({"error":"boom"})", {false, ""}, "Player48213"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        calls.clear();
        answers.clear();
        LogCapture capture;
        session->SetDefaultDisplayName(Recorder());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].id, "set_default_name");
        EXPECT_EQ(calls[0].payload, "Player");
        AnswerNext(calls, c.reply);
        EXPECT_EQ(answers, std::vector<Answer>{c.answer});
        EXPECT_EQ(NakamaSessionManager::DisplayName(), c.cached);
    }
}

TEST_F(NakamaSessionNamesTest, AnEmptyDefaultPrefixIsRefused) {
    session->Settings().m_defaultNamePrefix = "  ";
    LogCapture capture;
    session->SetDefaultDisplayName(Recorder());
    EXPECT_EQ(answers, (std::vector<Answer>{{false, ""}}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(capture.Contains(
        LogType::Error,
        "[ERROR]: You cannot choose an empty prefix for the default display name!"));
}

namespace {

// Two accounts, one after the other, signed in to survivor-devserver with
// the game's server module.
class NakamaSessionNamesOnServerTest : public session_test::NakamaSessionManagerTest {
protected:
    void SetUp() override {
        NakamaSessionManagerTest::SetUp();
        StartServer();
    }

    // A ready session of the device with that id; the previous one is gone.
    NakamaSessionManager* SignIn(const std::string& deviceId) {
        if (m_sessionObject != nullptr) {
            platform::Object::Destroy(m_sessionObject);
            platform::Engine::RunFrame(0.02f);
        }
        NakamaSessionManager::SetUniqueId(deviceId);
        NakamaSessionManager* session = CreateSession();
        m_sessionObject = session->gameObject();
        EXPECT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
        return session;
    }
    struct Answer {
        bool done = false;
        bool success = false;
        std::string value;
    };
    Answer SetUnique(NakamaSessionManager* session, const std::string& name) {
        Answer answer;
        session->SetUniqueDisplayName(name, [&answer](bool success, const std::string& value) {
            answer = {true, success, value};
        });
        EXPECT_TRUE(Pump([&] { return answer.done; }));
        return answer;
    }
    Answer SetDefault(NakamaSessionManager* session) {
        Answer answer;
        session->SetDefaultDisplayName([&answer](bool success, const std::string& value) {
            answer = {true, success, value};
        });
        EXPECT_TRUE(Pump([&] { return answer.done; }));
        return answer;
    }

    platform::GameObject* m_sessionObject = nullptr;
};

}  // namespace

TEST_F(NakamaSessionNamesOnServerTest, ANameBelongsToOneAccountWhateverItsCase) {
    LogCapture capture;
    NakamaSessionManager* first = SignIn("device-one");
    const Answer taken = SetUnique(first, "  MadMax ");
    EXPECT_TRUE(taken.success) << taken.value;
    EXPECT_EQ(NakamaSessionManager::DisplayName(), "MadMax");
    // An account with a name keeps it when a default one is asked for.
    const Answer kept = SetDefault(first);
    EXPECT_TRUE(kept.success);
    EXPECT_EQ(kept.value, "MadMax");

    NakamaSessionManager* second = SignIn("device-two");
    // The server holds display names to the game's name rules too.
    const Answer blank = SetUnique(second, "Mad Max");
    EXPECT_FALSE(blank.success);
    EXPECT_EQ(blank.value, "_NAME_CHARS");
    const Answer refused = SetUnique(second, "madmax");
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.value, "ALREADY_TAKEN");
    const Answer made = SetDefault(second);
    ASSERT_TRUE(made.success);
    EXPECT_TRUE(made.value.starts_with("Player")) << made.value;
    EXPECT_NE(made.value, "Player");
    EXPECT_EQ(NakamaSessionManager::DisplayName(), made.value);
}
