// The display-name and link-code calls against a procedure double (what is
// sent, what is refused before the server is asked, what the answers leave
// cached) and against survivor-devserver with the game's server module.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flow/GameController.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySO.h"
#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "online/SessionTestSupport.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/SerializableGameData.h"

using namespace game;
using game::testing::AddSignedInSession;
using game::testing::AnswerNext;
using game::testing::HeldProcedures;
using platform::LogCapture;
using platform::LogType;

namespace {

// Gives each test a Ready session whose procedure calls wait in `calls` until AnswerNext replies,
// so a test can look at the state between the request and its answer.
class NakamaSessionNamesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        // The clock is fixed before the session is made, because the expiry of the test token is
        // computed from the engine clock.
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
        session = AddSignedInSession(calls);
    }
    void TearDown() override {
        // The clock and the data path are global to the engine, so both are put back or the next
        // test would inherit them.
        platform::Clock::UseSystemClock();
        platform::Application::SetPersistentDataPath({});
        EngineTest::TearDown();
    }

    struct Answer {
        bool success;
        std::string value;
        // Lets EXPECT_EQ compare whole lists of answers, which checks their values, their order
        // and their number at once.
        bool operator==(const Answer&) const = default;
    };
    // Each answer is appended rather than overwriting the last, so a callback that runs twice or
    // not at all shows up as a list of the wrong length.
    NakamaSessionManager::DisplayNameCallback Recorder() {
        return [this](bool success, const std::string& value) {
            answers.push_back({success, value});
        };
    }

    // The procedure double holds a reference to this list, so it has to be a member that lives as
    // long as the session uses the double.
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
    // The fourth case marks the limit of the collapsing: a tab between two blanks is kept, and so
    // are both blanks. The last one has nothing but blanks and must come out empty.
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
    // The cases run in this order on one session, so `cached` is what all the earlier replies have
    // left behind. An empty reply is an acceptance, since it carries no error.
    const Case cases[] = {
        {R"({"error":"ALREADY_TAKEN"})", {false, "ALREADY_TAKEN"}, ""},
        {R"({"error":"FORBIDDEN_NAME"})", {false, "FORBIDDEN_NAME"}, ""},
        {"", {true, ""}, "Mad Max"},
        // A later refusal leaves the accepted name.
        {R"({"error":"ALREADY_TAKEN"})", {false, "ALREADY_TAKEN"}, "Mad Max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Starting from empty lists makes calls[0] and the single expected answer belong to this
        // case alone.
        calls.clear();
        answers.clear();
        LogCapture capture;
        session->SetUniqueDisplayName("  Mad   Max ", Recorder());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].id, "set_unique_display_name");
        EXPECT_EQ(calls[0].payload, "Mad Max");
        // The request is out but not answered, so the callback must not have run yet.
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
    // The session's default prefix is "Player", so these names cover another case, a leading
    // blank, and the prefix run together with more letters.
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
    // Checked after the loop, so it covers all the refused names: not one of them reached the
    // procedure double.
    EXPECT_TRUE(calls.empty());
    // Only a name that begins with the prefix is refused.
    session->SetUniqueDisplayName("MyPlayer", Recorder());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].payload, "MyPlayer");
}

// Two ways to fail beyond the local name checks. The value is empty in both, unlike the
// FORBIDDEN_NAME of a refused name, so a caller can tell a lost call from a bad name.
TEST_F(NakamaSessionNamesTest, AFailedCallOrANotReadySessionAnswersFalseWithoutAnError) {
    session->SetUniqueDisplayName("Mad Max", Recorder());
    platform::GameServerError lost;
    lost.kind = platform::GameServerErrorKind::Network;
    lost.message = "connection refused";
    {
        LogCapture capture;
        AnswerNext(calls, "", lost);
    }
    // From here the session is not ready, so the second call is answered without reaching the
    // double: two answers are recorded, but only one call.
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
    // Only the first reply names the player. The other two, a success without a name and a
    // failure, must leave that name cached, which is why `cached` is the same throughout.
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
        // The prefix goes out exactly as the settings hold it, with its capital letter; the
        // lower-case form serves only for comparing.
        EXPECT_EQ(calls[0].payload, "Player");
        AnswerNext(calls, c.reply);
        EXPECT_EQ(answers, std::vector<Answer>{c.answer});
        EXPECT_EQ(NakamaSessionManager::DisplayName(), c.cached);
    }
}

