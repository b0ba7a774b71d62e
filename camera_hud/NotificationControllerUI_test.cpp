/*
 * Drives the controller with banners whose timelines last 2, 1 and 1.5 seconds, steps the engine
 * in fixed frames and reads from the directors which banner has started. Two tests call the event
 * methods directly and so need no player. The third checks that subscribing waits for a main local
 * player and that destroying the controller's object unsubscribes it.
 */
#include "camera_hud/NotificationControllerUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/progress/LevelUpUI.h"
#include "flow/GameController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"
#include "world_map/QuestManager.h"
#include "world_map/QuestNotificationUI.h"

namespace game {
namespace {

using platform::GameObject;
using platform::PlayableDirector;

// Exact in binary, so the pause adds up without rounding.
constexpr float kFrame = 0.125f;

class NotificationControllerUITest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The main local player is static state that outlives a test. One left over from before
        // would end the controller's wait at once, so it is cleared here and again in TearDown.
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        quests = GameObject::Create("Quests")->AddComponent<QuestManager>();
        GameObject* root = GameObject::Create("Notifications");
        levelUpDirector = MakeDirector(root, "LevelUp", 2.0);
        levelUp = levelUpDirector->gameObject()->AddComponent<LevelUpUI>();
        levelUp->SetParts(levelUpDirector, nullptr, nullptr, nullptr);
        GameObject* questObject = GameObject::Create("Quest");
        questObject->transform()->SetParent(root->transform(), false);
        // Each quest banner has its own director, so a playing timeline tells which of the two was
        // started.
        newQuestDirector = MakeDirector(questObject, "NewQuest", 1.0);
        completedDirector = MakeDirector(questObject, "Completed", 1.5);
        questBanner = questObject->AddComponent<QuestNotificationUI>();
        questBanner->SetDirectors(newQuestDirector, completedDirector);
        controller = root->AddComponent<NotificationControllerUI>();
        // Set before the first frame is stepped, so the banners are in place when Start resolves
        // them.
        controller->SetBanners(levelUp, questBanner);
    }
    void TearDown() override {
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        EngineTest::TearDown();
    }

    static PlayableDirector* MakeDirector(GameObject* parent, const char* name, double seconds) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* director = go->AddComponent<PlayableDirector>();
        director->SetDuration(seconds);
        return director;
    }

    // Steps frames and notes, for each banner, the time of the frame in
    // which its timeline started playing (-1: never).
    std::vector<float> StartTimes(int frames) {
        const std::vector<PlayableDirector*> directors = {levelUpDirector, newQuestDirector,
                                                          completedDirector};
        // Results keep the order of the directors: level-up, new quest, completed.
        std::vector<float> started(directors.size(), -1.0f);
        for (int frame = 1; frame <= frames; ++frame) {
            Frames(1, kFrame);
            for (size_t i = 0; i < directors.size(); ++i) {
                // The negative check keeps the first sighting, so later frames of the same
                // playback don't overwrite it.
                if (started[i] < 0.0f && directors[i]->isPlaying())
                    started[i] = static_cast<float>(frame) * kFrame;
            }
        }
        return started;
    }

    QuestManager* quests = nullptr;
    PlayableDirector* levelUpDirector = nullptr;
    PlayableDirector* newQuestDirector = nullptr;
    PlayableDirector* completedDirector = nullptr;
    LevelUpUI* levelUp = nullptr;
    QuestNotificationUI* questBanner = nullptr;
    NotificationControllerUI* controller = nullptr;
};

TEST_F(NotificationControllerUITest,
       EventsOfOneFramePlayInArrivalOrderEachAfterThePreviousAndItsPause) {
    Frames(1, kFrame);
    controller->OnLevelUp(3, 4, PointsData(1, 2));
    controller->ExperienceAdded(10.0f, 100.0f);
    controller->NewQuestDiscovered(nullptr);
    controller->QuestCompleted(nullptr);
    // No frame has run since the events arrived, so nothing has been taken from the queue yet.
    EXPECT_EQ(controller->QueuedCount(), 3u) << "experience alone is never announced";

    // 64 frames make 8 s. The three starts need about 0.125 + 2.625 + 1.625 = 4.375 s even when
    // both waits end a frame late.
    const std::vector<float> started = StartTimes(64);
    ASSERT_GT(started[0], 0.0f);
    EXPECT_FLOAT_EQ(started[0], kFrame) << "idle: the first banner starts in the next frame";
    // Each waits its predecessor's length plus 0.5 s, counted from the frame
    // after it started: at most one frame late.
    EXPECT_NEAR(started[1] - started[0], 2.0f + 0.5f, kFrame + 1e-4f);
    // The lower bound catches a banner that cuts into its predecessor or its pause, which the
    // tolerance above would let through by up to a frame.
    EXPECT_GE(started[1] - started[0], 2.5f - 1e-4f);
    EXPECT_NEAR(started[2] - started[1], 1.0f + 0.5f, kFrame + 1e-4f);
    EXPECT_GE(started[2] - started[1], 1.5f - 1e-4f);
    // An element leaves the queue when its banner starts, so this holds without waiting for the
    // last one to end.
    EXPECT_EQ(controller->QueuedCount(), 0u);
}

TEST_F(NotificationControllerUITest, AnEventLongAfterTheLastBannerPlaysInTheNextFrame) {
    // Queued before the controller's first frame: enqueuing depends on neither Start nor a player.
    controller->NewQuestDiscovered(nullptr);
    Frames(1, kFrame);
    EXPECT_TRUE(newQuestDirector->isPlaying());
    // 50 frames make 6.25 s, against 1.0 + 0.5 s for the banner and its pause.
    Frames(50, kFrame);  // the banner and its pause are long over
    controller->QuestCompleted(nullptr);
    Frames(1, kFrame);
    EXPECT_TRUE(completedDirector->isPlaying());
}

TEST_F(NotificationControllerUITest, ListensToTheQuestManagerOnceAMainPlayerExists) {
    Frames(3, kFrame);
    EXPECT_EQ(controller->GetSurvivorPlayer(), nullptr);
    // RemoveListener doubles as a probe: its result tells whether the controller was registered.
    EXPECT_FALSE(quests->RemoveListener(controller)) << "not before a main player exists";
    GameController* game = GameObject::Create("Game")->AddComponent<GameController>();
    SurvivorPlayer* me = game->RegisterNewPlayer(true, "Me", "me", 1, 1.0f, Teams::TeamA);
    Frames(2, kFrame);
    EXPECT_EQ(controller->GetSurvivorPlayer(), me);
    EXPECT_TRUE(quests->RemoveListener(controller));
    // The probe above took the controller off the list. It is put back so that the last check
    // depends on OnDestroy; otherwise that check would pass even if nothing unsubscribed.
    EXPECT_TRUE(quests->AddListener(controller));
    platform::Object::Destroy(controller->gameObject());
    Frames(1, kFrame);
    EXPECT_FALSE(quests->RemoveListener(controller)) << "a destroyed banner queue stops listening";
}

}  // namespace
}  // namespace game
