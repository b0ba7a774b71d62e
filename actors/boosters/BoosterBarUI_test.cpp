#include "actors/boosters/BoosterBarUI.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/boosters/BoosterButton.h"
#include "actors/boosters/BoosterController.h"
#include "actors/boosters/BoosterIconUI.h"
#include "actors/boosters/PriorityIconUI.h"
#include "actors/boosters/ReorderInfoIconController.h"
#include "items/tasks/TimeManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "ui/widgets/VantorButton.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

constexpr const char* kIconTemplate = R"({"name": "BoosterIcon",
    "components": [{"type": "BoosterIconUI", "m_sprite": "Sprite", "m_fillImage": "Fill",
                    "m_priority": 5}],
    "children": [{"name": "Sprite", "components": [{"type": "Image"}]},
                 {"name": "Fill", "components": [{"type": "Image"}]}]})";

class BoosterBarTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Clock::SetUtcNow({2026, 1, 1, 8, 0, 0, 0, platform::DateTimeKind::Utc});
        WriteFile("templates/BoosterIcon.json", kIconTemplate);
        m_speed.m_boosterType = BoosterTypes::Speed;
        m_speed.m_icon = "speed_icon";
        m_vital.m_boosterType = BoosterTypes::Vital;
        m_vital.m_icon = "vital_icon";
        m_regeneration.m_boosterType = BoosterTypes::Regeneration;

        platform::GameObject::Create("Clock")->AddComponent<TimeManager>();
        m_survivor = platform::GameObject::Create("Survivor");
        m_controller = m_survivor->AddComponent<BoosterController>();
        m_controller->Initialize(&m_record);

        platform::GameObject* icons = platform::GameObject::Create("Icons");
        m_reorder = icons->AddComponent<ReorderInfoIconController>();
        m_reorder->SetIconParent(icons->transform());
        m_condition = platform::GameObject::Create("Condition");
        m_condition->transform()->SetParent(icons->transform());
        m_condition->AddComponent<PriorityIconUI>()->SetPriority(10);
        platform::GameObject* templateObject =
            platform::Instantiate("BoosterIcon", icons->transform());
        ASSERT_NE(templateObject, nullptr);
        m_template = templateObject->GetComponent<BoosterIconUI>();

        m_bar = platform::GameObject::Create("Bar")->AddComponent<BoosterBarUI>();
        m_bar->SetTemplate(m_template, "BoosterIcon");
        m_bar->SetReorderInfoIconController(m_reorder);
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::Clock::UseSystemClock();
    }

    std::vector<BoosterIconUI*> Visible() const {
        std::vector<BoosterIconUI*> visible;
        for (const auto& icon : m_bar->BoosterIcons()) {
            if (icon->gameObject()->activeSelf())
                visible.push_back(icon.Get());
        }
        return visible;
    }

    BoosterSO m_speed;
    BoosterSO m_vital;
    BoosterSO m_regeneration;
    BoosterDataList m_record;
    platform::GameObject* m_survivor = nullptr;
    BoosterController* m_controller = nullptr;
    ReorderInfoIconController* m_reorder = nullptr;
    platform::GameObject* m_condition = nullptr;
    BoosterIconUI* m_template = nullptr;
    BoosterBarUI* m_bar = nullptr;
};

TEST_F(BoosterBarTest, InitializeHidesTheTemplateMakesTwoCopiesAndShowsRunningBoosters) {
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});
    m_bar->Initialize(*m_survivor);

    ASSERT_TRUE(m_bar->Initialized());
    EXPECT_FALSE(m_template->gameObject()->activeSelf());
    ASSERT_EQ(m_bar->BoosterIcons().size(), 2u);
    const auto visible = Visible();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0], m_bar->BoosterIcons().back().Get());  // the last free copy
    EXPECT_EQ(visible[0]->transform()->parent(), m_template->transform()->parent());
    EXPECT_EQ(visible[0]->BoosterType(), BoosterTypes::Speed);
    EXPECT_EQ(visible[0]->Sprite()->sprite(), "speed_icon");
    EXPECT_EQ(visible[0]->FillImage()->fillAmount(), 0.0f);
    EXPECT_EQ(m_controller->BoosterListeners(), std::vector<IBoosterListener*>{m_bar});

    Frames(20, 0.25f);
    EXPECT_NEAR(visible[0]->FillImage()->fillAmount(), 0.5f, 0.03f);
}

