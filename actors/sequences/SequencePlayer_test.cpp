#include "actors/sequences/SequencePlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/sequences/SequenceTestTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace game::sequences_test {
namespace {

using platform::LogType;

class SequencePlayerTest : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        WriteSequenceTemplate({.id = "Hit", .sequenceType = "Damage", .priority = "Priority5"});
        WriteSequenceTemplate({.id = "Eat", .sequenceType = "Consume", .background = true});
        WriteSequenceTemplate(
            {.id = "Open", .sequenceType = "PlayerOpenWindow", .component = "OtherSequence"});
    }
};

TEST_F(SequencePlayerTest, MakesOneIdleInstancePerTemplateOnceAndHandsThemTheOwner) {
    platform::GameObject* actor = MakeActor({"Hit", "Eat", "Open"});
    SequencePlayer* player = PlayerOf(actor);
    Frames(2);  // the player's Start asks again
    ASSERT_EQ(player->Sequences().size(), 3u);
    const SequenceTypes types[] = {SequenceTypes::Damage, SequenceTypes::Consume,
                                   SequenceTypes::PlayerOpenWindow};
    for (size_t i = 0; i < 3; ++i) {
        BaseSequence* sequence = player->Sequences()[i].Get();
        EXPECT_EQ(sequence->SequenceType(), types[i]);
        EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
        EXPECT_FALSE(sequence->gameObject()->activeSelf());
        EXPECT_EQ(sequence->Owner(), actor);
        EXPECT_EQ(sequence->transform()->parent(), player->transform());
    }
    EXPECT_EQ(InstanceOf(actor, SequenceTypes::Damage)->GetStepsCount(), 3);
    EXPECT_EQ(player->Owner(), actor);
}

TEST_F(SequencePlayerTest, ATemplateThatCannotBeLoadedLeavesNoInstanceAndIsLogged) {
    WriteFile("templates/NotASequence.json", R"({ "name": "Plain" })");
    platform::LogCapture log;
    platform::GameObject* actor = MakeActor({"Hit", "Missing", "NotASequence"});
    EXPECT_EQ(PlayerOf(actor)->Sequences().size(), 1u);
    EXPECT_EQ(log.Count(LogType::Error), 4u) << "two load failures, two null templates";
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[ERROR] Can't instantiate a null sequence prefab in: Actor"));
    EXPECT_TRUE(log.Contains(
        LogType::Error, "[ERROR] Template 'NotASequence' has no sequence component on its root"));
    EXPECT_EQ(PlayerOf(actor)->CreateSequence(nullptr), nullptr);
}

TEST_F(SequencePlayerTest, PlayIdsComeFromTheCounterUnlessGiven) {
    platform::GameObject* actor = MakeActor({"Hit", "Eat"});
    SequencePlayer* player = PlayerOf(actor);
    BaseSequence* played = nullptr;
    struct Play {
        SequenceTypes type;
        int requestedId;
        int expectedId;
    };
    const Play plays[] = {
        {SequenceTypes::Damage, -1, 0},
        {SequenceTypes::Consume, -1, 1},
        {SequenceTypes::Consume, 40, 40},  // a second instance, the template runs in background
        {SequenceTypes::Consume, -1, 2},
    };
    for (const Play& p : plays) {
        ErrorRegistry& errors = player->PlaySequence(Record(p.type), played, p.requestedId);
        ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
        EXPECT_EQ(&errors, &ErrorRegistry::NO_ERRORS());
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(played->SequencePlayId(), p.expectedId);
        EXPECT_EQ(played->RunningMode(), SequenceRunningModes::Running);
        EXPECT_EQ(played->Player(), player);
    }
    EXPECT_EQ(player->RunningSequencesCount(), 4);
    EXPECT_TRUE(player->HasSomeSequenceRunning());
}