TEST_F(NakamaSessionNamesTest, AnEmptyDefaultPrefixIsRefused) {
    // Blanks alone count as an empty prefix, so the call ends before anything is sent.
    session->Settings().m_defaultNamePrefix = "  ";
    LogCapture capture;
    session->SetDefaultDisplayName(Recorder());
    EXPECT_EQ(answers, (std::vector<Answer>{{false, ""}}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(capture.Contains(
        LogType::Error,
        "[ERROR]: You cannot choose an empty prefix for the default display name!"));
}

TEST_F(NakamaSessionNamesTest, APlayerIsFoundByTheTrimmedNameOnlyWhenTheServerNamesAUser) {
    struct Case {
        const char* reply;
        platform::GameServerError error;
        Answer answer;
    };
    platform::GameServerError refused;
    refused.kind = platform::GameServerErrorKind::Http;
    refused.message = "this procedure is for administrators only";
    // Only a reply with a non-empty user id counts as found. The next three calls succeed without
    // naming anyone and the last is refused by the server; the caller sees the same answer for all
    // four.
    const Case cases[] = {
        {R"({"user_id":"u-42"})", {}, {true, "u-42"}},
        {"{}", {}, {false, ""}},
        {R"({"user_id":""})", {}, {false, ""}},
        {"", {}, {false, ""}},
        {"", refused, {false, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        calls.clear();
        answers.clear();
        LogCapture capture;
        session->FindUserByDisplayName("  Mad   Max ", Recorder());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].id, "find_user_by_display_name");
        EXPECT_EQ(calls[0].payload, "Mad Max");
        EXPECT_TRUE(capture.Contains(LogType::Log, "##### Searching for \"Mad Max\""));
        AnswerNext(calls, c.reply, c.error);
        EXPECT_EQ(answers, std::vector<Answer>{c.answer});
    }

    calls.clear();
    answers.clear();
    LogCapture capture;
    // A mix of blanks and a tab is blank as well, so the look-up is refused with an error in the
    // log and no call.
    session->FindUserByDisplayName(" \t ", Recorder());
    EXPECT_EQ(answers, (std::vector<Answer>{{false, ""}}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(capture.Contains(LogType::Error, "[ERROR]: The display name cannot be empty"));
}

namespace {

// The link-code calls on a session whose unscaled clock the test moves.
class NakamaSessionLinkCodesTest : public NakamaSessionNamesTest {
protected:
    // The base set-up has to run first because it creates the session that is given the test's
    // clock here.
    void SetUp() override {
        NakamaSessionNamesTest::SetUp();
        session->SetUnscaledClock([this] { return unscaled; });
    }
    struct Code {
        bool success;
        int code;
        bool operator==(const Code&) const = default;
    };
    NakamaSessionManager::LinkCodeCallback CodeRecorder() {
        return [this](bool success, int code) { codes.push_back({success, code}); };
    }

    // The clock stands still until a test adds to it, so the spacing between link-code calls can
    // be checked without real waiting.
    double unscaled = 50.0;
    std::vector<Code> codes;
};

}  // namespace

TEST_F(NakamaSessionLinkCodesTest, TheServersCodeReachesTheCallback) {
    struct Case {
        const char* reply;
        Code code;
    };
    // Every reply without an error is a success, even when no code can be read from it: missing,
    // written as text, or too large for an int all give 0. Only the last case, an error, answers
    // false.
    const Case cases[] = {
        {R"({"link_code":48213})", {true, 48213}},
        {"{}", {true, 0}},
        {"", {true, 0}},
        {R"({"link_code":"48213"})", {true, 0}},
        {R"({"link_code":99999999999})", {true, 0}},
        {R"({"error":"no free link code"})", {false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        calls.clear();
        codes.clear();
        LogCapture capture;
        session->GenerateLinkCode(CodeRecorder());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].id, "generate_link_code");
        EXPECT_EQ(calls[0].payload, "");
        AnswerNext(calls, c.reply);
        EXPECT_EQ(codes, std::vector<Code>{c.code});
        // Each granted call blocks the next for the full spacing; without this step the second
        // case would be refused and never reach the double.
        unscaled += NakamaSessionManager::RPC_DELTA_TIME;
    }
}

// Traced from the start at 50.0: the first call is granted and sets the next turn to 53.0. Both
// calls at 52.9 are refused, and the one at 53.0 is granted, which moves the turn to 56.0.
TEST_F(NakamaSessionLinkCodesTest, LinkCodeCallsAreSpacedByThreeSecondsBetweenBothKinds) {
    std::vector<bool> validated;
    const auto validation = [&validated](bool success) { validated.push_back(success); };

    session->GenerateLinkCode(CodeRecorder());
    ASSERT_EQ(calls.size(), 1u);
    unscaled += 2.9;
    // Refused at once, without a log and without asking the server.
    LogCapture capture;
    session->GenerateLinkCode(CodeRecorder());
    // The turn was taken by generating a code, yet validating one is refused too, because both
    // kinds use the same timer.
    session->ValidateLinkCode(48213, validation);
    EXPECT_EQ(codes, (std::vector<Code>{{false, 0}}));
    EXPECT_EQ(validated, std::vector<bool>{false});
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(capture.Entries().empty());

    // A refused call does not move the next turn.
    unscaled += 0.1;
    // This call is granted only if the two refusals left the turn at 53.0. The negative number
    // shows that the code is sent as given, with no range check before the server.
    session->ValidateLinkCode(-5, validation);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].id, "validate_link_code");
    EXPECT_EQ(calls[1].payload, "code_-5");
    unscaled += NakamaSessionManager::RPC_DELTA_TIME;
    session->GenerateLinkCode(CodeRecorder());
    EXPECT_EQ(calls.size(), 3u);
}

// The order matters to callers: the state recorded inside the callback is still Ready, and only
// after the callback returns does the session leave it to sign in again.
TEST_F(NakamaSessionLinkCodesTest, AnAcceptedCodeCallsBackAndThenSignsInAgain) {
    std::vector<SessionState> statesAtCallback;
    session->ValidateLinkCode(48213, [&](bool success) {
        EXPECT_TRUE(success);
        statesAtCallback.push_back(session->State());
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].payload, "code_48213");
    LogCapture capture;
    AnswerNext(calls, "");
    EXPECT_EQ(statesAtCallback, std::vector<SessionState>{SessionState::Ready});
    EXPECT_NE(session->State(), SessionState::Ready) << "the session ended to sign in again";
}

// A refusal must not cost the player the session, so the state stays Ready and no new sign-in
// starts.
TEST_F(NakamaSessionLinkCodesTest, ARefusedCodeLeavesTheSessionAsItIs) {
    std::vector<bool> validated;
    session->ValidateLinkCode(48213, [&](bool success) { validated.push_back(success); });
    platform::GameServerError refused;
    refused.kind = platform::GameServerErrorKind::Http;
    refused.message = "unknown or expired link code";
    {
        LogCapture capture;
        AnswerNext(calls, "", refused);
    }
    EXPECT_EQ(validated, std::vector<bool>{false});
    EXPECT_EQ(session->State(), SessionState::Ready);
    // The callback may be absent.
    unscaled += NakamaSessionManager::RPC_DELTA_TIME;
    // With no callback the answer still has to be handled without calling an empty function.
    session->ValidateLinkCode(48213, nullptr);
    LogCapture capture;
    AnswerNext(calls, "", refused);
    EXPECT_EQ(session->State(), SessionState::Ready);
}

namespace {

// Two accounts, one after the other, signed in to survivor-devserver with
// the game's server module.
class NakamaSessionNamesOnServerTest : public session_test::NakamaSessionManagerTest {
protected:
    void SetUp() override {
        NakamaSessionManagerTest::SetUp();
        // Long enough that moving the clocks past a code's lifetime keeps
        // the sessions signed in.
        m_tokenExpirySeconds = 3600;
        StartServer();
    }

    // A ready session of the device with that id; the previous one is gone.
    NakamaSessionManager* SignIn(const std::string& deviceId) {
        // The old session object is destroyed and a frame run before the new one is created, so
        // two sessions do not exist side by side. Pointers returned by earlier SignIn calls must
        // not be used afterwards.
        if (m_sessionObject != nullptr) {
            platform::Object::Destroy(m_sessionObject);
            platform::Engine::RunFrame(0.02f);
        }
        // The id has to be set before the session is created, since it decides which device, and
        // so which account, signs in.
        NakamaSessionManager::SetUniqueId(deviceId);
        NakamaSessionManager* session = CreateSession();
        m_sessionObject = session->gameObject();
        EXPECT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
        return session;
    }
    // `done` tells an answer of false apart from no answer yet, which the waiting loops need to
    // know when to stop.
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
        // The callback writes to a local variable through a reference, so the helper waits here
        // for the answer before it returns.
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

    std::pair<bool, std::string> Find(NakamaSessionManager* session, const std::string& name) {
        std::pair<bool, std::string> found;
        bool done = false;
        session->FindUserByDisplayName(name, [&](bool ok, const std::string& userId) {
            done = true;
            found = {ok, userId};
        });
        EXPECT_TRUE(Pump([&] { return done; }));
        return found;
    }
    // The code the session's account made; 0 when it made none. Each
    // link-code call waits out the spacing first.
    int Generate(NakamaSessionManager* session) {
        // Moves the unscaled clock past the spacing, so that the call reaches the server instead
        // of being refused on the client.
        m_unscaled += NakamaSessionManager::RPC_DELTA_TIME;
        int code = 0;
        bool done = false;
        session->GenerateLinkCode([&](bool ok, int linkCode) {
            done = true;
            code = ok ? linkCode : 0;
        });
        EXPECT_TRUE(Pump([&] { return done; }));
        return code;
    }
    bool Validate(NakamaSessionManager* session, int code) {
        m_unscaled += NakamaSessionManager::RPC_DELTA_TIME;
        // Starts at -1 for no answer yet; the callback's bool then turns it into 0 or 1, which
        // ends the wait.
        int result = -1;
        session->ValidateLinkCode(code, [&](bool ok) { result = ok; });
        EXPECT_TRUE(Pump([&] { return result >= 0; }));
        return result == 1;
    }
    // Empty when there is no current session, so a comparison with a real id fails instead of
    // reading through a null pointer.
    std::string UserOf(NakamaSessionManager* session) {
        const platform::GameSession* current = session->CurrentSession();
        return current != nullptr ? current->UserId() : std::string();
    }

    platform::GameObject* m_sessionObject = nullptr;
};

}  // namespace

// The main local player's set-up, as the game runs it once the session is
// data-ready, gives a new account its default name.
TEST_F(NakamaSessionNamesOnServerTest, ANewPlayerGetsTheDefaultNameWhenTheMainPlayerIsSetUp) {
    LogCapture capture;
    NakamaSessionManager* session = SignIn("device-newcomer");
    ASSERT_TRUE(NakamaSessionManager::IsDataReady());
    ASSERT_EQ(NakamaSessionManager::DisplayName(), "");

    // The bootstrap keeps static state, so it is reset here and again at the end to keep this test
    // apart from others in the same process.
    PlayerInitBootstrap::ResetStatics();
    platform::GameObject::Create("Database")->AddComponent<ItemDatabase>()->Init();
    platform::GameObject::Create("Game Controller")->AddComponent<GameController>();
    // The list owns the templates while the bootstrap gets plain pointers. Holding them by
    // unique_ptr keeps those pointers valid when the list grows, and the list must outlive the
    // set-up.
    std::vector<std::unique_ptr<InventorySO>> templates;
    const auto inventory = [&templates](InventoryTypes type, int slots) {
        templates.push_back(std::make_unique<InventorySO>());
        templates.back()->Content().SetInventoryType(type);
        templates.back()->Content().AddSlots(slots);
        return templates.back().get();
    };
    platform::GameObject* body = platform::GameObject::Create("Scene Survivor");
    body->SetTag("Player");
    body->AddComponent<Survivor>();
    body->AddComponent<PlayerInitBootstrap>()->SetInventoryTemplates(
        inventory(InventoryTypes::Global, 2), inventory(InventoryTypes::Equipment, 3),
        inventory(InventoryTypes::Bag, 4), inventory(InventoryTypes::Safe, 1));
    SerializableGameData record;
    record.SerializablePlayer().SetPlayerId(UserOf(session));
    // The record brings a name of its own, so the wait below can tell when the default name from
    // the server has replaced it.
    record.SerializablePlayer().SetPlayerName(std::string("Ana"));
    bool created = false;
    PlayerInitBootstrap::CreateMainLocalPlayer(record, PlayerInitBootstrap::InitMode::OnlyData,
                                               [&](bool ok, InitBootstrap*) { created = ok; });
    ASSERT_TRUE(Pump([&] { return created; }));
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    ASSERT_NE(player, nullptr);
    // A second wait is needed because the player may be created before the server has answered
    // with the name.
    ASSERT_TRUE(Pump([&] { return player->PlayerName() != "Ana"; }));

    const std::string name = player->PlayerName();
    // Six letters of "Player" and six digits make 12 characters; the digit check therefore starts
    // at position 6.
    EXPECT_EQ(name.size(), 12u) << name;
    EXPECT_TRUE(name.starts_with("Player")) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789", 6), std::string::npos) << name;
    EXPECT_EQ(NakamaSessionManager::DisplayName(), name);
    // The account holds it: the next sign-in loads it back.
    SignIn("device-newcomer");
    // The sign-in created a new session object, so this name cannot be left over in the old one's
    // cache.
    EXPECT_EQ(NakamaSessionManager::DisplayName(), name);
    PlayerInitBootstrap::ResetStatics();
}

TEST_F(NakamaSessionNamesOnServerTest, TheSupportToolsFindAPlayerByNameAndPlayersMayNot) {
    LogCapture capture;
    NakamaSessionManager* rook = SignIn("device-rook");
    ASSERT_TRUE(SetUnique(rook, "RookSmith").success);
    const std::string rookId = UserOf(rook);
    // A player looking others up is refused by the server.
    EXPECT_EQ(Find(rook, "RookSmith"), std::make_pair(false, std::string()));

    // The staff's account is an administrator, which only the server marks.
    StopServer();
    // Administrators are part of the server's start options, so it has to be stopped and started
    // again. The look-up below relies on the first account having outlasted that restart.
    m_serverOptions = [](devserver::DevServerOptions& o) { o.admins = {"device-staff_tarvelId"}; };
    StartServer(false, m_port);
    NakamaSessionManager* staff = SignIn("device-staff");
    // The client removes only the outer blanks and sends "rooksmith"; finding "RookSmith" by it is
    // the server's doing, since the look-up does not change the case.
    EXPECT_EQ(Find(staff, "  rooksmith "), std::make_pair(true, rookId));
    EXPECT_EQ(Find(staff, "Nobody"), std::make_pair(false, std::string()));
}

// The device that enters a code continues on the account that made it: its
// sign-in follows the link, and the save it loads is that account's.
TEST_F(NakamaSessionNamesOnServerTest, ACodeMadeOnOneDeviceMovesTheOtherOntoItsAccount) {
    LogCapture capture;
    NakamaSessionManager* keeper = SignIn("device-keeper");
    const std::string keeperId = UserOf(keeper);
    ASSERT_TRUE(SetUnique(keeper, "Keeper").success);
    ASSERT_TRUE(SaveAndWait(keeper, "a2VlcGVyIHNhdmU=", 7));
    const int code = Generate(keeper);
    ASSERT_NE(code, 0);

    NakamaSessionManager* joiner = SignIn("device-joiner");
    const std::string joinerId = UserOf(joiner);
    // The two accounts must differ at first, or the equal ids after the link would prove nothing.
    ASSERT_NE(joinerId, keeperId);
    EXPECT_TRUE(Validate(joiner, code));
    // Validate returns once the callback has run, while the new sign-in is still under way, so the
    // test waits for a session that is both linked and ready.
    ASSERT_TRUE(Pump([&] { return joiner->IsLinked() && joiner->State() == SessionState::Ready; }));
    EXPECT_EQ(UserOf(joiner), keeperId);
    EXPECT_EQ(NakamaSessionManager::DisplayName(), "Keeper");
    EXPECT_TRUE(capture.Contains("<color=green>Connected to linked account</color>"));
    // The joining device saved nothing itself in this test, so this data can only have come from
    // the keeper's account.
    EXPECT_EQ(LoadAndWait(joiner, 0, true), std::make_pair(true, std::string("a2VlcGVyIHNhdmU=")));
    m_tokens.push_back(joiner->CurrentSession()->AuthToken());

    // The device's next start goes the same way.
    joiner = SignIn("device-joiner");
    ASSERT_TRUE(Pump([&] { return joiner->IsLinked() && joiner->State() == SessionState::Ready; }));
    EXPECT_EQ(UserOf(joiner), keeperId);
}

TEST_F(NakamaSessionNamesOnServerTest, UsedExpiredAndGuessedCodesAreRefusedAndTheDeviceStays) {
    LogCapture capture;
    NakamaSessionManager* keeper = SignIn("device-keeper");
    const int used = Generate(keeper);
    ASSERT_NE(used, 0);
    NakamaSessionManager* joiner = SignIn("device-joiner");
    ASSERT_TRUE(Validate(joiner, used));

    // This code is made before the clocks move ten minutes and the good one after, so by the time
    // both are tried only the first has run out.
    const int expired = Generate(SignIn("device-second-keeper"));
    AdvanceClocks(10 * 60);
    // Signing in the other devices destroyed the earlier keeper session, so the pointer is
    // replaced before it is used again.
    keeper = SignIn("device-keeper");
    const int good = Generate(keeper);
    ASSERT_NE(good, 0);

    NakamaSessionManager* other = SignIn("device-other");
    const std::string otherId = UserOf(other);
    EXPECT_FALSE(Validate(other, used)) << "a used code";
    EXPECT_FALSE(Validate(other, expired)) << "an expired code";
    // Takes a neighbour of the good code that is still an eight-digit number: 12345678 gives
    // 12345679, and 99999999 wraps to 10000000.
    const int wrong = good == 99'999'999 ? 10'000'000 : good + 1;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Validate(other, wrong)) << "guess " << i;
    // By now five codes have been refused: the used one, the expired one and three guesses. The
    // code itself is still good, so this refusal comes from the number of failed tries.
    EXPECT_FALSE(Validate(other, good)) << "the right code past the limit";
    // The refusals are logged with their payloads, never with a code.
    EXPECT_TRUE(capture.Contains(LogType::Error, "validate_link_code code_***"));
    // Searches the whole log since the start of the test, so it also covers the call that
    // generated the code.
    EXPECT_FALSE(capture.Contains(std::to_string(good)));
    // Six refusals leave the session signed in to its own account and not linked.
    EXPECT_EQ(other->State(), SessionState::Ready);
    EXPECT_EQ(UserOf(other), otherId);
    EXPECT_FALSE(other->IsLinked());

    // Once the window has passed, a good code links again.
    AdvanceClocks(10 * 60);
    keeper = SignIn("device-keeper");
    // A fresh code is needed: the good one from before is now more than the ten minutes old that
    // made the other expire.
    const int later = Generate(keeper);
    other = SignIn("device-other");
    EXPECT_TRUE(Validate(other, later));
    EXPECT_TRUE(Pump([&] { return other->IsLinked() && other->State() == SessionState::Ready; }));
}

TEST_F(NakamaSessionNamesOnServerTest, ANameBelongsToOneAccountWhateverItsCase) {
    LogCapture capture;
    NakamaSessionManager* first = SignIn("device-one");
    // The outer blanks are removed on the client, so the server receives "MadMax" and the cached
    // name has no blanks either.
    const Answer taken = SetUnique(first, "  MadMax ");
    EXPECT_TRUE(taken.success) << taken.value;
    EXPECT_EQ(NakamaSessionManager::DisplayName(), "MadMax");
    // An account with a name keeps it when a default one is asked for.
    const Answer kept = SetDefault(first);
    EXPECT_TRUE(kept.success);
    // The server answers with the name the account already has, so the client may cache whatever
    // name the reply brings without losing a chosen one.
    EXPECT_EQ(kept.value, "MadMax");

    NakamaSessionManager* second = SignIn("device-two");
    // The server holds display names to the game's name rules too.
    const Answer blank = SetUnique(second, "Mad Max");
    EXPECT_FALSE(blank.success);
    EXPECT_EQ(blank.value, "_NAME_CHARS");
    // Differs from the first account's name only in case; the client sends it as typed, and the
    // server counts the two as the same.
    const Answer refused = SetUnique(second, "madmax");
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.value, "ALREADY_TAKEN");
    const Answer made = SetDefault(second);
    ASSERT_TRUE(made.success);
    EXPECT_TRUE(made.value.starts_with("Player")) << made.value;
    // The bare prefix would satisfy the check above, so this makes sure that the server has added
    // something to it.
    EXPECT_NE(made.value, "Player");
    EXPECT_EQ(NakamaSessionManager::DisplayName(), made.value);
}
