/*
 * Checks the path from crafting tasks to effects, and the campfire as one such effect. The
 * activator tests call the listener methods by hand and compare the states that a recording effect
 * heard. The campfire tests step the engine in fixed frames of 0.02 seconds and compare fades with
 * the authored values set in MakeFire. The last fixture plays with a survivor and a bag to cover
 * lighting by hand and its cost in wood.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/errors/ErrorRegistry.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"
#include "items/tasks/TaskManager.h"
#include "needs/PickupSource.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayFixture.h"
#include "presentation/CampfireFX.h"
#include "presentation/WeatherManager.h"
#include "presentation/effects/FlickerEffect.h"
#include "presentation/effects/TaskFXActivator.h"
#include "realtime/InteractiveEntity.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;

constexpr float kCampfireFrame = 0.02f;

void CampfireSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame, since the float division can land just under a whole
    // number: 0.6 seconds must give 30 frames, not 29.
    platform::Engine::RunFrames(static_cast<int>(seconds / kCampfireFrame + 0.5f), kCampfireFrame);
}

// Writes down every state it is told.
class RecordingFX : public BaseFXActivator {
public:
    void UpdateState(TaskFXStatusType type) override { heard.push_back(type); }
    std::vector<TaskFXStatusType> heard;
};

// The activator is given no building, so its Start picks no id and each test names the processor
// through Initialize.
class TaskFXActivatorTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Tasks");
        m_tasks = go->AddComponent<TaskManager>();
        m_tasks->Initialize(nullptr);
        GameObject* bench = GameObject::Create("Bench");
        m_fx = bench->AddComponent<RecordingFX>();
        m_activator = bench->AddComponent<TaskFXActivator>();
        m_activator->SetEffects({m_fx});
    }
    // Tasks are made through the manager because the activator looks them up there when it
    // recounts.
    TaskDataPtr Task(const char* processor, TaskStatus status) {
        return m_tasks->CreateTask(ItemIds::None, 1, processor, 60.0, status,
                                   TaskTypes::CraftingBench, 1);
    }

    TaskManager* m_tasks = nullptr;
    RecordingFX* m_fx = nullptr;
    TaskFXActivator* m_activator = nullptr;
};

TEST_F(TaskFXActivatorTest, OnlyARealProcessorIdInitialises) {
    // Blank ids are refused whether empty, spaces or a tab, and a refusal does not stop a real id
    // from being accepted afterwards.
    for (const char* id : {"", "   ", "\t"}) {
        m_activator->Initialize(id);
        EXPECT_FALSE(m_activator->Initialized()) << "'" << id << "'";
    }
    m_activator->Initialize("bench-1");
    EXPECT_TRUE(m_activator->Initialized());
}

TEST_F(TaskFXActivatorTest, EffectsRunWhileOneOfTheBenchsTasksIsInProgress) {
    using T = TaskFXStatusType;
    // The tasks exist before Initialize, so its own recount must find the running one. The running
    // task of bench-2 must add nothing.
    const TaskDataPtr running = Task("bench-1", TaskStatus::Progress);
    const TaskDataPtr waiting = Task("bench-1", TaskStatus::Pending);
    Task("bench-2", TaskStatus::Progress);
    m_activator->Initialize("bench-1");
    EXPECT_EQ(m_fx->heard, std::vector<T>{T::InProgress});

    // Another bench's news is not ours; a repeated state is not passed on.
    m_activator->TaskStatusChanged(m_tasks->GetActiveTasks("bench-2", TaskStatus::Progress)[0],
                                   TaskStatus::Completed, false);
    // This is the bench's own news, so it causes a recount; the other task still runs, the result
    // is InProgress again, and CallFX drops it.
    m_activator->TaskStatusChanged(waiting, TaskStatus::Pending, false);
    EXPECT_EQ(m_fx->heard, std::vector<T>{T::InProgress});

    // Two deliveries in a row both pass; the running task then completes
    // while the other still waits: the effects stop.
    m_activator->TaskNewQuantityCompleted(running);
    m_activator->TaskNewQuantityCompleted(running);
    // The status is changed on the shared task first, because the recount reads it from there and
    // ignores the status passed with the news.
    running->status = TaskStatus::Completed;
    m_activator->TaskStatusChanged(running, TaskStatus::Completed, false);
    EXPECT_EQ(m_fx->heard,
              (std::vector<T>{T::InProgress, T::UpdatedQuantity, T::UpdatedQuantity, T::Stopped}));
    // The waiting one starts: in progress again.
    waiting->status = TaskStatus::Progress;
    m_activator->TaskStatusChanged(waiting, TaskStatus::Progress, false);
    EXPECT_EQ(m_fx->heard.back(), T::InProgress);
    EXPECT_EQ(m_activator->CurrentFXState(), T::InProgress);
}

// The delivery replaces InProgress as the stored state, so the recount that follows is no longer a
// repeat and the effects hear InProgress a second time.
TEST_F(TaskFXActivatorTest, ADeliveryAfterAStateLetsTheSameStatePassAgain) {
    using T = TaskFXStatusType;
    const TaskDataPtr running = Task("bench-1", TaskStatus::Progress);
    m_activator->Initialize("bench-1");
    m_activator->TaskNewQuantityCompleted(running);
    m_activator->TaskStatusChanged(running, TaskStatus::Progress, false);
    EXPECT_EQ(m_fx->heard, (std::vector<T>{T::InProgress, T::UpdatedQuantity, T::InProgress}));
}

// A campfire with every part: flames, rain flames, a flickering light, heat
// distortion, a glow and its crackling loop.
class CampfireTest : public platform::testkit::EngineTest {
protected:
    // The rain flag is static and would otherwise carry over into the next test.
    void TearDown() override {
        WeatherManager::SetIsRaining(false);
        EngineTest::TearDown();
    }
    static platform::ParticleSystem* MakeFlames(const char* name) {
        GameObject* go = GameObject::Create(name);
        // Kept inactive until playOnAwake is off, so that the flames do not start by themselves
        // and the tests see only what the fire starts.
        go->SetActive(false);
        auto* system = go->AddComponent<platform::ParticleSystem>();
        system->main().playOnAwake = false;
        go->SetActive(true);
        return system;
    }
    // Builds the parts with distinct authored values, such as volume 0.6 and glow alpha 0.7, which
    // the tests use as the full level of each fade.
    CampfireFX* MakeFire(bool lit) {
        flames = MakeFlames("Flames");
        rainFlames = MakeFlames("Flames In Rain");
        GameObject* lightObject = GameObject::Create("Light");
        light = lightObject->AddComponent<platform::Light>();
        light->SetColor(Color(1.0f, 0.8f, 0.6f, 1.0f));
        light->SetIntensity(2.0f);
        flicker = lightObject->AddComponent<FlickerEffect>();
        distortion = GameObject::Create("Distortion")->AddComponent<platform::Renderer>();
        distortion->material().SetFloat(CampfireFX::INTENSITY, 0.4f);
        glow = GameObject::Create("Glow")->AddComponent<platform::SpriteRenderer>();
        glow->SetColor(Color(1.0f, 0.5f, 0.2f, 0.7f));
        audio = GameObject::Create("Crackle")->AddComponent<platform::AudioSource>();
        audio->SetVolume(0.6f);
        GameObject* go = GameObject::Create("Campfire");
        // The fire stays inactive until its parts and lit state are set, so it wakes up complete.
        // The single frame afterwards lets it apply its starting state.
        go->SetActive(false);
        auto* fire = go->AddComponent<CampfireFX>();
        fire->SetParts(flames, rainFlames, flicker, distortion, glow, audio);
        fire->SetIsLit(lit);
        go->SetActive(true);
        platform::Engine::RunFrames(1, kCampfireFrame);
        return fire;
    }

    platform::ParticleSystem* flames = nullptr;
    platform::ParticleSystem* rainFlames = nullptr;
    platform::Light* light = nullptr;
    FlickerEffect* flicker = nullptr;
    platform::Renderer* distortion = nullptr;
    platform::SpriteRenderer* glow = nullptr;
    platform::AudioSource* audio = nullptr;
};

TEST_F(CampfireTest, ALitFireRunsEverythingAndFadesOutOverFiveSeconds) {
    CampfireFX* fire = MakeFire(true);
    EXPECT_FLOAT_EQ(fire->Fade(), 1.0f) << "lit from the start: full at once";
    EXPECT_TRUE(flames->isPlaying());
    EXPECT_TRUE(rainFlames->isPlaying());
    EXPECT_TRUE(light->enabled());
    EXPECT_FLOAT_EQ(flicker->Fade(), 1.0f) << "the light is prewarmed";
    EXPECT_TRUE(glow->enabled());
    EXPECT_TRUE(distortion->enabled());
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_FLOAT_EQ(audio->volume(), 0.6f);
    EXPECT_FLOAT_EQ(distortion->material().GetFloat(CampfireFX::INTENSITY), 0.4f);

    // The flames must stop within this call; no frame runs before the check.
    fire->UpdateState(TaskFXStatusType::Stopped);
    EXPECT_FALSE(fire->IsLit());
    EXPECT_FALSE(flames->isPlaying());
    // Two of five seconds leave a fade of 0.6, so the volume is 0.6 × 0.6 = 0.36 and the glow's
    // red 1.0 × 0.6 = 0.6.
    CampfireSeconds(2.0f);
    EXPECT_NEAR(audio->volume(), 0.6f * 0.6f, 0.01f) << "the sound fades with the fire";
    EXPECT_NEAR(glow->color().r, 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(glow->color().a, 0.7f) << "the glow keeps its alpha";
    EXPECT_TRUE(rainFlames->isPlaying()) << "the rain flames outlast half the fade";
    // At 2.6 seconds the fade is about 0.48, just past the half at which the rain flames stop,
    // while the glow is still on.
    CampfireSeconds(0.6f);
    EXPECT_FALSE(rainFlames->isPlaying()) << "stopped at half fade";
    EXPECT_TRUE(glow->enabled());
    // The total is now 5.1 seconds, a little over the full fade, so rounding cannot leave a
    // remainder. The glow ends black with its alpha untouched.
    CampfireSeconds(2.5f);
    EXPECT_FLOAT_EQ(fire->Fade(), 0.0f);
    EXPECT_FLOAT_EQ(audio->volume(), 0.0f);
    EXPECT_FALSE(audio->enabled());
    EXPECT_FALSE(glow->enabled());
    EXPECT_FALSE(distortion->enabled());
    EXPECT_EQ(glow->color(), Color(0.0f, 0.0f, 0.0f, 0.7f));
    EXPECT_FLOAT_EQ(distortion->material().GetFloat(CampfireFX::INTENSITY), 0.0f);
}

TEST_F(CampfireTest, TheBenchsWorkLightsTheFireOnTheNextFrame) {
    CampfireFX* fire = MakeFire(false);
    EXPECT_FALSE(flames->isPlaying());
    EXPECT_FALSE(audio->enabled());
    // A delivery alone does not light the fire; InProgress does. The lit state changes at once,
    // but the flames and the sound wait for the next frame.
    fire->UpdateState(TaskFXStatusType::UpdatedQuantity);
    EXPECT_FALSE(fire->IsLit());
    fire->UpdateState(TaskFXStatusType::InProgress);
    EXPECT_TRUE(fire->IsLit());
    EXPECT_FALSE(flames->isPlaying()) << "not yet";
    platform::Engine::RunFrames(1, kCampfireFrame);
    EXPECT_TRUE(flames->isPlaying());
    EXPECT_TRUE(audio->isPlaying());
    // Half of the five seconds gives a fade of 0.5 and a volume of 0.6 × 0.5 = 0.3. The tolerance
    // covers the one extra frame already run.
    CampfireSeconds(2.5f);
    EXPECT_NEAR(fire->Fade(), 0.5f, 0.01f) << "fades in over five seconds";
    EXPECT_NEAR(audio->volume(), 0.3f, 0.01f);
}

TEST_F(CampfireTest, RainDimsTheLightToHalfInASecondAndItRecoversInASecond) {
    CampfireFX* fire = MakeFire(true);
    struct Step {
        bool raining;
        float seconds;
        float wetness;
    };
    // Each row continues from the wetness the previous one left. The third shows that longer rain
    // does not go beyond 1, and the last two dry the fire again in one second.
    const Step steps[] = {{true, 0.5f, 0.5f},
                          {true, 0.5f, 1.0f},
                          {true, 2.0f, 1.0f},
                          {false, 0.5f, 0.5f},
                          {false, 0.5f, 0.0f}};
    for (const Step& step : steps) {
        WeatherManager::SetIsRaining(step.raining);
        CampfireSeconds(step.seconds);
        EXPECT_NEAR(fire->Wetness(), step.wetness, 0.03f);
        // At a wetness of 0.5 the factor is 0.75, so the green of 0.8 drops to 0.6. The authored
        // alpha is 1, so the light's alpha equals the factor itself.
        const float dim = 1.0f - 0.5f * fire->Wetness();
        EXPECT_NEAR(light->color().g, 0.8f * dim, 1e-4f);
        EXPECT_NEAR(light->color().a, dim, 1e-4f) << "all four channels dim";
    }
}

TEST_F(CampfireTest, AStoppedFlickerSwitchesOffAfterItsFadeAndNeverGoesNegative) {
    MakeFire(true);
    flicker->Stop();
    // 245 frames of 0.02 seconds are 4.9 seconds. Stepping one frame at a time lets the intensity
    // be checked throughout the fade and not just at its end.
    for (int i = 0; i < 245; ++i) {
        platform::Engine::RunFrames(1, kCampfireFrame);
        ASSERT_GE(light->intensity(), 0.0f) << "a fading light is dark, not negative";
    }
    EXPECT_TRUE(light->enabled()) << "4.9 s after the stop";
    // Goes to 5.1 seconds, past the end of the fade, so the exact frame of the switch-off does not
    // matter.
    CampfireSeconds(0.2f);
    EXPECT_FALSE(light->enabled()) << "off 5 s after the stop";

    // A prewarm must also bring back a flicker that has already switched its light off, at full
    // strength after one frame.
    flicker->Prewarm();
    platform::Engine::RunFrames(1, kCampfireFrame);
    EXPECT_TRUE(light->enabled());
    EXPECT_FLOAT_EQ(flicker->Fade(), 1.0f) << "no fade-in after a prewarm";
}

TEST(FlickerEffectTest, TheFlickerStaysAroundItsAuthoredIntensity) {
    // The four sines' weights sum to 1.39: the flicker never leaves
    // ±1.39 × the amplitude.
    for (float t = 0.0f; t < 30.0f; t += 0.173f) {
        // For an amplitude of 0.175 the bound is about 0.243; the added 1e-5 allows for float
        // rounding. An amplitude of 0 must give exactly 0.
        const float n = FlickerEffect::Noise(t, 0.175f, 2.5f);
        ASSERT_LE(std::abs(n), 1.39f * 0.175f + 1e-5f) << t;
    }
    EXPECT_FLOAT_EQ(FlickerEffect::Noise(3.0f, 0.0f, 2.5f), 0.0f);
}

// Lighting by hand, with the fire's gather source asking for three logs.
class CampfireByHandTest : public testing::SurvivorPlayTest {
protected:
    // A member and not a local of MakeFireWithLogs, because the item data is built with its
    // address and is used after that method returns.
    const testing::TestInventoryItemSO wood{{.id = ItemIds::Wood1Log, .maxStack = 10}};

    // Returns null when the setup fails, so callers must assert on the result first. The checks in
    // here are EXPECT_ with a return, since googletest's ASSERT_ macros need a void function.
    CampfireFX* MakeFireWithLogs(int logs) {
        Play();
        // A fatal failure inside Play ends only Play itself, so it has to be asked for here.
        if (HasFatalFailure())
            return nullptr;
        Inventory* bag = survivor->GetBag();
        EXPECT_NE(bag, nullptr);
        if (bag == nullptr)
            return nullptr;
        bag->GetSlot(0)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(&wood, logs, Rarity::None, 1.0f));
        GameObject* go = GameObject::Create("Campfire");
        go->AddComponent<InteractiveEntity>()->RegisterInClient("campfire-1");
        auto* source = go->AddComponent<PickupSource>();
        // The negative quantity is the price: three logs are asked for, not given.
        source->SetQuantity(-3);
        auto* fire = go->AddComponent<CampfireFX>();
        fire->SetWood(ItemIds::Wood1Log);
        return fire;
    }
};

TEST_F(CampfireByHandTest, TooLittleWoodIsRefusedWithItsMessage) {
    // The capture starts before the fire is made, so it also holds the message logged by the
    // check.
    platform::LogCapture log;
    // Two logs are one short of the three required. The refusal must leave both in the bag and the
    // fire unlit.
    CampfireFX* fire = MakeFireWithLogs(2);
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->BindWithContextualActionSource(ContextualActionTypes::Bench));
    EXPECT_FALSE(fire->BindWithContextualActionSource(ContextualActionTypes::Fireplace));
    const ErrorRegistry& errors = fire->CheckForErrorsBeforeTriggered(survivor->gameObject());
    ASSERT_TRUE(errors.HasErrors());
    EXPECT_EQ(errors.GetError(0).Code, 0);
    EXPECT_EQ(errors.GetError(0).Description, "You need at least 3 wood to start the campfire");
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "You need at least 3 wood"));
    EXPECT_EQ(survivor->GetBag()->GetItemCount(ItemIds::Wood1Log), 2) << "nothing consumed";
    EXPECT_FALSE(fire->IsLit());
}

TEST_F(CampfireByHandTest, EnoughWoodLightsTheFireAndPaysTheLogs) {
    CampfireFX* fire = MakeFireWithLogs(5);
    ASSERT_NE(fire, nullptr);
    // The check with the survivor comes before OnActionFinished, which takes no survivor of its
    // own.
    EXPECT_FALSE(fire->CheckForErrorsBeforeTriggered(survivor->gameObject()).HasErrors());
    fire->OnActionFinished();
    EXPECT_TRUE(fire->IsLit());
    // Five logs less the price of three.
    EXPECT_EQ(survivor->GetBag()->GetItemCount(ItemIds::Wood1Log), 2) << "three logs left the bag";
    EXPECT_FALSE(fire->CanBeInteracted(nullptr)) << "a lit fire cannot be used";
    // Nobody's bag: a check without a survivor passes and pays nothing.
    EXPECT_FALSE(fire->CheckForErrorsBeforeTriggered(nullptr).HasErrors());
}

}  // namespace
}  // namespace game
