/*
 * Drives single interactive entities through requests, saves and reloads without a match, so the
 * device's own decision answers each accepted step at once. The fixture puts a map in place of the
 * level storage and a capturing sender in place of the network; a step then shows in three places:
 * the entity's two states, the results its recorder heard and the JSON packets collected. Storage
 * and sender have to be in place before an entity is made, because registering reads the saved
 * state and steps send packets. The decision table needs none of this and calls the static
 * matching function directly.
 */
#include "realtime/InteractiveEntity.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "realtime/InteractionPacketParameter.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using Result = InteractiveEntity::InteractionResult;
using States = InteractionStates;
using platform::LogCapture;
using platform::LogType;

// A component, so it can sit on the same game object as the entity it listens to. Results are kept
// in the order they arrive, which lets a test compare the whole sequence and notice an extra or
// repeated report; the two user ids hold only the latest report.
class ResultRecorder : public platform::Component {
public:
    void OnResult(Result result, int clientUser, int serverUser) {
        results.push_back(result);
        lastClient = clientUser;
        lastServer = serverUser;
    }
    std::vector<Result> results;
    // Starts at -1, the same value as NO_ID, so this field alone does not tell "never called" from
    // "called with nobody"; the length of the results does.
    int lastClient = -1;
    int lastServer = -1;
};

// Level storage in memory, keyed by local id. The map is public so that a test can read a saved
// record directly or plant one before an entity registers.
class InteractiveMapStorage : public ILocalEntityStorage {
public:
    void CreateOrUpdateEntity(const MatchEntityData& entity) override {
        // Saving under a known local id replaces the whole record; nothing is merged with the old
        // one.
        records[entity.localId] = entity;
    }
    bool GetEntity(std::string_view localId, MatchEntityData& entity) const override {
        // The map compares plain std::string keys, so the view has to become a string for the
        // lookup.
        const auto it = records.find(std::string(localId));
        // On a miss the caller's record is left untouched, and only the return value tells that
        // nothing was found.
        if (it == records.end())
            return false;
        entity = it->second;
        return true;
    }
    void RemoveEntity(std::string_view localId) override { records.erase(std::string(localId)); }
    std::map<std::string, MatchEntityData> records;
};

// Outside a match: the device decides, and the interaction packets it would
// send are watched on their way out.
class InteractiveEntityTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the first MakeEntity below, whose registration already looks for a saved
        // record.
        ServerEntities::SetLocalEntityStorage(&storage);
        manager = platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
        // Nothing leaves the process: interaction packets are parsed and kept, other op codes are
        // dropped, and true tells the manager that the send succeeded.
        manager->SetSender([this](RTOpCodes op, std::span<const uint8_t> bytes) {
            if (op == RTOpCodes::EntityInteraction)
                packets.push_back(nlohmann::json::parse(bytes.begin(), bytes.end()));
            return true;
        });
        entity = MakeEntity("crate-1", recorder);
        userA = MakeUser("User A", 12, true);
        userB = MakeUser("User B", 13, true);
        remote = MakeUser("Remote", 14, false);
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        // The storage is a member of this fixture and dies with it, while the registered pointer
        // is static and would otherwise dangle into the next test.
        ServerEntities::SetLocalEntityStorage(nullptr);
        EngineTest::TearDown();
    }
    // The listener is added before RegisterInClient because registration can itself report a saved
    // completion. Added afterwards, it would miss that report, and the entity, finding no
    // listener, would switch its object off. Registration on start is turned off so that the
    // entity takes only the local id given here.
    InteractiveEntity* MakeEntity(const std::string& localId, ResultRecorder*& heard) {
        platform::GameObject* object = platform::GameObject::Create("Crate");
        auto* made = object->AddComponent<InteractiveEntity>();
        made->SetRegisterInClientOnStart(false);
        heard = object->AddComponent<ResultRecorder>();
        made->AddInteractionResultCallback(heard, &ResultRecorder::OnResult);
        made->RegisterInClient(localId);
        return made;
    }
    static ServerEntity* MakeUser(const char* name, int serverId, bool local) {
        auto* user = platform::GameObject::Create(name)->AddComponent<ServerEntity>();
        user->SetRegisterInClientOnStart(false);
        user->SetServerId(serverId);
        // This flag decides whether the user may make requests here: the entity refuses a step by
        // a user who is not managed locally.
        user->SetIsManagedLocally(local);
        return user;
    }

    InteractiveMapStorage storage;
    RTPacketManager* manager = nullptr;
    std::vector<nlohmann::json> packets;
    InteractiveEntity* entity = nullptr;
    ResultRecorder* recorder = nullptr;
    ServerEntity* userA = nullptr;
    ServerEntity* userB = nullptr;
    ServerEntity* remote = nullptr;
};

