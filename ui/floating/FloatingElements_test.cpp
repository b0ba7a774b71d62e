/*
 * Checks the floating task bars, gather labels and action bubbles by running them in a small scene
 * with simulated frames. The base fixture writes templates and texts to a test folder, builds a
 * canvas with a manager, and restores the global settings afterwards; the bubble fixture adds one
 * registered bubble to that. Tests call the manager or helper, step time with Frames(count,
 * seconds per frame) and then read the visible state. Frame counts are chosen around the expected
 * durations, so changing a duration or a step means recalculating them. Objects expected to
 * disappear are held through Ref, which tests false after their destruction.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/pools/Prefabs.h"
#include "items/definitions/InventoryItemSO.h"
#include "online/NakamaSessionManager.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/UiTesting.h"
#include "ui/floating/FloatingLabelHelper.h"
#include "ui/floating/FloatingLabelUI.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIContextualAction.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/floating/GenericFloatingTaskUI.h"
#include "ui/localization/LocalizationManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Fills the inherited name key and icon directly, so a test can have an item without loading a
// definition.
struct TestItem : InventoryItemSO {
    TestItem(std::string nameKey, std::string icon) {
        m_nameKey = std::move(nameKey);
        m_icon = std::move(icon);
    }
};

// A floating manager on its canvas with a main camera, the task bar and
// label templates, and English texts.
class FloatingElementsTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        // The data path has to point at the test folder before the localization manager is created
        // and the templates are fetched, since both rely on files written there.
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN", "WOOD_KEY,Wood\n");
        GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        // The m_slider entry refers to the child by its name, so "Bar" must match in both places.
        WriteFile("templates/TaskBar.json", R"({"name": "TaskBar", "components": [
            {"type": "RectTransform"}, {"type": "FloatingUI"}, {"type": "CanvasGroup"},
            {"type": "GenericFloatingTaskUI", "m_slider": "Bar"}],
          "children": [{"name": "Bar", "components": [{"type": "RectTransform"},
            {"type": "Slider"}]}]})");
        // Text and Icon are likewise wired by child name. The text colour set here is the one the
        // gather label test expects to find unchanged.
        WriteFile("templates/GatherLabel.json", R"({"name": "GatherLabel", "components": [
            {"type": "RectTransform"}, {"type": "FloatingUI"},
            {"type": "FloatingLabelUI", "m_quantityLabel": "Text", "m_icon": "Icon"}],
          "children": [{"name": "Text", "components": [{"type": "RectTransform"},
            {"type": "Text", "color": [0.2, 0.4, 0.6, 1]}]},
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<platform::Camera>();
        m_canvas = MakeCanvas("Floating");
        m_manager = m_canvas->gameObject()->AddComponent<FloatingUIManager>();
        m_manager->SetGenericTaskPrefab(Prefabs::Get("TaskBar"));
        // One frame passes before any test body or derived setup continues.
        Frames(1);
    }
    void TearDown() override {
        // Time scale, clock and data path outlive a single test. Resetting them here instead of at
        // the end of a test body also covers a test that a failed ASSERT has cut short.
        platform::Time::SetTimeScale(1.0f);
        platform::Clock::UseSystemClock();
        platform::Application::SetDataPath(m_previousDataPath);
        UiTest::TearDown();
    }

    static GameObject* Find(std::string_view name) { return GameObject::Find(name); }

    platform::Canvas* m_canvas = nullptr;
    FloatingUIManager* m_manager = nullptr;

private:
    // The path in force before SetUp, put back by TearDown.
    std::filesystem::path m_previousDataPath;
};

TEST_F(FloatingElementsTest, TaskBarOverAPointFillsFadesAndGoesWithItsDummy) {
    GenericFloatingTaskUI* bar = m_manager->CreateGenericTask(Vector3(1.0f, 0.0f, 10.0f), 2.0f);
    ASSERT_NE(bar, nullptr);
    // Held by Ref because the dummy is to be destroyed during the test, and a raw pointer could
    // not show that.
    platform::Ref<GameObject> dummy = Find("Task Dummy");
    ASSERT_TRUE(dummy);
    EXPECT_EQ(bar->FollowToDestroy.Get(), dummy.Get());
    EXPECT_EQ(bar->FloatingUI()->TransformToFollow(), dummy->transform());
    EXPECT_EQ(dummy->transform()->position().x, 1.0f);
    EXPECT_EQ(bar->Value(), 0.0f);
    platform::Ref<GameObject> barObject = bar->gameObject();

    const float dt = 1.0f / 60.0f;
    // 60 frames of 1/60 s make 1 s of the 2 s duration, hence 0.5. The tolerance of 0.02 equals
    // 0.04 s, a little over two frames.
    Frames(60, dt);
    EXPECT_NEAR(bar->Value(), 0.5f, 0.02f);
    // 121 frames in all make about 2.017 s, one frame more than the duration, so rounding in the
    // summed steps can't leave the bar just short of full.
    Frames(61, dt);
    EXPECT_EQ(bar->Value(), 1.0f);
    EXPECT_TRUE(bar->IsFadingOut());
    // Full for the whole fade of 0.25 s, then gone with the dummy.
    Frames(13, dt);
    ASSERT_TRUE(barObject);
    EXPECT_EQ(bar->Value(), 1.0f);
    // 13 frames are about 0.217 s of the 0.25 s fade, which leaves an alpha of roughly 0.13 if it
    // falls evenly. The 4 frames after that bring the total to about 0.283 s, past the end of the
    // fade.
    EXPECT_LT(bar->Alpha(), 0.2f);
    Frames(4, dt);
    EXPECT_FALSE(barObject);
    EXPECT_FALSE(dummy);
}

TEST_F(FloatingElementsTest, TaskBarWithoutDurationStaysWhereItsOwnerPutsIt) {
    GenericFloatingTaskUI* bar = m_manager->CreateGenericTask(Vector3(0.0f, 0.0f, 10.0f), 0.0f);
    ASSERT_NE(bar, nullptr);
    // A duration of zero turns the automatic filling off, so the value changes only through
    // SetValue.
    EXPECT_FALSE(bar->IsInAutoMode());
    bar->SetValue(0.4f);
    // 30 s of frames show that such a bar neither advances nor fades by itself.
    Frames(300, 0.1f);
    EXPECT_EQ(bar->Value(), 0.4f);
    EXPECT_EQ(bar->Alpha(), 1.0f);

    // A destroyed bar takes its dummy along, by whatever path it goes.
    platform::Ref<GameObject> dummy = bar->FollowToDestroy;
    platform::Object::Destroy(bar->gameObject());
    // The dummy goes as a consequence of the bar's destruction, so frames have to pass before it
    // is checked.
    Frames(2);
    EXPECT_FALSE(dummy);
}

TEST_F(FloatingElementsTest, TaskBarOverAMovingObjectFollowsItWithTheDynamicOffset) {
    // Without a transform to follow, the call returns null and must not leave a dummy behind
    // either, which the next check confirms.
    EXPECT_EQ(m_manager->CreateGenericTask(nullptr, Vector3(0, 1, 0), 1.0f), nullptr);
    EXPECT_EQ(Find("Task Dummy"), nullptr);

    GameObject* survivor = GameObject::Create("Survivor");
    GenericFloatingTaskUI* bar =
        m_manager->CreateGenericTask(survivor->transform(), Vector3(0, 2.5f, 0), 1.0f);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->FloatingUI()->TransformToFollow(), survivor->transform());
    EXPECT_EQ(bar->FloatingUI()->DynamicOffset().y, 2.5f);
    ASSERT_TRUE(bar->FollowToDestroy);
    // The bar still gets a dummy, but the height of 2.5 is carried by the dynamic offset and not
    // by the dummy, whose y stays 0.
    EXPECT_EQ(bar->FollowToDestroy->transform()->position().y, 0.0f);
}

TEST_F(FloatingElementsTest, TaskBarTimeMergesPausesAndCancels) {
    struct Case {
        float duration;
        float timeLeft;
        float expectedDuration;
        float expectedTimer;
    };
    // Time left beyond the duration stretches it: 3 s with 5 s left becomes a duration of 5 with
    // the timer at 0. Otherwise the duration stays and the timer moves to the difference: 3 s with
    // 1 s left puts it at 2. Equal values are the boundary, with the timer at 0.
    const Case cases[] = {
        {3.0f, 5.0f, 5.0f, 0.0f}, {3.0f, 1.0f, 3.0f, 2.0f}, {3.0f, 3.0f, 3.0f, 0.0f}};
    for (const Case& c : cases) {
        GenericFloatingTaskUI* bar = m_manager->CreateGenericTask(Vector3(), c.duration);
        ASSERT_NE(bar, nullptr);
        bar->SetTimeLeft(c.timeLeft);
        EXPECT_EQ(bar->Duration(), c.expectedDuration);
        EXPECT_EQ(bar->Timer(), c.expectedTimer);
    }

    GenericFloatingTaskUI* bar = m_manager->CreateGenericTask(Vector3(), 2.0f);
    platform::Ref<GameObject> barObject = bar->gameObject();
    // 1 s of a 2 s bar has run, so the pause catches it about half full, with room to move either
    // way.
    Frames(10, 0.1f);
    bar->SetPause(true);
    const float paused = bar->Value();
    Frames(10, 0.1f);
    EXPECT_EQ(bar->Value(), paused) << "a paused bar keeps its value";

    bar->Cancel();
    EXPECT_TRUE(bar->IsUnwinding());
    // A single short frame shows the value falling in steps: it is below the paused value but has
    // not dropped straight to zero.
    Frames(1, 0.05f);
    EXPECT_LT(bar->Value(), paused) << "a cancelled bar runs backward, paused or not";
    EXPECT_GE(bar->Value(), 0.065f);
    // With the frame above this makes 0.35 s, by which time the unwound bar must have destroyed
    // itself. That is why the object is held by Ref and bar is not touched afterwards.
    Frames(6, 0.05f);
    EXPECT_FALSE(barObject);

    // A completed bar is not unwound by a late cancel.
    GenericFloatingTaskUI* done = m_manager->CreateGenericTask(Vector3(), 0.5f);
    // 0.6 s completes the 0.5 s bar but stays well inside its 0.25 s fade, so the bar still exists
    // for the checks that follow.
    Frames(6, 0.1f);
    ASSERT_TRUE(done->IsFadingOut());
    done->Cancel();
    EXPECT_FALSE(done->IsUnwinding());
    Frames(1, 0.02f);
    EXPECT_EQ(done->Value(), 1.0f);
}

TEST_F(FloatingElementsTest, UtcTaskBarCountsTheTimeTheAppSpentAwayOnce) {
    // The clock is fixed, so the time away is exactly the difference between the two values set in
    // this test.
    platform::Clock::SetUtcNow(platform::DateTime(2026, 1, 1, 12, 0, 0));
    GenericFloatingTaskUI* bar = m_manager->CreateGenericTask(Vector3(), 20.0f);
    bar->UseUTC = true;
    platform::Time::SetTimeScale(0.0f);  // unscaled time still counts
    // The bar lasts 20 s, longer than all the time counted here, so it can't complete and vanish
    // midway.
    Frames(10, 0.1f);
    EXPECT_NEAR(bar->Timer(), 1.0f, 1e-4f);

    // A return with no departure before it counts nothing.
    platform::Engine::SetApplicationFocus(true);
    Frames(1, 0.1f);
    EXPECT_NEAR(bar->Timer(), 1.1f, 1e-4f);

    // Leaving and returning each arrive as two events, focus and pause, around the same 10 s gap.
    // Counting both pairs would add 20 s, while the expected timer is 1.1 + 10 + 0.1 = 11.2.
    platform::Engine::SetApplicationFocus(false);
    platform::Engine::SetApplicationPaused(true);
    platform::Clock::SetUtcNow(platform::DateTime(2026, 1, 1, 12, 0, 10));
    platform::Engine::SetApplicationPaused(false);
    platform::Engine::SetApplicationFocus(true);
    Frames(1, 0.1f);
    EXPECT_NEAR(bar->Timer(), 11.2f, 1e-3f) << "10 s away, counted once, plus the frame";
    // One more plain frame shows that the time away is not added again later.
    Frames(1, 0.1f);
    EXPECT_NEAR(bar->Timer(), 11.3f, 1e-3f);
}

TEST_F(FloatingElementsTest, LabelIconShowsOnlyWithAnIconAndTakesTheColourUnlessAvoided) {
    auto* label = m_manager->RegisterAndInstantiateFloatingObject<FloatingLabelUI>(
        Prefabs::Get("GatherLabel"), GameObject::Create("Target")->transform(), false);
    ASSERT_NE(label, nullptr);
    // An empty icon name switches the icon object off, and a later call with a name must switch it
    // on again, since labels are reused.
    label->SetText("12", "");
    EXPECT_EQ(label->QuantityLabel()->text(), "12");
    EXPECT_FALSE(label->Icon()->gameObject()->activeSelf());
    label->SetText("13", "Icons/Skull");
    EXPECT_TRUE(label->Icon()->gameObject()->activeSelf());
    EXPECT_EQ(label->Icon()->sprite(), "Icons/Skull");

    const platform::Color red(1, 0, 0, 1);
    // The last argument decides whether the icon is kept out of the tint. The second call follows
    // a red one, so it also proves that the icon is set back to white and not merely left alone.
    label->SetText("-5", red, "Icons/Skull", false);
    EXPECT_EQ(label->QuantityLabel()->color(), red);
    EXPECT_EQ(label->Icon()->color(), red);
    label->SetText("-6", red, "Icons/Skull", true);
    EXPECT_EQ(label->Icon()->color(), platform::Color::white());
}

TEST_F(FloatingElementsTest, LabelSwitchesOffAfterTheNewestDelayAndIsThenFreeForItsPool) {
    auto* label = m_manager->RegisterAndInstantiateFloatingObject<FloatingLabelUI>(
        Prefabs::Get("GatherLabel"), GameObject::Create("Target")->transform(), false);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->CanBeRecycled());
    label->Recycle(1.0f);
    Frames(5, 0.1f);
    label->Recycle(2.0f);
    // 1.5 s after the first request its 1 s delay would long have run out, while the second has
    // used only 1 s of its 2 s.
    Frames(10, 0.1f);
    EXPECT_TRUE(label->gameObject()->activeSelf()) << "only the second delay counts";
    // Brings the second delay to 2.1 s, just past its end.
    Frames(11, 0.1f);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_TRUE(label->CanBeRecycled());
    // A lock keeps the label from being reused even though it is already switched off.
    label->SetRecycleLock(1);
    EXPECT_FALSE(label->CanBeRecycled());
    EXPECT_EQ(m_manager->FloatingObjects().size(), 1u) << "switched off, not destroyed";
}

TEST_F(FloatingElementsTest, GatherLabelShowsAmountAndNameAboveTheSourceForItsDelay) {
    // The key is resolved through the LOC_EN file written in SetUp, which is why the label below
    // reads "Wood".
    const TestItem wood("WOOD_KEY", "Icons/Wood");
    GameObject* source = GameObject::Create("Tree");
    source->transform()->SetPosition({0.0f, 0.0f, 10.0f});

    // No helper yet: nothing is shown.
    FloatingLabelHelper::ShowGatherItemLabel(&wood, 3, source->transform(), 1.0f, 0.5f);
    EXPECT_TRUE(m_manager->FloatingObjects().empty());

    auto* helper = GameObject::Create("Labels")->AddComponent<FloatingLabelHelper>();
    helper->SetGatherLabel(Prefabs::Get("GatherLabel"));
    FloatingLabelHelper::ShowGatherItemLabel(&wood, 3, source->transform(), 1.0f, 0.5f);
    ASSERT_EQ(m_manager->FloatingObjects().size(), 1u);
    FloatingUI* floating = m_manager->FloatingObjects()[0].Get();
    auto* label = floating->GetComponent<FloatingLabelUI>();
    EXPECT_EQ(label->QuantityLabel()->text(), "<color=#88C564>+3</color> Wood");
    // The green markup applies to the amount only, and the label's own colour stays as the
    // template has it.
    EXPECT_EQ(label->QuantityLabel()->color(), platform::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(label->Icon()->sprite(), "Icons/Wood");
    EXPECT_EQ(floating->Offset().y, 2.5f);
    // 1.1 s is longer than either of the two numbers passed to the call.
    Frames(11, 0.1f);
    EXPECT_FALSE(label->gameObject()->activeSelf());

    // Without a manager nothing is made.
    platform::Object::DestroyImmediate(m_manager->gameObject());
    FloatingLabelHelper::ShowGatherItemLabel(&wood, 3, source->transform(), 1.0f, 0.0f);
    EXPECT_EQ(Find("GatherLabel"), nullptr);
}

// An active bubble with a 0.4 s candidate animation and two tinted images.
class ActionBubbleTest : public FloatingElementsTest {
protected:
    // The base setup runs first because the bubble is registered with the manager made there. The
    // director is given its 0.4 s length before it is handed to the bubble, and the tests below
    // count on that length.
    void SetUp() override {
        FloatingElementsTest::SetUp();
        GameObject* go = GameObject::Create("Bubble");
        go->AddComponent<platform::RectTransform>();
        go->AddComponent<FloatingUI>();
        m_director = go->AddComponent<platform::PlayableDirector>();
        m_director->SetDuration(0.4);
        m_icon = MakeImage(go, "Icon", {0, 0, 10, 10})->GetComponent<platform::Image>();
        m_frame = MakeImage(go, "Frame", {0, 0, 10, 10})->GetComponent<platform::Image>();
        m_bubble = go->AddComponent<FloatingUIContextualAction>();
        m_bubble->SetIconImage(m_icon);
        m_bubble->SetImagesToTint({m_icon, m_frame});
        m_bubble->SetAnimationDirector(m_director);
        m_manager->RegisterFloatingObject(go, GameObject::Create("Door")->transform());
    }

    platform::PlayableDirector* m_director = nullptr;
    platform::Image* m_icon = nullptr;
    platform::Image* m_frame = nullptr;
    FloatingUIContextualAction* m_bubble = nullptr;
};

TEST_F(ActionBubbleTest, CandidateAnimationPlaysInGameTimeOrJumpsWhenImmediate) {
    // In manual mode the director does not advance by itself, so the evaluated times below come
    // from the bubble driving it.
    EXPECT_EQ(m_director->timeUpdateMode(), platform::DirectorUpdateMode::Manual);
    // Returns how long the change will take, here the full 0.4 s because the animation starts at
    // its beginning.
    EXPECT_FLOAT_EQ(m_bubble->CanBeInteracted(true, false), 0.4f);
    // 0.2 s of frames end near the middle of the animation, and the bounds leave room for a few
    // frames more or less.
    Frames(10, 0.02f);
    EXPECT_GT(m_director->evaluatedTime(), 0.15);
    EXPECT_LT(m_director->evaluatedTime(), 0.3);

    // Backward from where it is, not from the end.
    const double turnedAt = m_director->time();
    // The checks follow without a frame in between, so the call itself must already evaluate a
    // first small step backward, less than 0.05 s long.
    m_bubble->CanBeInteracted(false, false);
    EXPECT_LT(m_director->evaluatedTime(), turnedAt);
    EXPECT_GT(m_director->evaluatedTime(), turnedAt - 0.05);
    // 0.4 s is enough to run back from any point of the animation, and it must stop at exactly 0.
    Frames(20, 0.02f);
    EXPECT_EQ(m_director->evaluatedTime(), 0.0);
    EXPECT_FALSE(m_bubble->IsAnimating());

    m_bubble->CanBeInteracted(true, false);
    Frames(22, 0.02f);
    EXPECT_EQ(m_director->evaluatedTime(), 0.4) << "the candidate look after about 0.4 s";

    m_bubble->CanBeInteracted(false, false);
    platform::Time::SetTimeScale(0.0f);
    // Read after the call above, since turning round already moves the animation a little.
    const double frozen = m_director->evaluatedTime();
    Frames(10, 0.02f);
    EXPECT_EQ(m_director->evaluatedTime(), frozen) << "game time stands still";
    platform::Time::SetTimeScale(1.0f);

    // The immediate form cuts off the backward run still in progress, jumps to the end and reports
    // no time to wait.
    EXPECT_EQ(m_bubble->CanBeInteracted(true, true), 0.0f);
    EXPECT_EQ(m_director->evaluatedTime(), 0.4);
    EXPECT_FALSE(m_bubble->IsAnimating());
}

// Covers three ways back to the default look: an elapsed delay, a request on a bubble that is
// already off, and disabling the component.
TEST_F(ActionBubbleTest, RecycleRestoresTheDefaultLookAfterTheNewestDelay) {
    m_bubble->SetIcon("Icons/Door");
    EXPECT_TRUE(m_icon->gameObject()->activeSelf());
    m_bubble->SetIcon("");
    EXPECT_FALSE(m_icon->gameObject()->activeSelf());
    m_bubble->SetIcon("Icons/Door");
    const platform::Color green(0, 1, 0, 1);
    m_bubble->OverrideColor(green);
    EXPECT_EQ(m_frame->color(), green);
    // Puts the animation at its end, so that the 0.0 checked after recycling proves a reset.
    m_bubble->CanBeInteracted(true, true);

    m_bubble->DelayedRecycle(1.0f);
    Frames(5, 0.1f);
    m_bubble->DelayedRecycle(1.0f);
    // 1.3 s after the first request but only 0.8 s after the second, so the bubble must still be
    // on. The 3 frames that follow make it 1.1 s, past the newest delay.
    Frames(8, 0.1f);
    EXPECT_TRUE(m_bubble->gameObject()->activeSelf()) << "only the newest delay counts";
    Frames(3, 0.1f);
    EXPECT_FALSE(m_bubble->gameObject()->activeSelf());
    EXPECT_EQ(m_frame->color(), platform::Color::white());
    EXPECT_EQ(m_icon->color(), platform::Color::white());
    EXPECT_EQ(m_director->evaluatedTime(), 0.0);

    // Already off: recycled at once. Disabled: recycled too.
    m_bubble->OverrideColor(green);
    // No frame runs before the check, so the 5 s delay is skipped altogether for an inactive
    // bubble.
    m_bubble->DelayedRecycle(5.0f);
    EXPECT_EQ(m_frame->color(), platform::Color::white());
    // Switched on and changed again, so that the checks after disabling can't pass on what the
    // previous recycling left behind.
    m_bubble->gameObject()->SetActive(true);
    m_bubble->OverrideColor(green);
    m_bubble->CanBeInteracted(true, true);
    m_bubble->SetEnabled(false);
    EXPECT_EQ(m_frame->color(), platform::Color::white());
    EXPECT_EQ(m_director->evaluatedTime(), 0.0);
    // Disabling only the component also switches the whole object off.
    EXPECT_FALSE(m_bubble->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
