#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Bounds.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/SoundManager.h"
#include "ui/tooltips/ToolTipAnchor.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/tooltips/TooltipTestSupport.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Rect;
using platform::Vector2;

class ToolTipManagerTest : public testing::TooltipTest {
protected:
    Tooltip* ShowTip(Vector2 centre, Vector2 offset, P position) {
        return m_manager->ShowToolTip(Prefabs::Get("Tip"), MakeTarget(centre), offset, position);
    }
    static void ExpectRect(const Tooltip& tip, Rect expected) {
        const Rect got = tip.MyRectTransform()->worldRect();
        EXPECT_FLOAT_EQ(got.x, expected.x);
        EXPECT_FLOAT_EQ(got.y, expected.y);
        EXPECT_FLOAT_EQ(got.width, expected.width);
        EXPECT_FLOAT_EQ(got.height, expected.height);
    }
};

// A 200 x 100 tooltip next to a 50 x 50 target, inside an 800 x 600 safe area.
TEST_F(ToolTipManagerTest, PlacementPushesOffTheTargetAndBackInsideTheSafeArea) {
    struct Case {
        const char* name;
        P position;
        Vector2 targetCentre, offset;
        Rect expected;
        Vector2 pivot;
        platform::Vector3 push;
    };
    const Case cases[] = {
        {"clear of the target: not pushed",
         P::BottomCenter,
         {400, 300},
         {0, 30},
         {300, 330, 200, 100},
         {0.5f, 0},
         {0, 0, 0}},
        {"overlapping: pushed up onto the target's top",
         P::BottomCenter,
         {400, 300},
         {0, 10},
         {300, 325, 200, 100},
         {0.5f, 0},
         {0, -15, 0}},
        {"over the top edge: flipped below the target",
         P::BottomCenter,
         {400, 550},
         {0, 30},
         {300, 400, 200, 100},
         {0.5f, 1},
         {0, 80, 0}},
        {"over the left edge: flipped to the right",
         P::MiddleRight,
         {100, 300},
         {-30, 0},
         {150, 250, 200, 100},
         {0, 0.5f},
         {-80, 0, 0}},
        {"over the right edge: flipped to the left",
         P::BottomLeft,
         {750, 300},
         {0, 30},
         {500, 330, 200, 100},
         {1, 0},
         {50, 0, 0}},
        {"over the top edge at a corner: clamped to it",
         P::BottomRight,
         {400, 550},
         {0, 30},
         {200, 500, 200, 100},
         {1, 0},
         {0, 80, 0}},
        {"over the bottom edge: clamped to it",
         P::UpperLeft,
         {400, 30},
         {0, 0},
         {425, 0, 200, 100},
         {0, 1},
         {-25, -70, 0}},
        {"middle centre stays over its target",
         P::MiddleCenter,
         {400, 300},
         {0, 0},
         {300, 250, 200, 100},
         {0.5f, 0.5f},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tooltip* tip = ShowTip(c.targetCentre, c.offset, c.position);
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->gameObject()->activeInHierarchy());
        EXPECT_TRUE(tip->IsAlreadyOpened());
        ExpectRect(*tip, c.expected);
        EXPECT_EQ(tip->MyRectTransform()->pivot(), c.pivot);
        EXPECT_EQ(tip->Offset(), c.push);
        tip->Hide(false);
    }
}

TEST_F(ToolTipManagerTest, ArrowPointsFromTheTooltipToItsTargetAndHidesWithIt) {
    struct Case {
        P position;
        Vector2 offset;
        float angle;
    };
    // Pushed left off the target, pushed right by the left edge, above, below.
    const Case cases[] = {{P::MiddleRight, {0, 0}, 180},
                          {P::MiddleRight, {-30, 0}, 0},
                          {P::BottomCenter, {0, 10}, 90},
                          {P::MiddleCenter, {0, 0}, 270}};
    const Vector2 centres[] = {{400, 300}, {100, 300}, {400, 300}, {400, 300}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Tooltip* tip = ShowTip(centres[i], cases[i].offset, cases[i].position);
        GameObject* arrow = m_manager->Arrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->activeSelf());
        EXPECT_EQ(arrow->transform()->parent(), m_layer->transform());
        EXPECT_EQ(arrow->transform()->GetSiblingIndex(), m_layer->transform()->childCount() - 1);
        EXPECT_NEAR(arrow->transform()->localEulerAngles().z, cases[i].angle, 0.01f);
        tip->Hide(false);
        EXPECT_FALSE(arrow->activeSelf());
    }
}

TEST_F(ToolTipManagerTest, OneInstancePerTemplateThatAShownTooltipKeepsItsPlace) {
    Tooltip* tip = ShowTip({400, 300}, {0, 30}, P::BottomCenter);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->transform()->parent(), m_layer->transform());
    EXPECT_EQ(ShowTip({100, 100}, {0, 30}, P::BottomCenter), tip);
    ExpectRect(*tip, {300, 330, 200, 100});

    int hides = 0;
    tip->OnHide.Subscribe(this, [&hides](Tooltip*) { ++hides; });
    m_manager->HideAllTooltips();
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    EXPECT_FALSE(tip->IsAlreadyOpened());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(ShowTip({100, 100}, {0, 30}, P::BottomCenter), tip) << "the same instance again";
    EXPECT_FLOAT_EQ(tip->MyRectTransform()->worldRect().y, 130);
}

