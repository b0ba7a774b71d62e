// The party system on its own: member look-ups and colours, the offline kick
// of the creator's device, the squad notifications with their toasts, the
// refresh on return from the background and which groups become parties.
// What needs the server's group calls lives in PartySystemOnServer_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/pools/Prefabs.h"
#include "online/NakamaSessionManager.h"
#include "online/PartyMembersUI.h"
#include "online/PartySystem.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "player/SurvivorPlayer.h"
#include "ui/GameUI.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/widgets/WidgetTesting.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;

// The state is stored as a plain int, so the enumerator is cast here and read back through
// PartyMember::State(). Without a third argument the user is an ordinary member.
platform::GroupUser Member(const std::string& id, bool online,
                           GroupUserStates state = GroupUserStates::Member) {
    platform::GroupUser member;
    member.user.id = id;
    member.user.displayName = "Name of " + id;
    member.user.online = online;
    member.state = static_cast<int>(state);
    return member;
}

// The groupType in the metadata is what makes the group a squad; tests that need another kind
// overwrite it afterwards. The name repeats the id, which is why a warning about such a group can
// show the id as its name.
platform::ApiGroup Squad(const std::string& id, const std::string& creatorId) {
    platform::ApiGroup group;
    group.id = id;
    group.name = id;
    group.creatorId = creatorId;
    group.metadata = R"({"groupType":"Squad"})";
    group.maxCount = 4;
    group.createTime = "2026-12-31T06:00:00Z";
    return group;
}

// Looks for the text anywhere inside a captured message, so a test can quote just the telling
// part. It stops at the first hit and says nothing of how often a message was logged.
bool Logged(const LogCapture& log, const std::string& text) {
    for (const auto& entry : log.Entries()) {
        if (entry.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// This device's player "me", a session that never connects, the party system
// on "Parties", and a toast area with English texts for the squad's keys.
class PartySystemTest : public testing::WidgetTest {
protected:
    // Files are written before the components that use them are created, and the party system
    // comes last, once the player and the session exist.
    void SetUp() override {
        WidgetTest::SetUp();
        // The data path is shared by the whole process, so the old one is kept for TearDown to put
        // back.
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN",
                  "PARTY_DISSOLVED_MESSAGE,The squad was dissolved\n"
                  "PLAYER_JOIN_SQUAD,A player joined the squad\n"
                  "PLAYER_EXIT_SQUAD,A player left the squad\n"
                  "JOIN_SQUAD_ERROR,Could not join the squad\n");
        GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        for (const char* id : {"ErrorToast", "InfoToast"}) {
            WriteFile(std::string("templates/") + id + ".json",
                      std::string(R"({"name": ")") + id + R"(", "components": [
                {"type": "RectTransform"}, {"type": "MessageTemplateUI", "m_text": "Text"}],
                "children": [{"name": "Text", "components": [
                  {"type": "RectTransform"}, {"type": "VantorText"}]}]})");
        }
        // Toasts are shown as children of this element, which is where ToastTexts() reads them and
        // where the tests clear them away.
        m_area = MakeElement(m_canvas, "Messages", {0, 0, 400, 300})->transform();
        GameObject::Create("GameUI")->AddComponent<GameUI>()->SetInfoMessagesParent(m_area);
        GameObject::Create("Toasts")->AddComponent<ImportantInfoMessageManager>()->SetTemplates(
            Prefabs::Get("ErrorToast"), Prefabs::Get("InfoToast"), nullptr);

        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        // The id "me" given here is what the tests compare senders and creators with: it stands
        // for this device, and other ids for other players.
        m_player->SetupPlayer(true, 0, "Player", "me", 1, 0.0f, Teams::None);
        GameObject* sessionObject = GameObject::Create("Session");
        // The object stays inactive while the component is added, so that auto-connect is already
        // off when the session wakes. Activated earlier, it could start to connect before the
        // setting is made.
        sessionObject->SetActive(false);
        m_session = sessionObject->AddComponent<NakamaSessionManager>();
        m_session->SetAutoConnect(false);
        sessionObject->SetActive(true);
        m_parties = GameObject::Create("Parties")->AddComponent<PartySystem>();
        // A null party is recorded as an empty id, so the end of a party can be told from a change
        // to another one.
        PartySystem::PartyChanged.Subscribe(this, [this](const Party* party, bool newParty) {
            m_changes.push_back({party != nullptr ? party->GetId() : "", newParty});
        });
        // One frame lets the new components finish starting before a test body runs.
        Frames(1);
    }
    void TearDown() override {
        platform::Application::SetDataPath(m_previousDataPath);
        WidgetTest::TearDown();
    }

    // Returns the texts in child order, which the tests compare as a whole list. Children without
    // a MessageTemplateUI are passed over.
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < m_area->childCount(); ++i) {
            if (auto* toast = m_area->GetChild(i)->GetComponent<MessageTemplateUI>())
                texts.push_back(toast->Text()->GetUnfixedText());
        }
        return texts;
    }

    // Hands the notification straight to the session, as no server is there to send one. The code
    // matters as much as the subject: with 2 the squad subjects are acted on, with 5 the same
    // subject does nothing.
    void Notify(const std::string& subject, const std::string& senderId, int code = 2) {
        platform::ApiNotification n;
        n.subject = subject;
        n.senderId = senderId;
        n.code = code;
        n.content = "{}";
        m_session->Process(ApiNotificationCopy(n), false);
    }

    struct Change {
        std::string partyId;
        bool newParty = false;
    };
    SurvivorPlayer* m_player = nullptr;
    NakamaSessionManager* m_session = nullptr;
    PartySystem* m_parties = nullptr;
    platform::Transform* m_area = nullptr;
    std::vector<Change> m_changes;

