// Squads against survivor-devserver: the session's group calls and cache,
// and the party system of this device with a second player of the same
// server who joins, leaves, kicks and goes offline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/PartySystem.h"
#include "online/SessionTestSupport.h"
#include "player/SurvivorPlayer.h"

using namespace game;
using namespace game::session_test;

namespace {

// Matches a substring, so a caller can give just the start of a message and leave out the part
// that varies, such as a server's error text. The level prefix, as in "[ERROR] ", is searched as
// part of the message.
bool Logged(const LogCapture& log, const std::string& text) {
    for (const auto& entry : log.Entries()) {
        if (entry.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The three cache events of the session go into one list, m_events, so a test compares their order
// and number as well as their ids. The helpers wait for the server by pumping until a flag set in
// the callback turns true.
class SquadOnServerTest : public SocketSessionTest {
protected:
    // The order matters: the session needs the running server, and m_userId needs the session. The
    // handlers come last, so m_events records what happens after the sign-in.
    void SetUp() override {
        SocketSessionTest::SetUp();
        StartServer();
        m_session = SocketSession();
        m_userId = m_session->CurrentSession()->UserId();
        m_session->OnGroupAdded.Subscribe(this, [this](const platform::UserGroup& g) {
            m_events.push_back("added " + g.group.id);
        });
        m_session->OnGroupUpdated.Subscribe(this, [this](const platform::UserGroup& g) {
            m_events.push_back("updated " + g.group.id);
        });
        m_session->OnGroupRemoved.Subscribe(
            this, [this](const std::string& id) { m_events.push_back("removed " + id); });
    }

    // This device's player, named as the session's user.
    void MakeLocalPlayer() {
        auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        // The id must be the session's own, since the server lists this device's member under it;
        // with another id the party system could not find its local player among the members.
        player->SetupPlayer(true, 0, "Player", m_userId, 1, 0.0f, Teams::None);
    }

    // The result has three states: -1 while unanswered, then 0 or 1. A call that never answers
    // fails the expectation and returns false, because -1 is not 1.
    bool Done(const std::function<void(NakamaSessionManager::DoneCallback)>& call) {
        int result = -1;
        call([&result](bool ok) { result = ok ? 1 : 0; });
        EXPECT_TRUE(Pump([&] { return result >= 0; }));
        return result == 1;
    }

    // The listing handed to the callback is ignored; tests look at Groups() and m_events, which
    // show what the reload did to the cache.
    bool ReloadGroups() {
        int result = -1;
        m_session->GetPlayerGroups(
            [&result](bool ok, const std::vector<platform::UserGroup>*) { result = ok ? 1 : 0; });
        EXPECT_TRUE(Pump([&] { return result >= 0; }));
        return result == 1;
    }

    // Waits twice because the creation answers before the reload that brings the squad into the
    // cache. The second wait ends as soon as there is a cached group and index 0 is returned, so
    // call this with an empty cache; otherwise the id may belong to an older group.
    std::string CreateSquad(int size = 4) {
        EXPECT_TRUE(Done([&](auto done) { m_session->CreateSquadGroup(size, 300, done); }));
        EXPECT_TRUE(Pump([&] { return !m_session->Groups().empty(); }));
        return m_session->Groups().empty() ? std::string() : m_session->Groups()[0].group.id;
    }

    // A call of the second player's client, pumped until it answers.
    static platform::GameServerError SecondCall(
        SecondPlayer& player, const std::function<void(platform::GameServerDone)>& call) {
        platform::GameServerError error;
        bool done = false;
        call([&](const platform::GameServerError& e) {
            error = e;
            done = true;
        });
        // The second player's answers are delivered by its own client, so each poll dispatches
        // that client before looking at the flag. An answer delivered in this poll then ends the
        // wait at once.
        EXPECT_TRUE(Pump([&] {
            player.client->DispatchCallbacks();
            return done;
        }));
        return error;
    }

    // The second player's squad, made through the module's procedure.
    static std::string SecondSquad(SecondPlayer& player) {
        // Stays empty when the reply holds no squad, which callers can check before they use the
        // id.
        std::string id;
        bool done = false;
        // The payload is joined by hand without escaping, which works as long as the user id holds
        // no quote or backslash. The name follows the "<user id>_squad" pattern of a player's
        // default squad.
        player.client->Rpc(player.session, "create_squad",
                           R"({"squadName":")" + player.session.UserId() +
                               R"(_squad","squadSize":4,"secondsToRemoveSquadIfEmpty":300})",
                           [&](const platform::GameServerError& e, const platform::RpcResult& r) {
                               EXPECT_TRUE(e.Ok()) << e.message;
                               // With exceptions turned off, a malformed payload gives a value
                               // that is not an object. The id then stays empty and done is still
                               // set, so the wait ends normally.
                               const auto reply = nlohmann::json::parse(r.payload, nullptr, false);
                               if (reply.is_object() && reply.contains("squad"))
                                   id = reply["squad"].value("id", "");
                               done = true;
                           });
        EXPECT_TRUE(Pump([&] {
            player.client->DispatchCallbacks();
            return done;
        }));
        return id;
    }

    // Asks the server in the second player's name, so the answer does not depend on this device's
    // cache. An empty list can also come from a failed call; the check on the error tells the two
    // apart.
    static std::vector<platform::UserGroup> SecondGroups(SecondPlayer& player) {
        std::vector<platform::UserGroup> groups;
        bool done = false;
        player.client->ListUserGroups(
            player.session, player.session.UserId(), -1, 10, "",
            [&](const platform::GameServerError& e, const platform::UserGroupList& list) {
                EXPECT_TRUE(e.Ok()) << e.message;
                groups = list.userGroups;
                done = true;
            });
        EXPECT_TRUE(Pump([&] {
            player.client->DispatchCallbacks();
            return done;
        }));
        return groups;
    }

    // An empty optional means that the callback handed over no list, which differs from a list
    // with no members. The success flag is left to the caller to infer from that.
    std::optional<std::vector<platform::GroupUser>> Members(const std::string& groupId) {
        std::optional<std::vector<platform::GroupUser>> members;
        bool done = false;
        m_session->GetGroupMembers(groupId,
                                   [&](bool, std::optional<std::vector<platform::GroupUser>> m) {
                                       members = std::move(m);
                                       done = true;
                                   });
        EXPECT_TRUE(Pump([&] { return done; }));
        return members;
    }

    NakamaSessionManager* m_session = nullptr;
    std::string m_userId;
    // Entries read "added <id>", "updated <id>" or "removed <id>", in the order of the events.
    // Tests clear the list just before the step they examine.
    std::vector<std::string> m_events;
};

TEST_F(SquadOnServerTest, ACreatedSquadReachesTheCacheAndEveryReloadUpdatesIt) {
    const std::string id = CreateSquad(3);
    ASSERT_EQ(m_session->Groups().size(), 1u);
    // A reference into the cache, read only before the reload below, which may replace the
    // entries.
    const platform::UserGroup& squad = m_session->Groups()[0];
    EXPECT_EQ(squad.group.name, m_userId + "_squad");
    EXPECT_EQ(squad.group.creatorId, m_userId);
    EXPECT_EQ(squad.state, static_cast<int>(GroupUserStates::SuperAdmin));
    EXPECT_EQ(squad.group.maxCount, 3);
    // The metadata is JSON kept as a string inside the group record, so it needs its own parse; a
    // discarded result fails the object check and prints the raw text.
    const auto metadata = nlohmann::json::parse(squad.group.metadata, nullptr, false);
    ASSERT_TRUE(metadata.is_object()) << squad.group.metadata;
    EXPECT_EQ(metadata.value("groupType", ""), "Squad");
    EXPECT_EQ(m_events, (std::vector<std::string>{"added " + id}));

    m_events.clear();
    ASSERT_TRUE(ReloadGroups());
    EXPECT_EQ(m_events, (std::vector<std::string>{"updated " + id}));
}

TEST_F(SquadOnServerTest, OnlyTheFirstTenGroupsListedStayCached) {
    // Eleven squads are one more than the cache keeps: "squad-0" to "squad-9" stay and "squad-10"
    // is left out.
    for (int i = 0; i < 11; ++i) {
        const std::string name = "squad-" + std::to_string(i);
        // Each creation is awaited before the next, so the squads reach the server in the order of
        // their numbers. The explicit name keeps them distinct, as the default one depends on the
        // user id alone.
        ASSERT_TRUE(Done([&](auto done) { m_session->CreateSquadGroup(2, 300, done, name); }));
    }
    ASSERT_TRUE(ReloadGroups());
    std::vector<std::string> names;
    for (const platform::UserGroup& group : m_session->Groups())
        names.push_back(group.group.name);
    ASSERT_EQ(names.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(names[static_cast<size_t>(i)], "squad-" + std::to_string(i));
}

// Keeps the procedure calls and answers the last one when the test says.
class SquadProcedures : public IRemoteProcedureClient {
public:
    // Returns without answering, so a test can look at the state between request and reply. A
    // further call replaces the kept reply, while m_calls keeps them all.
    void Rpc(const platform::GameSession&, const std::string& id, const std::string& payload,
             Reply reply) override {
        m_calls.push_back(id + " " + payload);
        m_reply = std::move(reply);
    }
    std::vector<std::string> m_calls;
    Reply m_reply;
};

TEST_F(SquadOnServerTest, ACreationWhoseReplyLacksTheSquadStillAnswersTrueAndLogsIt) {
    auto procedures = std::make_unique<SquadProcedures>();
    // The session takes ownership in the next step, so this plain pointer is kept to reach the
    // fake; it is valid as long as the session holds that client.
    SquadProcedures* fake = procedures.get();
    m_session->SetRemoteProcedureClient(std::move(procedures));
    int answer = -1;
    LogCapture log;
    m_session->CreateSquadGroup(2, 300, [&answer](bool ok) { answer = ok ? 1 : 0; });
    // Checked without pumping: the request goes out within CreateSquadGroup itself.
    ASSERT_EQ(fake->m_calls, (std::vector<std::string>{"create_squad {\"squadName\":\"" + m_userId +
                                                       "_squad\",\"squadSize\":2,"
                                                       "\"secondsToRemoveSquadIfEmpty\":300}"}));
    // No error and a valid JSON object, but without "squad". The success answer is expected inside
    // this call, before a frame has run.
    fake->m_reply({}, "{}");
    EXPECT_EQ(answer, 1) << "answered before the groups reload";
    // Unlike the answer, the error is waited for over several frames, as it may be logged after
    // the callback has run.
    ASSERT_TRUE(Pump([&] {
        return Logged(log,
                      "[ERROR] Response doesn't contain 'squad' reserved word. Error "
                      "creating the squad.");
    }));
    EXPECT_TRUE(m_session->Groups().empty());
}

TEST_F(SquadOnServerTest, AJoinedSquadIsCachedLeftAndRefusesAMembersKick) {
    SecondPlayer other = ConnectSecondPlayer("second-device-1234", "other");
    ASSERT_TRUE(other.socket);
    const std::string id = SecondSquad(other);
    ASSERT_FALSE(id.empty());

    // The squad window may hand over an id with blanks around it.
    ASSERT_TRUE(Done([&](auto done) { m_session->JoinToGroup("  " + id + "\n", done); }));
    // The join's answer does not yet mean a cached squad; the cache is waited for separately.
    ASSERT_TRUE(Pump([&] { return m_session->Groups().size() == 1; }));
    EXPECT_EQ(m_session->Groups()[0].state, static_cast<int>(GroupUserStates::Member));
    const auto members = Members(id);
    ASSERT_TRUE(members.has_value());
    ASSERT_EQ(members->size(), 2u);
    // The creator comes first and the later joiner second. The order matters beyond this test,
    // since a member's index chooses its colour.
    EXPECT_EQ((*members)[0].user.id, other.session.UserId());
    EXPECT_EQ((*members)[0].state, static_cast<int>(GroupUserStates::SuperAdmin));
    EXPECT_EQ((*members)[1].user.id, m_userId);

    {
        // The inner scope ends this capture before the one further down starts.
        LogCapture log;
        EXPECT_FALSE(Done([&](auto done) {
            m_session->KickMemberFromGroup(id, {other.session.UserId()}, done);
        }));
        EXPECT_TRUE(Logged(log, "[ERROR] Error kicking from group: " + id + " Error: "));
        EXPECT_FALSE(Done([&](auto done) { m_session->RemoveGroup(id, done); }));
        EXPECT_TRUE(Logged(log, "[ERROR] Can't remove the given group: " + id));
    }
    // Asks the server through the other player, because the cache of this device would not show
    // whether a refused kick or removal had still taken effect.
    EXPECT_EQ(SecondGroups(other).size(), 1u) << "the squad is still there";

    m_events.clear();
    ASSERT_TRUE(Done([&](auto done) { m_session->LeaveGroup(id, done); }));
    // No pump here: the squad must be out of the cache by the time the leave answers.
    EXPECT_TRUE(m_session->Groups().empty());
    EXPECT_EQ(m_events, (std::vector<std::string>{"removed " + id}));
    // Leaving again: the server has nothing to do, the cache only warns.
    LogCapture log;
    EXPECT_TRUE(Done([&](auto done) { m_session->LeaveGroup(id, done); }));
    EXPECT_TRUE(Logged(log, "[WARNING] A group with id: " + id + " doesn't exist."));
}

TEST_F(SquadOnServerTest, ASquadLeftElsewhereLeavesTheCacheAtTheNextReload) {
    SecondPlayer other = ConnectSecondPlayer("second-device-1234", "other");
    ASSERT_TRUE(other.socket);
    const std::string id = SecondSquad(other);
    ASSERT_TRUE(Done([&](auto done) { m_session->JoinToGroup(id, done); }));
    ASSERT_TRUE(Pump([&] { return m_session->Groups().size() == 1; }));
    // Kicked by the squad's superadmin: the cache learns it from the listing.
    EXPECT_TRUE(SecondCall(other, [&](auto done) {
                    other.client->KickGroupUsers(other.session, id, {m_userId}, done);
                }).Ok());
    m_events.clear();
    ASSERT_TRUE(ReloadGroups());
    EXPECT_TRUE(m_session->Groups().empty());
    EXPECT_EQ(m_events, (std::vector<std::string>{"removed " + id}));
}

TEST_F(SquadOnServerTest, APartySystemMadeAfterTheSignInTakesTheCachedSquad) {
    // The squad is cached before the party system exists, so its "added" event has already passed.
    // The system must pick the group up from the cache when it starts.
    const std::string id = CreateSquad();
    MakeLocalPlayer();
    auto* parties = platform::GameObject::Create("Parties")->AddComponent<PartySystem>();
    ASSERT_TRUE(Pump([&] { return parties->ActiveParty().has_value(); }));
    EXPECT_EQ(parties->ActiveParty()->GetId(), id);
    EXPECT_EQ(parties->ActiveParty()->GetNumberOfMembers(), 1);
}

class PartyOnServerTest : public SquadOnServerTest {
protected:
    void SetUp() override {
        SquadOnServerTest::SetUp();
        MakeLocalPlayer();
        m_parties = platform::GameObject::Create("Parties")->AddComponent<PartySystem>();
        // The event hands out a pointer, so the id is copied at once. A null party, meaning that
        // it ended, is recorded as an empty id.
        PartySystem::PartyChanged.Subscribe(this, [this](const Party* party, bool newParty) {
            m_changes.push_back({party != nullptr ? party->GetId() : "", newParty});
        });
        platform::Engine::RunFrame(0.02f);
    }

    // Gives 0 without a party, so a wait for a size needs no separate check that a party exists.
    int PartySize() const {
        return m_parties->ActiveParty() ? m_parties->ActiveParty()->GetNumberOfMembers() : 0;
    }

    // The defaulted comparison lets a test check the whole list of changes at once, including that
    // there was no extra one. {"", false} stands for the end of a party.
    struct Change {
        std::string partyId;
        bool newParty = false;
        bool operator==(const Change&) const = default;
    };
    PartySystem* m_parties = nullptr;
    std::vector<Change> m_changes;
};

TEST_F(PartyOnServerTest, ACreatedPartyGrowsWhenAPlayerJoinsAndIsDeletedWhenItsCreatorLeaves) {
    ASSERT_TRUE(Done([&](auto done) { m_parties->CreateNewParty(done); }));
    ASSERT_TRUE(Pump([&] { return PartySize() == 1; }));
    const std::string id = m_parties->ActiveParty()->GetId();
    EXPECT_EQ(m_changes, (std::vector<Change>{{id, true}}));
    EXPECT_EQ(m_parties->ActiveParty()->GetPlayerState(m_userId), GroupUserStates::SuperAdmin);
    EXPECT_EQ(m_parties->ActiveParty()->GetMaxNumberOfMembers(),
              m_parties->SelectedOptions().MembersSize());

    // The same squad again is no new party.
    m_changes.clear();
    m_parties->RefreshPartyServerData();
    // Waits for the event, because the party is already active with the same id and size and would
    // show no sign that the refresh is done.
    ASSERT_TRUE(Pump([&] { return !m_changes.empty(); }));
    EXPECT_EQ(m_changes, (std::vector<Change>{{id, false}}));

    // The server tells of the join; the refresh brings the new member, whose
    // status is followed.
    SecondPlayer other = ConnectSecondPlayer("second-device-1234", "other");
    ASSERT_TRUE(other.socket);
    ASSERT_TRUE(SecondCall(other, [&](auto done) {
                    other.client->JoinGroup(other.session, id, done);
                }).Ok());
    ASSERT_TRUE(Pump([&] { return PartySize() == 2; }));
    // The creator is a member too, but the local player is not in the list of those to follow.
    EXPECT_EQ(m_parties->PlayerIdsToFollow(), (std::vector<std::string>{other.session.UserId()}));

    m_changes.clear();
    ASSERT_TRUE(Done([&](auto done) { m_parties->LeaveParty(done); }));
    // The party has to be gone when the leave answers, without further frames; it ends through the
    // group's removal from the cache.
    EXPECT_FALSE(m_parties->ActiveParty().has_value());
    EXPECT_EQ(m_changes, (std::vector<Change>{{"", false}}));
    EXPECT_TRUE(m_parties->PlayerIdsToFollow().empty());
    EXPECT_TRUE(SecondGroups(other).empty()) << "the superadmin's leave deletes the squad";
}

TEST_F(PartyOnServerTest, AMembersLeaveOnlyLeavesTheSquad) {
    SecondPlayer other = ConnectSecondPlayer("second-device-1234", "other");
    ASSERT_TRUE(other.socket);
    const std::string id = SecondSquad(other);
    ASSERT_TRUE(Done([&](auto done) { m_parties->JoinParty(id, done); }));
    ASSERT_TRUE(Pump([&] { return PartySize() == 2; }));
    EXPECT_EQ(m_parties->ActiveParty()->GetPlayerState(m_userId), GroupUserStates::Member);
    platform::ApiUser leader;
    ASSERT_TRUE(m_parties->ActiveParty()->GetLeader(leader));
    EXPECT_EQ(leader.id, other.session.UserId());

    ASSERT_TRUE(Done([&](auto done) { m_parties->LeaveParty(done); }));
    EXPECT_FALSE(m_parties->ActiveParty().has_value());
    const auto groups = SecondGroups(other);
    // The counterpart of the superadmin's leave, which deletes the squad: here the server still
    // lists it for the other player.
    ASSERT_EQ(groups.size(), 1u) << "the squad stays with its creator";
    EXPECT_EQ(groups[0].group.id, id);
}

TEST_F(PartyOnServerTest, AGroupRemovedWhileItsMembersAreFetchedDoesNotComeBack) {
    const std::string id = CreateSquad();
    ASSERT_TRUE(Pump([&] { return PartySize() == 1; }));
    // A copy, not a reference, because the next step takes the entry out of the cache and the
    // record is needed again to put it back.
    const platform::UserGroup squad = m_session->Groups()[0];
    m_session->RemoveGroupFromCache(id);
    ASSERT_FALSE(m_parties->ActiveParty().has_value());

    // A listing brings the squad back and starts a build; the squad leaves
    // the cache again (a leave of this device) before its members arrive.
    m_session->AddGroupToCache(squad);
    // Checked with no frame in between: adding the group starts the build at once, and removing it
    // must stop the build just as directly.
    ASSERT_TRUE(m_parties->IsBuildingParty());
    m_session->RemoveGroupFromCache(id);
    EXPECT_FALSE(m_parties->IsBuildingParty());
    // That something does not happen cannot be waited for, so a fixed time passes: 50 frames of
    // 0.02 s are 1 s of game time, and the sleeps add at least 100 ms of real time for a late
    // member answer to arrive.
    for (int i = 0; i < 50; ++i) {
        platform::Engine::RunFrame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(m_parties->ActiveParty().has_value());
}

TEST_F(PartyOnServerTest, TheCreatorsDeviceKicksAMemberOfflineForMoreThanFiveMinutes) {
    ASSERT_TRUE(Done([&](auto done) { m_parties->CreateNewParty(done); }));
    ASSERT_TRUE(Pump([&] { return PartySize() == 1; }));
    const std::string id = m_parties->ActiveParty()->GetId();
    SecondPlayer other = ConnectSecondPlayer("second-device-1234", "other");
    ASSERT_TRUE(other.socket);
    ASSERT_TRUE(SecondCall(other, [&](auto done) {
                    other.client->JoinGroup(other.session, id, done);
                }).Ok());
    ASSERT_TRUE(Pump([&] { return PartySize() == 2; }));
    // Gone offline; a refresh sees it so once the server has seen the socket
    // close, which may take a moment on a loaded machine: refresh again now
    // and then until it does.
    other.socket.reset();
    int frames = 0;
    ASSERT_TRUE(Pump([&] {
        // Read again at each poll, since a refresh replaces the party and an older pointer would
        // not hold. The size check must come before Members()[1], the player who joined after the
        // creator.
        const Party* party = m_parties->ActiveParty() ? &*m_parties->ActiveParty() : nullptr;
        if (party != nullptr && party->GetNumberOfMembers() == 2 &&
            !party->Members()[1].user.online)
            return true;
        // Refreshes at polls 0, 25, 50 and so on. A refresh at each poll would keep restarting the
        // member fetch before it could finish.
        if (frames++ % 25 == 0)
            m_parties->RefreshPartyServerData();
        return false;
    }));
    // The offline check runs every 5 s of game time and records the member.
    ASSERT_TRUE(Pump([&] {
        // The record has to exist before the long frame below, because the offline time counts
        // from the moment the creator's device first saw the member offline, not from the socket's
        // close.
        const Party* party = m_parties->ActiveParty() ? &*m_parties->ActiveParty() : nullptr;
        return party != nullptr && party->OfflineDates().size() == 1;
    }));
    EXPECT_EQ(PartySize(), 2);
    // 300 s pass in one long frame; the next check kicks.
    platform::Engine::RunFrame(300.0f);
    // The limit must be strictly exceeded: a member recorded at 40 s is not kicked by a check at
    // 340 s, but is by one at 345 s. The pump supplies the further frames for such a check, the
    // kick and the rebuilt party.
    ASSERT_TRUE(Pump([&] { return PartySize() == 1; }));
    EXPECT_TRUE(m_parties->PlayerIdsToFollow().empty());
}

}  // namespace
