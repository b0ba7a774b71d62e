#include <gtest/gtest.h>

#include "actors/progress/ExperienceGainUI.h"
#include "actors/progress/LevelUpUI.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "player/PointsData.h"

using namespace game;

namespace {

class ProgressUITest : public platform::testkit::EngineTest {
protected:
    template <class T>
    T* Child(platform::GameObject* parent, const char* name) {
        platform::GameObject* child = platform::GameObject::Create(name);
        child->transform()->SetParent(parent->transform());
        return child->AddComponent<T>();
    }
};

TEST_F(ProgressUITest, ASecondGainRestartsTheLabelWhichHidesWhenTheSecondRunEnds) {
    platform::GameObject* object = platform::GameObject::Create("ExperienceGain");
    auto* director = object->AddComponent<platform::PlayableDirector>();
    director->SetDuration(1.0);
    auto* label = Child<VantorText>(object, "Label");
    auto* gain = object->AddComponent<ExperienceGainUI>();
    gain->SetParts(label, director);
    Frames(1);
    EXPECT_FALSE(object->activeSelf());  // nothing played yet

    gain->Play("25");
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(label->GetUnfixedText(), "+25 XP");
    Frames(30);  // 0.6 s
    gain->Play("10");
    EXPECT_EQ(label->GetUnfixedText(), "+10 XP");
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    Frames(40);  // 0.8 s into the second run: past the first run's end
    EXPECT_TRUE(object->activeSelf());
    Frames(12);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(ProgressUITest, GainWithoutAnAnimationLogsAndStillShowsTheText) {
    platform::GameObject* object = platform::GameObject::Create("ExperienceGain");
    auto* label = Child<VantorText>(object, "Label");
    auto* gain = object->AddComponent<ExperienceGainUI>();
    gain->SetParts(label, nullptr);
    platform::LogCapture capture;
    gain->Play("3");
    EXPECT_TRUE(capture.Contains(platform::LogType::Error,
                                 "[ERROR]: The playable director does not exist"));
    EXPECT_EQ(label->GetUnfixedText(), "+3 XP");
}

TEST_F(ProgressUITest, LevelUpBannerShowsLevelAndPointsForItsAnimationsLength) {
    platform::GameObject* object = platform::GameObject::Create("LevelUp");
    auto* director = object->AddComponent<platform::PlayableDirector>();
    director->SetDuration(0.5);
    auto* level = Child<VantorText>(object, "Level");
    auto* ability = Child<VantorText>(object, "Ability");
    auto* learning = Child<VantorText>(object, "Learning");
    auto* banner = object->AddComponent<LevelUpUI>();
    EXPECT_FALSE(object->activeSelf());  // hides when created
    banner->SetParts(director, level, ability, learning);

    banner->LevelUp(7, PointsData{2, 1});
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(director->isPlaying());
    EXPECT_FLOAT_EQ(banner->GetTimeLenght(), 0.5f);
    EXPECT_EQ(level->GetUnfixedText(), "7");
    // Without a localization manager a key reads as itself.
    EXPECT_EQ(ability->GetUnfixedText(), "+2 ABILITY_POINT_KEY");
    EXPECT_EQ(learning->GetUnfixedText(), "+1 LEARNING_POINT_NAME");
    EXPECT_FALSE(banner->HasFinished());
    Frames(24);
    EXPECT_TRUE(object->activeSelf());
    Frames(3);
    EXPECT_TRUE(banner->HasFinished());
    EXPECT_FALSE(object->activeSelf());
}

}  // namespace