private:
    std::filesystem::path m_previousDataPath;
};

// The six members take indices 0 to 5 in the order they are given, and both the look-up by index
// and the colours follow that order. The states are mixed so that a look-up returning the wrong
// member shows up.
TEST_F(PartySystemTest, MembersAreFoundByIndexAndIdAndColouredInTheirOrder) {
    Party party(Squad("s1", "me"), {Member("me", true, GroupUserStates::SuperAdmin),
                                    Member("u2", true), Member("u3", false, GroupUserStates::Admin),
                                    Member("u4", true), Member("u5", true), Member("u6", true)});
    PartyMember member;
    ASSERT_TRUE(party.GetMember(2, member));
    EXPECT_EQ(member.User().id, "u3");
    EXPECT_EQ(member.State(), GroupUserStates::Admin);
    ASSERT_TRUE(party.GetMember(std::string("u2"), member));
    EXPECT_EQ(member.State(), GroupUserStates::Member);
    EXPECT_EQ(party.GetPlayerState("me"), GroupUserStates::SuperAdmin);
    // An unknown id is an ordinary question and gives None, unlike an index out of range, which is
    // reported as an error.
    EXPECT_EQ(party.GetPlayerState("stranger"), GroupUserStates::None);
    platform::ApiUser leader;
    ASSERT_TRUE(party.GetLeader(leader));
    EXPECT_EQ(leader.id, "me");
    EXPECT_TRUE(party.IsPlayerThePartyCreator("me"));
    EXPECT_FALSE(party.IsPlayerThePartyCreator("u2"));

    {
        LogCapture log;
        // With six members the last index is 5, so 6 is the first that fails. The message names
        // the highest valid index, not the member count.
        EXPECT_FALSE(party.GetMember(6, member));
        EXPECT_TRUE(Logged(log, "[ERROR] Get member out of range, max: 5 requested: 6"));
    }

    const platform::Color white{1, 1, 1, 1};
    // "me" at index 0 is white, and u2 to u5 at indices 1 to 4 have a colour each. Someone outside
    // the party gets white too.
    const struct {
        std::string id;
        platform::Color color;
    } colours[] = {
        {"me", white},
        {"u2", {0, 0, 1, 1}},
        {"u3", {1, 0, 1, 1}},
        {"u4", {0, 1, 1, 1}},
        {"u5", {1, 0.92156863f, 0.015686275f, 1}},
        {"stranger", white},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(party.GetColor(c.id), c.color);
    }
    // u6 sits at index 5, one past the last colour at 4. The look-up falls back to white and
    // reports it, so a larger party still gets a usable colour.
    LogCapture log;
    EXPECT_EQ(party.GetColor("u6"), white);
    EXPECT_TRUE(
        Logged(log, "[ERROR] You have to add more colors in the Parties. Max: 4 Requested: 5"));
}