// Each step of the local request: which are taken, what they report, where
// the states end and which steps left as packets.
TEST_F(InteractiveEntityTest, LocalRequestStepsOutsideAMatch) {
    enum class Who { A, B, Remote };
    struct Step {
        States state;
        Who who;
        // Whether SetClientInteraction should return true; the loop also derives the expected
        // number of packets from it.
        bool accepted;
    };
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Result> results;
        States client;
        States server;
        // Part of a log line that must appear, or null when the log is not checked for this row.
        const char* log;
    } cases[] = {
        {"start",
         {{States::Interacting, Who::A, true}},
         {},
         States::Interacting,
         States::Interacting,
         nullptr},
        {"start and complete",
         {{States::Interacting, Who::A, true}, {States::InteractionCompleted, Who::A, true}},
         {Result::LocalPlayerCanCompleteInteraction},
         States::InteractionCompleted,
         States::InteractionCompleted,
         nullptr},
        {"start twice",
         {{States::Interacting, Who::A, true}, {States::Interacting, Who::A, false}},
         {},
         States::Interacting,
         States::Interacting,
         "Invalid interaction state. Current: Interacting New State: Interacting Current User: "
         "12 New User: 12"},
        {"another user completes",
         {{States::Interacting, Who::A, true}, {States::InteractionCompleted, Who::B, false}},
         {},
         States::Interacting,
         States::Interacting,
         "Invalid interaction state. Current: Interacting New State: InteractionCompleted "
         "Current User: 12 New User: 13"},
        {"complete without a start",
         {{States::InteractionCompleted, Who::A, false}},
         {},
         States::None,
         States::None,
         "Invalid interaction state. Current: None"},
        {"cancel frees it",
         {{States::Interacting, Who::A, true}, {States::InteractionCanceled, Who::A, true}},
         {},
         States::None,
         States::None,
         nullptr},
        {"completed cannot start again",
         {{States::Interacting, Who::A, true},
          {States::InteractionCompleted, Who::A, true},
          {States::Interacting, Who::B, false}},
         {Result::LocalPlayerCanCompleteInteraction},
         States::InteractionCompleted,
         States::InteractionCompleted,
         "Invalid interaction state."},
        {"a user of another device",
         {{States::Interacting, Who::Remote, false}},
         {},
         States::None,
         States::None,
         "must be a LocalEntity to interact with"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultRecorder* heard = nullptr;
        // Each row gets a fresh entity with its own local id (case-0, case-1 and so on), so it
        // starts at None whatever the previous row did.
        InteractiveEntity* subject = MakeEntity("case-" + std::to_string(index++), heard);
        // The list belongs to the fixture and would still hold the packets of the previous row,
        // which would spoil the count below.
        packets.clear();
        LogCapture log;
        size_t sent = 0;
        for (const Step& step : c.steps) {
            ServerEntity* user = step.who == Who::A ? userA : step.who == Who::B ? userB : remote;
            EXPECT_EQ(subject->SetClientInteraction(step.state, user), step.accepted);
            // One packet for an accepted step, none for a refused one: "completed cannot start
            // again" makes three steps, the last refused, and so expects two packets.
            sent += step.accepted ? 1 : 0;
        }
        EXPECT_EQ(heard->results, c.results);
        EXPECT_EQ(subject->ClientState(), c.client);
        EXPECT_EQ(subject->ServerState(), c.server);
        EXPECT_EQ(subject->CanInteract(), c.client == States::None && c.server == States::None);
        EXPECT_EQ(packets.size(), sent);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log));
        }
    }
}

// The first step of an entity the match does not know yet carries its whole
// registration record; outside a match the entity then binds to a local id
// and the completion names it.
TEST_F(InteractiveEntityTest, FirstStepOfAnUnboundEntityCarriesItsRecord) {
    // The record travels only with the first step of an unbound entity, so the checks below mean
    // something only if it is not bound yet.
    ASSERT_FALSE(entity->IsLinkedWithServer());
    ASSERT_TRUE(entity->SetClientInteraction(States::Interacting, userA));
    ASSERT_EQ(packets.size(), 1u);
    // The packet still says -1 although the entity is bound by the time the call returns: it is
    // put together before the binding happens.
    EXPECT_EQ(packets[0]["id"], -1);
    EXPECT_EQ(packets[0]["lid"], "crate-1");
    EXPECT_EQ(packets[0]["uid"], 12);
    EXPECT_EQ(packets[0]["st"], 1);
    ASSERT_TRUE(packets[0]["ed"].is_object());
    EXPECT_EQ(packets[0]["ed"]["localId"], "crate-1");
    EXPECT_EQ(entity->ServerEntityData().localId, "crate-1");

    int serverId = -1;
    ASSERT_TRUE(entity->TryToGetServerId(serverId)) << "outside a match it binds at once";
    ASSERT_TRUE(entity->SetClientInteraction(States::InteractionCompleted, userA));
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[1]["id"], serverId);
    EXPECT_EQ(packets[1]["st"], 2);
    // Once bound, the server id is enough to name the entity, so the record is not sent again.
    EXPECT_TRUE(packets[1]["ed"].is_null());
    EXPECT_EQ(recorder->lastClient, 12);
    // Both ids are 12 because, with no match to grant the object, the requesting user is also
    // taken as the granted one.
    EXPECT_EQ(recorder->lastServer, 12);
}