TEST_F(SequencePlayerTest, ABusyTypeGetsASecondInstanceOnlyWhenItMayRunInTheBackground) {
    platform::LogCapture log;
    platform::GameObject* actor = MakeActor({"Hit", "Eat"});
    SequencePlayer* player = PlayerOf(actor);
    BaseSequence* first = nullptr;
    BaseSequence* second = nullptr;
    player->PlaySequence(Record(SequenceTypes::Consume), first);
    player->PlaySequence(Record(SequenceTypes::Consume), second);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(player->Sequences().size(), 3u);
    EXPECT_EQ(second->Owner(), actor) << "a sequence made on demand gets the owner too";
    EXPECT_EQ(dynamic_cast<TestSequence*>(second)->Step(0).Owner(), actor);

    player->PlaySequence(Record(SequenceTypes::Damage), first);
    ErrorRegistry& errors = player->PlaySequence(Record(SequenceTypes::Damage), second);
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(errors.ErrorCount(), 1);
    EXPECT_EQ(errors.GetError(0).Code, 0);
    EXPECT_EQ(errors.GetError(0).Description,
              "There isn't a free sequence of type: Damage and the sequence can't run in "
              "background.");
    EXPECT_EQ(errors.Context(),
              "PlaySequence Owner:Actor SequencePlayId: -1 SequenceType: Damage, SequenceParams: "
              "SequenceType: Damage");
    EXPECT_EQ(log.Count(LogType::Error), 0u) << "the refusal is not logged";
    EXPECT_EQ(player->Sequences().size(), 3u);
}

TEST_F(SequencePlayerTest, AMissingTypeOrAWrongRecordClassIsNotFound) {
    platform::GameObject* actor = MakeActor({"Hit", "Open"});
    SequencePlayer* player = PlayerOf(actor);
    BaseSequence* played = nullptr;
    {
        platform::LogCapture log;
        ErrorRegistry& errors = player->PlaySequence(Record(SequenceTypes::Death), played);
        int count = 0;
        EXPECT_TRUE(errors.HasErrors(SequencePlayer::SEQUENCE_NOT_FOUND_ERROR.Code, count));
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "No sequence found with sequenceType: Death in owner: Actor in "
                                 "collection: sequenceCollection"));
    }
    {
        platform::LogCapture log;
        auto record = std::make_shared<OtherParam>(SequenceTypes::Damage);
        ErrorRegistry& errors = player->PlaySequence(record, played);
        EXPECT_EQ(played, nullptr);
        EXPECT_EQ(errors.GetError(0).Code, 2);
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "[ERROR] The sequence Hit of type: Damage has been found in Actor "
                                 "but the casting to the type: TestSequence<OtherParam> failed."));
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "[ERROR] Code: 2, Description: Sequence instance not found error. "
                                 "You should assign it in the player before using it"));
        EXPECT_EQ(InstanceOf(actor, SequenceTypes::Damage)->RunningMode(),
                  SequenceRunningModes::None);
    }
    {
        // A record known only as a SequenceParam plays by its own class.
        std::shared_ptr<SequenceParam> record =
            std::make_shared<OtherParam>(SequenceTypes::PlayerOpenWindow);
        EXPECT_FALSE(player->PlaySequence(record, played).HasErrors());
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(played->SequenceType(), SequenceTypes::PlayerOpenWindow);
    }
}

TEST_F(SequencePlayerTest, ARefusedReadinessCheckIsMergedAndNothingPlays) {
    platform::GameObject* actor = MakeActor({"Hit"});
    SequencePlayer* player = PlayerOf(actor);
    InstanceOf(actor, SequenceTypes::Damage)->refusePlay = true;
    BaseSequence* played = nullptr;
    ErrorRegistry& errors = player->PlaySequence(Record(SequenceTypes::Damage), played);
    ASSERT_EQ(errors.ErrorCount(), 1);
    EXPECT_EQ(errors.GetError(0).Code, 42);
    EXPECT_EQ(played, nullptr);
    EXPECT_EQ(player->RunningSequencesCount(), 0);
    EXPECT_EQ(InstanceOf(actor, SequenceTypes::Damage)->plays, 0);
}