// The check takes the time in seconds as its argument, so five minutes pass here without waiting.
// It returns how many members it kicked.
TEST_F(PartySystemTest, TheCreatorsDeviceKicksAMemberOfflineForMoreThanFiveMinutes) {
    const struct {
        const char* what;
        std::string creator;
        int kickedAt305;
    } cases[] = {
        {"the creator's device", "me", 1},
        {"another member's device", "u2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row has its own party, as the offline records live in the party and would otherwise
        // carry over.
        Party party(Squad("s1", c.creator),
                    {Member("me", true), Member("u2", true), Member("gone", false)});
        LogCapture log;
        // The first check can only note that "gone" is offline, so its time runs from 1000 s. At
        // 1300 s exactly 300 s have passed, which is not yet too long; at 1305 s it is 305 s and
        // the kick follows.
        EXPECT_EQ(party.KickOfflinePlayersCheck(1000.0f), 0);
        EXPECT_EQ(party.KickOfflinePlayersCheck(1300.0f), 0) << "exactly 300 s offline stays";
        EXPECT_EQ(party.KickOfflinePlayersCheck(1305.0f), c.kickedAt305);
        // Both rows end without records, for different reasons: the creator's device drops the
        // record with the kick, while the other device holds none for a member it may not kick.
        EXPECT_EQ(party.OfflineDates().empty(), c.kickedAt305 == 1 || c.creator != "me");
        // The kick goes to the server, which this session cannot reach.
        EXPECT_EQ(Logged(log, "[ERROR] Server not ready! Try again later"), c.kickedAt305 == 1);
    }

    // A member back online loses its record, and is timed afresh.
    Party party(Squad("s1", "me"), {Member("me", true), Member("u2", false)});
    // u2 is noted as offline since 0 s.
    EXPECT_EQ(party.KickOfflinePlayersCheck(0.0f), 0);
    std::vector<platform::GroupUser> back = {Member("me", true), Member("u2", true)};
    party.AddGroupUsers(back);
    // This check clears the record because it finds u2 online. Without it the 0 s record would
    // still stand, and the check at 505 s would kick too early.
    EXPECT_EQ(party.KickOfflinePlayersCheck(200.0f), 0);
    EXPECT_TRUE(party.OfflineDates().empty());
    party.AddGroupUsers({Member("me", true), Member("u2", false)});
    // The second absence is timed from here: 505 - 250 = 255 s is within the limit, 551 - 250 =
    // 301 s is over it.
    EXPECT_EQ(party.KickOfflinePlayersCheck(250.0f), 0);
    EXPECT_EQ(party.KickOfflinePlayersCheck(505.0f), 0) << "offline since 250 s only";
    EXPECT_EQ(party.KickOfflinePlayersCheck(551.0f), 1);
}

// Each row sends one notification and checks two effects: the toast and the refresh. An unknown
// subject still refreshes, but shows no toast. A removed squad is of no interest to a device that
// has no party.
TEST_F(PartySystemTest, SquadNotificationsShowTheirToastAndRefreshExceptTheOwnOnes) {
    const std::string dissolved = "The squad was dissolved";
    const std::string joined = "A player joined the squad";
    const std::string left = "A player left the squad";
    // GroupAutoRemoved is listed without a party on purpose. With an active one it ends the party
    // in place of a refresh, which the next test covers.
    const struct {
        const char* subject;
        const char* sender;
        bool withParty;
        int code;
        std::vector<std::string> toasts;
        bool refreshes;
    } cases[] = {
        {"SquadRemoved", "u2", true, 2, {dissolved}, true},
        {"SquadRemoved", "me", true, 2, {}, false},
        {"SquadRemoved", "u2", false, 2, {}, false},
        {"PlayerJoinedToSquad", "u2", true, 2, {joined}, true},
        {"PlayerLeftSquad", "u2", true, 2, {left}, true},
        {"PlayerKicked", "u2", true, 2, {left}, true},
        {"PlayerJoinedToSquad", "me", true, 2, {}, false},
        {"GroupAutoRemoved", "u2", false, 2, {}, true},
        {"SomethingElse", "u2", true, 2, {}, true},
        {"PlayerJoinedToSquad", "u2", true, 5, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + " from " + c.sender);
        // The party is set anew in each row, since a refresh that cannot reach the server ends it.
        // It is wrapped in an optional because Party and nullopt have no common type for the
        // conditional.
        m_parties->SetActiveParty(c.withParty ? std::optional<Party>(Party(Squad("s1", "u2"), {}))
                                              : std::nullopt);
        // Opened after the party is set, so that it holds just what the notification causes.
        LogCapture log;
        Notify(c.subject, c.sender, c.code);
        EXPECT_EQ(ToastTexts(), c.toasts);
        EXPECT_EQ(Logged(log, "RefreshPartyServerData"), c.refreshes);
        // Clears the toasts, or they would count in the next row. The loop runs from the last
        // child down because each destroyed child shortens the list: with two toasts it visits 1,
        // then 0.
        for (int i = m_area->childCount(); i-- > 0;)
            GameObject::DestroyImmediate(m_area->GetChild(i)->gameObject());
    }
}

// A group the server has already removed needs no leave call, so the party ends on the device
// alone and the listeners hear of it once.
TEST_F(PartySystemTest, GroupAutoRemovedEndsTheActivePartyWithoutAServerCall) {
    m_parties->SetActiveParty(Party(Squad("s1", "u2"), {Member("me", true), Member("u2", true)}));
    // The HUD's list takes its pending refresh, so the party's end is seen asking again.
    GameObject::Create("Members")->AddComponent<PartyMembersUI>();
    Frames(1);
    // Makes sure the flag is down first; otherwise finding it up after the notification would
    // prove nothing.
    ASSERT_FALSE(PartyMembersUI::IsDirty());
    LogCapture log;
    Notify("GroupAutoRemoved", "u2");
    EXPECT_TRUE(PartyMembersUI::IsDirty());
    EXPECT_FALSE(m_parties->ActiveParty().has_value());
    // A single change also shows that SetActiveParty() above raised no event of its own. The empty
    // id stands for the null party passed when a party ends.
    ASSERT_EQ(m_changes.size(), 1u);
    EXPECT_EQ(m_changes[0].partyId, "");
    EXPECT_FALSE(m_changes[0].newParty);
    EXPECT_TRUE(ToastTexts().empty());
    EXPECT_FALSE(Logged(log, "RefreshPartyServerData"));
    EXPECT_FALSE(Logged(log, "Server not ready")) << "no server call was tried";
    EXPECT_TRUE(Logged(log, "[PartySystem] <color=#4266f5> Exit Party </color>"));
}

// Joining or creating while in a party first has to leave it. If that leave fails, the caller is
// told so and the second step is not tried, which is why just the join without a party shows the
// join error.
TEST_F(PartySystemTest, AFailedJoinShowsItsErrorAndAFailedLeaveStopsCreateAndJoin) {
    const struct {
        const char* what;
        bool withParty;
        bool join;
        std::vector<std::string> toasts;
    } cases[] = {
        {"a join the server refuses", false, true, {"Could not join the squad"}},
        {"a join whose leave fails", true, true, {}},
        {"a creation whose leave fails", true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As the squad's member, a leave is a server call, which fails here.
        m_parties->SetActiveParty(
            c.withParty ? std::optional<Party>(Party(Squad("s1", "u2"), {Member("me", true)}))
                        : std::nullopt);
        // -1 means not answered yet, which keeps a missing answer apart from a refusal, stored as
        // 0.
        int answer = -1;
        LogCapture log;
        auto done = [&answer](bool ok) { answer = ok ? 1 : 0; };
        if (c.join)
            m_parties->JoinParty("s2", done);
        else
            m_parties->CreateNewParty(done);
        // No frame is run before this, so the failure is answered within the call itself.
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(ToastTexts(), c.toasts);
        // The failed leave refreshes, which ends the party of a session that
        // cannot reach the server.
        EXPECT_EQ(Logged(log, "RefreshPartyServerData"), c.withParty);
        // Holds in every row: the first never had a party, and the others lose theirs in the
        // refresh.
        EXPECT_FALSE(m_parties->ActiveParty().has_value());
        for (int i = m_area->childCount(); i-- > 0;)
            GameObject::DestroyImmediate(m_area->GetChild(i)->gameObject());
    }
}

// The first party system stays the instance. The later one must destroy itself without touching
// subscriptions that the first one relies on.
TEST_F(PartySystemTest, ASecondPartySystemGoesAndLeavesTheInstancesListenersInPlace) {
    // A Ref reads as false once its object is destroyed, so it can still be tested after the frame
    // below, where a plain pointer would dangle.
    platform::Ref<GameObject> second = GameObject::Create("Second Parties");
    second->AddComponent<PartySystem>();
    Frames(1);
    EXPECT_FALSE(second) << "the later one destroys its own object";
    EXPECT_EQ(PartySystem::Instance(), m_parties);
    // GroupAutoRemoved raises a change only when there is a party to end, so one is set first.
    m_parties->SetActiveParty(Party(Squad("s1", "u2"), {}));
    Notify("GroupAutoRemoved", "u2");
    // No change at all would mean that the second system took the first one's listeners along when
    // it went.
    ASSERT_EQ(m_changes.size(), 1u) << "the party's listeners are still subscribed";
}

// Two clocks count: the time spent away and the time since the last build. The first row stays
// below both limits with 30 s away and about 40 s since the build; the last row is away just as
// briefly, but 270 + 30 reaches 300 s.
TEST_F(PartySystemTest, ReturningFromTheBackgroundRefreshesAfterAMinuteAwayOrFiveSinceTheBuild) {
    const struct {
        const char* what;
        float beforeBackground;
        float away;
        bool refreshes;
    } cases[] = {
        {"30 s away, soon after the build", 10.0f, 30.0f, false},
        {"a minute away", 10.0f, 61.0f, true},
        {"30 s away, 300 s after the build", 270.0f, 30.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh party system: its build time stamp is now.
        GameObject::DestroyImmediate(m_parties->gameObject());
        m_parties = GameObject::Create("Parties")->AddComponent<PartySystem>();
        Frames(1);
        // One long frame moves the game clock on by that many seconds, so nothing has to wait.
        platform::Engine::RunFrame(c.beforeBackground);
        m_parties->OnApplicationPause(true);
        platform::Engine::RunFrame(c.away);
        // Opened after the pause, so a refresh seen here comes from the return.
        LogCapture log;
        m_parties->OnApplicationPause(false);
        EXPECT_EQ(Logged(log, "RefreshPartyServerData"), c.refreshes);
    }
}

// Adding a group to the session's cache is what prompts the party system to look at it. Metadata
// that is empty, has no groupType or is not JSON at all counts as no squad and reports no server
// error.
TEST_F(PartySystemTest, OnlyASquadGroupStartsAPartyBuild) {
    const struct {
        const char* metadata;
        bool builds;
    } cases[] = {
        {R"({"groupType":"Squad"})", true},
        {R"({"groupType":"Clan"})", false},
        {R"({})", false},
        {"not json", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metadata);
        platform::UserGroup group;
        // The metadata is made part of the id so that each row adds a group the cache does not
        // know; a repeated id would be refused with a warning.
        group.group = Squad("g-" + std::string(c.metadata), "u2");
        group.group.metadata = c.metadata;
        group.state = 2;
        LogCapture log;
        m_session->AddGroupToCache(group);
        // Only a squad asks for its members, which fails here (no server),
        // leaving no party.
        EXPECT_EQ(Logged(log, "[ERROR] Server not ready! Try again later"), c.builds);
        // The frames give a build time to end, so the checks below see its outcome and not a state
        // halfway.
        Frames(2);
        EXPECT_FALSE(m_parties->IsBuildingParty());
        EXPECT_FALSE(m_parties->ActiveParty().has_value());
        EXPECT_TRUE(m_changes.empty());
    }
}

// Seven calls are made and four events come out: the second add of b, the update of c and the
// second removal of a each warn and raise nothing.
TEST_F(PartySystemTest, TheGroupCacheRaisesOneEventPerChangeAndWarnsOnMisuse) {
    std::vector<std::string> events;
    m_session->OnGroupAdded.Subscribe(
        this, [&](const platform::UserGroup& g) { events.push_back("added " + g.group.id); });
    m_session->OnGroupUpdated.Subscribe(
        this, [&](const platform::UserGroup& g) { events.push_back("updated " + g.group.id); });
    m_session->OnGroupRemoved.Subscribe(
        this, [&](const std::string& id) { events.push_back("removed " + id); });
    platform::UserGroup a;
    a.group = Squad("a", "u2");
    // Without a groupType the party system does not take these groups for squads, so the log holds
    // no failed member requests.
    a.group.metadata = "{}";
    platform::UserGroup b = a;
    b.group.id = "b";
    b.group.name = "Bee";

    LogCapture log;
    m_session->AddGroupToCache(a);
    m_session->AddGroupToCache(b);
    m_session->AddGroupToCache(b);
    EXPECT_TRUE(Logged(log,
                       "[WARNING] A group with id: b and a name: Bee already exist. Can't be "
                       "added to cache."));
    // The changed state shows that the update replaces the cached entry in place: b keeps index 1.
    b.state = 1;
    m_session->UpdateLocalGroup(b);
    int index = -1;
    ASSERT_TRUE(m_session->GroupExistLocally("b", index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(m_session->Groups()[1].state, 1);
    // c is copied from a, and its name stays "a", as the warning below shows.
    platform::UserGroup c = a;
    c.group.id = "c";
    m_session->UpdateLocalGroup(c);
    EXPECT_TRUE(Logged(log,
                       "[WARNING] A group with id: c and a name: a doesn't exist. Can't be "
                       "updated in the cache."));
    m_session->RemoveGroupFromCache("a");
    m_session->RemoveGroupFromCache("a");
    EXPECT_TRUE(
        Logged(log, "[WARNING] A group with id: a doesn't exist. Can't be removed from cache."));
    // A failed look-up also sets the index to -1, so the 1 found earlier does not linger.
    EXPECT_FALSE(m_session->GroupExistLocally("a", index));
    EXPECT_EQ(index, -1);
    ASSERT_EQ(m_session->Groups().size(), 1u);
    EXPECT_EQ(m_session->Groups()[0].group.id, "b");
    // The events stand in call order, so this checks their sequence as well as their number.
    EXPECT_EQ(events, (std::vector<std::string>{"added a", "added b", "updated b", "removed a"}));
}

// Every call with an id that can be sent answers exactly once, with false, before it returns; no
// frame is run in between.
TEST_F(PartySystemTest, GroupCallsOfASessionThatIsNotConnectedFailWithoutAServerCall) {
    int answers = 0;
    int failures = 0;
    auto done = [&](bool ok) {
        ++answers;
        failures += ok ? 0 : 1;
    };
    LogCapture log;
    m_session->GetPlayerGroups([&](bool ok, const std::vector<platform::UserGroup>* groups) {
        done(ok);
        // A failure hands over null, not an empty list, so a caller can tell it from a player
        // without groups.
        EXPECT_EQ(groups, nullptr);
    });
    m_session->CreateSquadGroup(2, 300, done);
    m_session->RemoveGroup("g", done);
    m_session->LeaveGroup("g", done);
    m_session->JoinToGroup("g", done);
    m_session->GetGroupMembers("g",
                               [&](bool ok, std::optional<std::vector<platform::GroupUser>> m) {
                                   done(ok);
                                   EXPECT_FALSE(m.has_value());
                               });
    m_session->KickMemberFromGroup("g", {"u2"}, done);
    EXPECT_EQ(answers, 7);
    EXPECT_EQ(failures, 7);
    EXPECT_TRUE(Logged(log, "[ERROR] Server not ready! Try again later"));
    // An empty id is never sent and never answered.
    m_session->JoinToGroup("  ", done);
    // The count stays at 7 for an id of two spaces, so code that waits for the answer has to make
    // sure of the id beforehand.
    EXPECT_EQ(answers, 7);
}

}  // namespace
}  // namespace game