// The match's decision against this device's request.
TEST(InteractiveEntityMatchTest, MatchDecisionTable) {
    constexpr int A = 12;
    constexpr int B = 13;
    constexpr int NONE = InteractiveEntity::NO_ID;
    const struct {
        States client;
        int clientUser;
        States server;
        int serverUser;
        // True when the decision comes with the record the entity bound with, which turns a
        // completion into one of the past.
        bool registration;
        Result result;
        // True for the last two rows, where the same user appears on both sides in a combination
        // without a row of its own: a cancel against a grant, and a request against no decision.
        bool uncontrolled;
    } cases[] = {
        {States::Interacting, A, States::Interacting, B, false, Result::RemotePlayerIsInteracting,
         false},
        {States::Interacting, NONE, States::Interacting, NONE, false,
         Result::RemotePlayerIsInteracting, false},
        {States::None, NONE, States::InteractionCompleted, B, false,
         Result::RemotePlayerCompletedInteraction, false},
        {States::Interacting, A, States::InteractionCompleted, B, true,
         Result::InteractionOccurredInThePast, false},
        {States::None, NONE, States::Interacting, B, false, Result::None, false},
        {States::InteractionCompleted, A, States::Interacting, A, false,
         Result::LocalPlayerCanInteract, false},
        {States::InteractionCompleted, A, States::InteractionCompleted, A, false,
         Result::LocalPlayerCanCompleteInteraction, false},
        {States::Interacting, A, States::Interacting, A, false, Result::None, false},
        {States::InteractionCanceled, A, States::Interacting, A, false, Result::None, true},
        {States::Interacting, A, States::None, A, false, Result::None, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Declared anew for each row, so a flag set by one row cannot carry over into the next.
        bool uncontrolled = false;
        EXPECT_EQ(InteractiveEntity::MatchInteractionResult(
                      c.client, c.clientUser, c.server, c.serverUser, c.registration, uncontrolled),
                  c.result)
            << i;
        EXPECT_EQ(uncontrolled, c.uncontrolled) << i;
    }
}

// A completion is kept in the level state as state 2; an object that comes
// back used up reports it to its listeners, or is switched off when none
// listens.
TEST_F(InteractiveEntityTest, UsedUpObjectComesBackFromTheLevelState) {
    entity->SetClientInteraction(States::Interacting, userA);
    entity->SetClientInteraction(States::InteractionCompleted, userA);
    entity->SaveLocalEntityState(&storage);
    // Checked first because operator[] on the next line would quietly insert an empty record if
    // nothing had been saved.
    ASSERT_EQ(storage.records.count("crate-1"), 1u);
    EXPECT_EQ(storage.records["crate-1"].state, 2);

    // An unfinished interaction is not kept.
    ResultRecorder* heard = nullptr;
    InteractiveEntity* started = MakeEntity("crate-2", heard);
    started->SetClientInteraction(States::Interacting, userA);
    started->SaveLocalEntityState(&storage);
    // Outside a match a start leaves both states at Interacting, not completed, so the record is
    // written with -1 instead of 2.
    EXPECT_EQ(storage.records["crate-2"].state, -1);

    MatchEntityData usedUp = storage.records["crate-1"];
    // The finished record is planted under a new local id, so a fresh entity finds itself used up
    // without having gone through any step.
    usedUp.localId = "crate-3";
    storage.CreateOrUpdateEntity(usedUp);
    InteractiveEntity* listened = MakeEntity("crate-3", heard);
    // Registration alone produces this report; no request was made on this entity.
    EXPECT_EQ(heard->results, std::vector<Result>{Result::LocalPlayerCanCompleteInteraction});
    EXPECT_TRUE(listened->gameObject()->activeSelf());

    usedUp.localId = "crate-4";
    storage.CreateOrUpdateEntity(usedUp);
    // Opened before the registration, since the warning is written while the entity registers.
    LogCapture log;
    // Built by hand because MakeEntity would add a listener, and this case needs an entity without
    // one.
    auto* alone = platform::GameObject::Create("Lonely crate")->AddComponent<InteractiveEntity>();
    alone->SetRegisterInClientOnStart(false);
    alone->RegisterInClient("crate-4");
    EXPECT_FALSE(alone->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains(LogType::Warning, "already consumed"));
}

}  // namespace
}  // namespace game