TEST_F(SequencePlayerTest, CanPlaySequenceFollowsTheInstancesMode) {
    platform::GameObject* actor = MakeActor({"Hit", "Eat"});
    SequencePlayer* player = PlayerOf(actor);
    TestSequence* hit = InstanceOf(actor, SequenceTypes::Damage);
    TestSequence* eat = InstanceOf(actor, SequenceTypes::Consume);
    struct Case {
        TestSequence* sequence;
        SequenceRunningModes mode;
        bool canPlay;
        int code;
    };
    const Case cases[] = {
        {hit, SequenceRunningModes::None, true, -1},
        {eat, SequenceRunningModes::Background, true, -1},
        {hit, SequenceRunningModes::Background, false, 8},
        {eat, SequenceRunningModes::Running, false, 7},
        {hit, SequenceRunningModes::Running, false, 0},
        {nullptr, SequenceRunningModes::None, false, 2},
    };
    for (const Case& c : cases) {
        if (c.sequence != nullptr) {
            c.sequence->SetRunningMode(SequenceRunningModes::None);
            c.sequence->SetRunningMode(SequenceRunningModes::Running);
            c.sequence->SetRunningMode(c.mode);
        }
        ErrorRegistry errors;
        EXPECT_EQ(player->CanPlaySequence(Record(SequenceTypes::Damage), c.sequence, errors),
                  c.canPlay)
            << ToString(c.mode);
        EXPECT_EQ(errors.HasErrors() ? errors.GetError(0).Code : -1, c.code) << ToString(c.mode);
    }
}

TEST_F(SequencePlayerTest, QueriesTellRunningFromBackgroundAndFree) {
    platform::GameObject* actor = MakeActor({"Hit", "Eat", "Open"});
    SequencePlayer* player = PlayerOf(actor);
    BaseSequence* hit = nullptr;
    BaseSequence* eat = nullptr;
    player->PlaySequence(Record(SequenceTypes::Damage), hit);
    player->PlaySequence(Record(SequenceTypes::Consume), eat);
    eat->SetRunningMode(SequenceRunningModes::Background);

    BaseSequence* found = nullptr;
    EXPECT_TRUE(
        player->IsSequenceRunning(SequenceTypes::Consume, SequenceRunningModes::Running, found))
        << "asking for Running accepts Background";
    EXPECT_EQ(found, eat);
    EXPECT_FALSE(
        player->IsSequenceRunning(SequenceTypes::Damage, SequenceRunningModes::Background, found));
    EXPECT_TRUE(player->IsSequenceRunning(SequenceTypes::PlayerOpenWindow,
                                          SequenceRunningModes::None, found));

    std::vector<BaseSequence*> list = {nullptr};
    EXPECT_TRUE(player->GetRunningSequences(true, SequenceRunningModes::Running, list));
    EXPECT_EQ(list, (std::vector<BaseSequence*>{hit, eat}));
    EXPECT_TRUE(player->GetRunningSequences(false, SequenceRunningModes::Background, list));
    EXPECT_EQ(list.size(), 3u) << "appended without clearing";

    EXPECT_FALSE(player->GetNotRunningSequence(SequenceTypes::Damage, found));
    EXPECT_TRUE(player->GetNotRunningSequence(SequenceTypes::PlayerOpenWindow, found));

    TestSequence* typed = nullptr;
    EXPECT_TRUE(player->TryGetRunningSequence(SequenceTypes::Damage, typed));
    EXPECT_EQ(typed, hit);
    OtherSequence* wrongClass = nullptr;
    EXPECT_FALSE(player->TryGetRunningSequence(SequenceTypes::Damage, wrongClass));

    EXPECT_EQ(player->GetSequenceTemplate(SequenceTypes::Consume)->Sequence().SequenceType(),
              SequenceTypes::Consume);
    EXPECT_TRUE(
        player->GetSequenceTemplate(SequenceTypes::Consume)->Sequence().CanRunInBackground());
    platform::LogCapture log;
    EXPECT_EQ(player->GetSequenceTemplate(SequenceTypes::Death), nullptr);
    EXPECT_FALSE(player->GetSequence(SequenceTypes::Death).first);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(SequencePlayerTest, EndingSequencesLowersTheCountButNeverBelowZero) {
    platform::GameObject* actor = MakeActor({"Hit", "Eat"});
    SequencePlayer* player = PlayerOf(actor);
    BaseSequence* hit = nullptr;
    BaseSequence* eat = nullptr;
    player->PlaySequence(Record(SequenceTypes::Damage), hit);
    player->PlaySequence(Record(SequenceTypes::Consume), eat);
    hit->End(SequenceEndModes::Success);
    EXPECT_EQ(player->RunningSequencesCount(), 1);
    hit->End(SequenceEndModes::Success);
    EXPECT_EQ(player->RunningSequencesCount(), 1) << "an idle sequence's End tells nobody";
    player->SequenceWantsToStop(hit, SequenceEndModes::Success);
    player->SequenceWantsToStop(hit, SequenceEndModes::Success);
    EXPECT_EQ(player->RunningSequencesCount(), 0);
    EXPECT_FALSE(player->HasSomeSequenceRunning());
}

TEST_F(SequencePlayerTest, RecycleCancelsEveryPlayingInstance) {
    platform::GameObject* actor = MakeActor({"Hit", "Eat", "Open"});
    SequencePlayer* player = PlayerOf(actor);
    BaseSequence* played = nullptr;
    player->PlaySequence(Record(SequenceTypes::Damage), played);
    player->PlaySequence(Record(SequenceTypes::Consume), played);
    played->SetRunningMode(SequenceRunningModes::Background);
    player->Recycle(false);
    for (const auto& ref : player->Sequences())
        EXPECT_EQ(ref->RunningMode(), SequenceRunningModes::None);
    EXPECT_EQ(InstanceOf(actor, SequenceTypes::Damage)->Step(0).endModes,
              (std::vector<SequenceEndModes>{SequenceEndModes::Cancel}));
    EXPECT_TRUE(InstanceOf(actor, SequenceTypes::Consume)->LastTimePlayedWasCancelled());
    EXPECT_EQ(player->RunningSequencesCount(), 0);
}

TEST_F(SequencePlayerTest, LogsPlaysAndStopsWhenAsked) {
    platform::GameObject* actor = MakeActor({"Hit"}, "Loud", false, true);
    platform::LogCapture log;
    BaseSequence* played = nullptr;
    PlayerOf(actor)->PlaySequence(Record(SequenceTypes::Damage), played);
    played->End(SequenceEndModes::Overriden);
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "<b><color='#05308E'>+++ Play: Hit IsRunning: None CurrentStep: Null "
                             "SequencePlayId: -1 Executer: Loud</color></b>"));
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "<b><color='#3d000f'>--- Stop: Hit IsRunning: None CurrentStep: Null "
                             "SequencePlayId: -1 Executer: Loud Cancelled: Overriden Running Time: "
                             "0</color></b>"));
    EXPECT_EQ(PlayerOf(actor)->ToString(), "[SequencePlayer] Loud Loud");
}