TEST_F(ToolTipManagerTest, AnimatedHideRequestLeavesAnUnanimatedTooltipShown) {
    WriteTooltip("Still", "Tooltip", R"(, "m_animated": false)");
    Tooltip* tip = m_manager->ShowToolTip(Prefabs::Get("Still"), MakeTarget({400, 300}), {0, 30},
                                          P::BottomCenter);
    tip->Hide(true);
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    tip->Hide(false);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

TEST_F(ToolTipManagerTest, ShowingOneSingleTooltipHidesTheLastOne) {
    WriteTooltip("First", "JQWTooltip");
    WriteTooltip("Second", "JQWTooltip");
    Tooltip* first = m_manager->ShowToolTip(Prefabs::Get("First"), MakeTarget({200, 300}), {0, 30},
                                            P::BottomCenter);
    Tooltip* plain = ShowTip({600, 300}, {0, 30}, P::BottomCenter);
    Tooltip* second = m_manager->ShowToolTip(Prefabs::Get("Second"), MakeTarget({400, 300}),
                                             {0, 30}, P::BottomCenter);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_TRUE(plain->gameObject()->activeSelf()) << "other kinds stay";
    EXPECT_EQ(JQWTooltip::LastOpenedTooltip(), second);
}

TEST_F(ToolTipManagerTest, WithoutUIRootTheUsableAreaIsEmptyAndLogged) {
    platform::Object::DestroyImmediate(m_ui->gameObject());
    platform::LogCapture log;
    Tooltip* tip = ShowTip({400, 300}, {0, 30}, P::BottomCenter);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "No hud camera found for this tooltip!"));
    EXPECT_EQ(tip->CameraTopRightCorner(), Vector2(0, 0));
}

// A press-and-hold button on a 50 x 50 element.
class TooltipButtonTest : public testing::TooltipTest {
protected:
    void SetUp() override {
        TooltipTest::SetUp();
        m_target = MakeTarget({400, 300}, "Button");
        m_target->gameObject()->AddComponent<platform::Button>();
        m_target->gameObject()->AddComponent<VantorButton>();
        m_button = m_target->gameObject()->AddComponent<JQWTooltipButton>();
        m_button->SetTooltipTemplate(Prefabs::Get("Tip"));
        m_button->SetOffset({0, 30});
        Frames(1);
    }
    bool TipShown() const {
        Tooltip* tip = m_button->InstancedTooltip();
        return tip != nullptr && tip->gameObject()->activeSelf();
    }
    void Hold(int frames) {
        platform::EventSystem::PointerDown(m_target->gameObject());
        Frames(frames, 0.05f);
    }

    platform::RectTransform* m_target = nullptr;
    JQWTooltipButton* m_button = nullptr;
};

TEST_F(TooltipButtonTest, OpensAfterTheHoldTimeAndClosesOnRelease) {
    for (int tap = 0; tap < 3; ++tap) {
        Hold(2);
        platform::EventSystem::PointerUp(m_target->gameObject());
        Frames(10, 0.05f);
        EXPECT_FALSE(TipShown()) << "a quick tap, number " << tap;
    }
    Hold(5);
    ASSERT_TRUE(TipShown());
    EXPECT_FLOAT_EQ(m_button->InstancedTooltip()->MyRectTransform()->worldRect().y, 330);
    platform::EventSystem::PointerUp(m_target->gameObject());
    EXPECT_FALSE(TipShown());
}

TEST_F(TooltipButtonTest, ItsSoundPlaysIn2DOnTheInterfaceGroupAsTheTooltipOpens) {
    const nlohmann::json fields = {{"tooltipSound", "Sounds/Click"}};
    platform::ContentErrors errors;
    platform::JsonReader reader(fields, "button.json", "", errors);
    m_button->Deserialize(reader);
    ASSERT_TRUE(reader.Finish()) << errors.ToString();
    const auto* click = platform::AssetDatabase::Load<platform::AudioClip>("Sounds/Click");
    const auto playedClick = [click] {
        std::vector<const platform::AudioSource*> played;
        for (const auto& source : SoundManager::Instance()->GeneralPool().GetPool())
            if (source && source->clip() == click && source->playCount() > 0)
                played.push_back(source.Get());
        return played;
    };
    Hold(2);
    EXPECT_TRUE(playedClick().empty()) << "not before the hold time";
    Frames(3, 0.05f);
    ASSERT_TRUE(TipShown());
    const auto played = playedClick();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0]->spatialBlend(), 0.0f);
    EXPECT_EQ(played[0]->outputAudioMixerGroup(), SoundManager::Mixer().FindGroup("UI"));
}

TEST_F(TooltipButtonTest, ButtonWithoutTemplateOrButtonComplains) {
    m_button->SetTooltipTemplate(nullptr);
    platform::LogCapture log;
    Hold(5);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] No tooltip prefab assigned in this tooltip Button "));
    GameObject* bare = MakeImage(m_canvas, "Bare", {0, 0, 10, 10});
    bare->AddComponent<JQWTooltipButton>();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Tooltips need a button component"));
}

}  // namespace
}  // namespace game