TEST_F(BoosterBarTest, AThirdBoosterGrowsTheBarAndTheInfoIconsAreReorderedAgain) {
    m_bar->Initialize(*m_survivor);
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});
    m_controller->ApplyBooster({&m_vital, 10.0f, 0.0f});
    ASSERT_EQ(m_bar->BoosterIcons().size(), 2u);
    platform::Transform* parent = m_condition->transform()->parent();
    ASSERT_EQ(parent->GetChild(parent->childCount() - 1), m_condition->transform());

    m_controller->ApplyBooster({&m_regeneration, 10.0f, 0.0f});
    EXPECT_EQ(m_bar->BoosterIcons().size(), 3u);
    EXPECT_EQ(Visible().size(), 3u);
    // The new copy came last; the reorder put the higher priority behind it.
    EXPECT_EQ(parent->GetChild(parent->childCount() - 1), m_condition->transform());
    EXPECT_EQ(ReorderInfoIconController::Compare(m_template->gameObject(), m_condition), -1);
    EXPECT_EQ(ReorderInfoIconController::Compare(m_condition, m_template->gameObject()), 1);
    EXPECT_EQ(ReorderInfoIconController::Compare(m_condition, m_bar->gameObject()), 0);
}

TEST_F(BoosterBarTest, MergedBoosterKeepsItsIconAndRemovedOneFreesItForTheNext) {
    m_bar->Initialize(*m_survivor);
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});
    BoosterIconUI* icon = Visible().at(0);
    Frames(20, 0.25f);
    ASSERT_LT(icon->FillImage()->fillAmount(), 0.6f);

    m_controller->ApplyBooster({&m_speed, 20.0f, 0.0f});
    EXPECT_EQ(Visible(), std::vector<BoosterIconUI*>{icon});
    Frames(1, 0.25f);
    EXPECT_GT(icon->FillImage()->fillAmount(), 0.98f);

    m_controller->ApplyBooster({&m_vital, 1.0f, 0.0f});
    ASSERT_EQ(Visible().size(), 2u);
    BoosterIconUI* vitalIcon = Visible()[0] == icon ? Visible()[1] : Visible()[0];
    Frames(3, 0.25f);  // ends when at most half a second remains
    EXPECT_EQ(Visible(), std::vector<BoosterIconUI*>{icon});
    EXPECT_EQ(vitalIcon->BoosterType(), BoosterTypes::Vital);  // hidden, record kept

    m_controller->ApplyBooster({&m_regeneration, 5.0f, 0.0f});
    EXPECT_TRUE(vitalIcon->gameObject()->activeSelf());
    EXPECT_EQ(vitalIcon->BoosterType(), BoosterTypes::Regeneration);
    EXPECT_EQ(m_bar->BoosterIcons().size(), 2u);
}

TEST_F(BoosterBarTest, MissingCollaboratorsLeaveTheBarUninitialised) {
    platform::GameObject* other = platform::GameObject::Create("NoBoosters");
    {
        LogCapture capture;
        m_bar->Initialize(*other);
        EXPECT_TRUE(capture.Contains(LogType::Error, "[ERROR] Need a booster controller."));
    }
    EXPECT_FALSE(m_bar->Initialized());
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});
    EXPECT_TRUE(Visible().empty());

    auto* bare = platform::GameObject::Create("Bare")->AddComponent<BoosterBarUI>();
    LogCapture capture;
    bare->Initialize(*m_survivor);
    EXPECT_TRUE(capture.Contains(LogType::Error, "[ERROR] Missing Reorder Info Icon Controller"));
    EXPECT_FALSE(bare->Initialized());
    EXPECT_TRUE(m_controller->BoosterListeners().empty());
}

TEST_F(BoosterBarTest, DestroyedBarStopsListening) {
    m_bar->Initialize(*m_survivor);
    platform::Object::Destroy(m_bar->gameObject());
    Frames(1);
    EXPECT_TRUE(m_controller->BoosterListeners().empty());
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});  // no one left to tell
    EXPECT_EQ(m_record.size(), 1u);
}

TEST_F(BoosterBarTest, BoosterButtonGrantsItsBoosterOnClickWhileEnabled) {
    platform::GameObject* object = platform::GameObject::Create("Grant");
    auto* button = object->AddComponent<VantorButton>();
    auto* grant = object->AddComponent<BoosterButton>();
    grant->SetBooster({&m_speed, 30.0f, 0.0f});
    object->SetActive(false);
    grant->Initialize(m_controller);
    EXPECT_TRUE(object->activeSelf());

    button->OnClickEvent.Invoke(object);
    ASSERT_EQ(m_record.size(), 1u);
    EXPECT_EQ(m_record[0]->BoosterType(), BoosterTypes::Speed);

    grant->SetEnabled(false);
    grant->SetBooster({&m_vital, 30.0f, 0.0f});
    button->OnClickEvent.Invoke(object);
    EXPECT_EQ(m_record.size(), 1u);
}

}  // namespace