TEST_F(SequencePlayerTest, InstancesGoUnderTheScenesActionContainerWhenThereIsOne) {
    auto* container = platform::GameObject::Create("Actions")->AddComponent<ActionContainer>();
    platform::GameObject* actor = MakeActor({"Hit", "Eat"});
    SequencePlayer* player = PlayerOf(actor);
    ASSERT_EQ(player->Sequences().size(), 2u);
    for (const auto& ref : player->Sequences()) {
        EXPECT_EQ(ref->transform()->parent(), container->transform());
        EXPECT_EQ(ref->Owner(), actor);
    }
    // One made on demand joins them there.
    BaseSequence* played = nullptr;
    ASSERT_FALSE(player->PlaySequence(Record(SequenceTypes::Consume), played, -1).HasErrors());
    ASSERT_FALSE(player->PlaySequence(Record(SequenceTypes::Consume), played, -1).HasErrors());
    ASSERT_EQ(player->Sequences().size(), 3u);
    EXPECT_EQ(played->transform()->parent(), container->transform());
    EXPECT_EQ(played->Owner(), actor);
}

TEST_F(SequencePlayerTest, DestroyingThePlayerDestroysItsInstances) {
    platform::GameObject::Create("Actions")->AddComponent<ActionContainer>();
    platform::GameObject* actor = MakeActor({"Hit", "Eat"});
    SequencePlayer* player = PlayerOf(actor);
    std::vector<platform::Ref<BaseSequence>> instances = player->Sequences();
    platform::Object::Destroy(player);
    Frames(1);
    for (const auto& ref : instances)
        EXPECT_FALSE(ref) << "destroyed with the player, though not below it";
    EXPECT_NE(actor->GetComponent<ActorStateSwitcher>(), nullptr) << "the actor stays";
}

}  // namespace
}  // namespace game::sequences_test
