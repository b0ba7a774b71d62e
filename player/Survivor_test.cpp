/*
 * Runs a survivor component against its player record inside the engine test fixture. The base
 * fixture puts the record on one object and the survivor with its damage target on another, then
 * links them; a second fixture adds a player template with a small customization library. The
 * tests call the survivor's entry points directly, advance frames where something takes time, and
 * read the outcome from the record, the transforms, the logs, the tracked analytics or the audio
 * pool. Device name, time scale and analytics tracker are shared settings, so the code that
 * changes them also puts them back.
 */
#include "player/Survivor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BasicDamageTarget.h"
#include "combat/HealthComponent.h"
#include "items/crafting/CraftingController.h"
#include "items/crafting/CraftingTestSupport.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/DeviceInfo.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "player/PlayerCustomizationLibrarySO.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorPlayerTemplateSO.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"
#include "presentation/effects/ParticleEffects.h"
#include "presentation/world/TorchLight.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"

using namespace game;
using platform::Vector3;

namespace {

class SurvivorTest : public platform::testkit::EngineTest {
protected:
    // The engine part comes first, because the objects below are created in the world it prepares.
    // The record is linked to the survivor last, when the body already carries a damage target at
    // 100 health.
    void SetUp() override {
        EngineTest::SetUp();
        // This capture ends with SetUp, so a test that checks the log opens its own and sees none
        // of the setup's messages.
        platform::LogCapture quiet;
        player = platform::GameObject::Create("Game Controller")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "A", "a", 1, 0.0f, Teams::TeamA);
        platform::GameObject* body = platform::GameObject::Create("Survivor");
        survivor = body->AddComponent<Survivor>();
        target = body->AddComponent<BasicDamageTarget>();
        target->Initialize(100.0f);
        player->SetSurvivor(survivor);
    }
    // The device name is static state that the template tests change; resetting it here keeps it
    // from leaking into the next test.
    void TearDown() override {
        platform::DeviceInfo::Reset();
        EngineTest::TearDown();
    }

    // Plain pointers to components that belong to their game objects; the fixture frees none of
    // them, and one test destroys the survivor itself.
    SurvivorPlayer* player = nullptr;
    Survivor* survivor = nullptr;
    BasicDamageTarget* target = nullptr;
};

}  // namespace

// 25 of the fixture's 100 health must read as 0.25 both on the record and through the survivor's
// own getter.
TEST_F(SurvivorTest, TheHealthFractionIsCopiedBackIntoTheRecord) {
    target->OverrideHealth(25.0f, true);
    survivor->UpdateHealthData();
    EXPECT_FLOAT_EQ(player->HealthNormalized(), 0.25f);
    EXPECT_FLOAT_EQ(survivor->GetHealthNormalizedData(), 0.25f);
}

TEST_F(SurvivorTest, ANewMaximumKeepsTheHealthFractionRoundedHalfToEven) {
    // The damage target keeps its health on the object's health component.
    auto* health = survivor->GetComponent<HealthComponent>();
    if (health == nullptr)
        health = survivor->gameObject()->AddComponent<HealthComponent>();
    // Each case starts at 50 of 100, so half must remain. 102.5 lies between 102 and 103 and goes
    // to the even 102, half of which is 51; 101 halves to 50.5, which goes to 50. Rounding halves
    // up would give 103 and 51 instead, so these two cases tell the rules apart.
    const struct {
        float maximum;
        int32_t expectedMax;
        float expectedHealth;
    } cases[] = {{150.0f, 150, 75.0f}, {102.5f, 102, 51.0f}, {101.0f, 101, 50.0f}};
    for (const auto& c : cases) {
        // The previous case left another maximum behind, so both values are set again to restore
        // the one-half fraction.
        health->Initialize(100);
        health->SetCurrentHealth(50);
        survivor->OnMaxHealthChanged(c.maximum);
        EXPECT_EQ(health->MaxHealth(), c.expectedMax) << c.maximum;
        EXPECT_FLOAT_EQ(health->GetCurrentHealth(), c.expectedHealth) << c.maximum;
    }
}

TEST_F(SurvivorTest, TheCameraTargetGlidesBackInUnscaledTimeAndConnectsOnArrival) {
    platform::GameObject* targetObject = platform::GameObject::Create("Camera Target");
    platform::Transform* cameraTarget = targetObject->transform();
    cameraTarget->SetParent(survivor->transform(), false);
    survivor->SetCameraTarget(cameraTarget);
    // Away from the origin, world and local positions differ, so mixing them up would show in the
    // checks below.
    survivor->transform()->SetPosition(Vector3(5.0f, 0.0f, 5.0f));
    const Vector3 away(0.0f, 4.0f, -8.0f);  // from the survivor, where it was left

    // Over one second, the elapsed shares after the four frames are 0.25, 0.5, 0.75 and 1. What is
    // left is therefore 0.75, then 0.75 * 0.5 = 0.375, then 0.375 * 0.25 = 0.09375, then 0. The
    // time scales of 0 and 0.5 must not alter such steps: half a second still ends after two
    // frames.
    const struct Case {
        const char* name;
        float timeScale;
        float duration;
        // The share of `away` left after each frame of 0.25 s: every frame
        // blends from where the target is by the time elapsed over the
        // duration, so the glide eases out.
        std::vector<float> left;
    } cases[] = {
        {"at full speed", 1.0f, 1.0f, {0.75f, 0.375f, 0.09375f, 0.0f}},
        {"with the game paused", 0.0f, 1.0f, {0.75f, 0.375f, 0.09375f, 0.0f}},
        {"over half a second", 0.5f, 0.5f, {0.5f, 0.0f}},
        {"at once", 1.0f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        survivor->DetachCameraTarget();
        EXPECT_FALSE(survivor->IsCameraTargetConnected());
        EXPECT_EQ(cameraTarget->parent(), nullptr);
        // Detached, the target has no parent, so this is a world position; reconnecting must turn
        // it into the local offset `away`.
        cameraTarget->SetPosition(survivor->transform()->position() + away);
        platform::Time::SetTimeScale(c.timeScale);
        survivor->ReconnectCameraTarget(c.duration);
        // The parent returns at once, while the connected flag waits for the glide to end; the two
        // are separate states.
        EXPECT_EQ(cameraTarget->parent(), survivor->transform());
        // For a duration of 0 the list is empty and no frame runs, so the target has to be
        // connected and in place straight after the call.
        for (size_t frame = 0; frame < c.left.size(); ++frame) {
            // Checked ahead of each frame, including the last, so connecting one frame early
            // fails.
            EXPECT_FALSE(survivor->IsCameraTargetConnected()) << "before frame " << frame;
            Frames(1, 0.25f);
            const Vector3 local = cameraTarget->localPosition();
            EXPECT_NEAR(local.y, away.y * c.left[frame], 1e-4f) << "frame " << frame;
            EXPECT_NEAR(local.z, away.z * c.left[frame], 1e-4f) << "frame " << frame;
        }
        platform::Time::SetTimeScale(1.0f);
        EXPECT_TRUE(survivor->IsCameraTargetConnected());
        EXPECT_EQ(cameraTarget->localPosition(), Vector3());
    }

    // Connected, a reconnection leaves the target where it is.
    cameraTarget->SetLocalPosition(Vector3(0.0f, 1.5f, 0.0f));
    // With a duration of 0, a detached target would jump to the local origin; the raised position
    // surviving shows that the call did nothing.
    survivor->ReconnectCameraTarget(0.0f);
    Frames(1, 0.25f);
    EXPECT_EQ(cameraTarget->localPosition(), Vector3(0.0f, 1.5f, 0.0f));
}

TEST_F(SurvivorTest, SkillsChangeOnlyThroughTheRecord) {
    platform::LogCapture log;
    survivor->AddSkill(nullptr);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Modify the SurvivorPlayer skills instead"));
}

TEST_F(SurvivorTest, TheSurvivorLeavesItsRecordsListenersWhenDestroyed) {
    player->AddLevelUpListener(survivor);
    // Immediate destruction puts the survivor out of the way before the next call. The record
    // lives on another object and keeps its listener list, so the survivor must have removed
    // itself from it.
    platform::Object::DestroyImmediate(survivor->gameObject());
    // Nothing may call into the destroyed survivor (the sanitizer would tell).
    player->AddExperience(10.0f, "Reward");
    SUCCEED();
}

TEST_F(SurvivorTest, ALevelUpReportsEachRecipeTheNewLevelUnlocks) {
    // The service is given a pointer to this local tracker, so it is reset before the test ends;
    // the recorded events stay readable in the tracker afterwards.
    game::testing::RecordingTracker tracker;
    AnalyticsService::Initialize(&tracker);
    const game::testing::TestInventoryItemSO rope({.id = ItemIds::Rope});
    const game::testing::TestInventoryItemSO planks(
        {.id = ItemIds::Wood1Planks, .category = ItemCategories::Tool});
    const crafting_test::TestRecipe atTwo({.result = &rope, .levelToUnlock = 2});
    const crafting_test::TestRecipe alsoAtTwo({.result = &planks, .levelToUnlock = 2});
    // The level 3 recipe is placed between the two level 2 ones in the controller's list. Going
    // from 1 to 2 must skip it and still reach the one behind it, in list order.
    const crafting_test::TestRecipe atThree({.result = &rope, .levelToUnlock = 3});
    auto* crafting = platform::GameObject::Create("Crafting")->AddComponent<CraftingController>();
    crafting->SetRecipesSO({&atTwo, &atThree, &alsoAtTwo});
    // OnLevelUp is handed no controller, so the rest means nothing unless this one is the shared
    // instance.
    ASSERT_EQ(CraftingController::Instance(), crafting);

    survivor->OnLevelUp(1, 2, {});
    AnalyticsService::ResetForTests();
    EXPECT_EQ(
        tracker.FieldsOf("unlock_recipe"),
        (std::vector<AnalyticsFields>{
            {{"item_id", std::string("Rope")}, {"item_category_id", std::string("Resources")}},
            {{"item_id", std::string("Wood1Planks")}, {"item_category_id", std::string("Tool")}}}));
}

TEST_F(SurvivorTest, ALevelUpPlaysItsSoundAndShakeAtTheSurvivorAndTheSoundFollowsIt) {
    auto* sounds = platform::GameObject::Create("Sounds")->AddComponent<SoundManager>();
    std::vector<Vector3> played;
    sounds->OnSoundPlayed.Subscribe(
        this, [&played](const AudioCueSO*, Vector3 position) { played.push_back(position); });
    game::testing::PlayableCueSO cue(2.0f);
    platform::GameObject* fx = platform::GameObject::Create("Level Up FX");
    fx->transform()->SetParent(survivor->transform());
    // The effect is inactive and doesn't play on awake, so a playing particle system later on can
    // be credited to the level-up.
    fx->SetActive(false);
    fx->AddComponent<platform::ParticleSystem>()->main().playOnAwake = false;
    auto* shake = fx->AddComponent<ParticleShakeCamera>();
    survivor->SetLevelUpEffect(shake, &cue);
    survivor->Initialize(player);
    // Moved after Initialize, so the expected sound position proves that the place is read at the
    // level-up and not stored earlier.
    survivor->transform()->SetPosition(Vector3(3, 0, 4));

    survivor->OnLevelUp(1, 2, {});
    // Comparing the whole list also rules out a second sound.
    ASSERT_EQ(played, std::vector<Vector3>{Vector3(3, 0, 4)});
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(fx->GetComponent<platform::ParticleSystem>()->isPlaying());
    Frames(1);
    EXPECT_TRUE(shake->ShakeApplied()) << "no delay: the first frame";

    survivor->transform()->SetPosition(Vector3(5, 0, 4));
    Frames(1);
    const platform::AudioSource* source = nullptr;
    // The test holds no handle to the source that plays the cue, so it looks through the pool for
    // a playing one with the cue's clip.
    for (const platform::Ref<platform::AudioSource>& pooled : sounds->GeneralPool().GetPool())
        if (pooled.Get() != nullptr && pooled->isPlaying() && pooled->clip() == &cue.Clip())
            source = pooled.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->transform()->position(), Vector3(5, 0, 4)) << "the sound follows";
}

namespace {

// Adds a template whose library has beard indices 0 and 1 and hair indices 0 to 2. The template
// points at the library member, which is declared first and so outlives it.
class TemplateTest : public SurvivorTest {
protected:
    void SetUp() override {
        SurvivorTest::SetUp();
        library.m_maleBeards = {"Beard0", "Beard1"};
        library.m_maleHairs = {"Hair0", "Hair1", "Hair2"};
        playerTemplate.m_playerCustomizationLibrary = &library;
    }
    PlayerCustomizationLibrarySO library;
    SurvivorPlayerTemplateSO playerTemplate;
};

}  // namespace

TEST_F(TemplateTest, TheOverrideModeDecidesWhetherThePlayerTakesTheTemplate) {
    using Mode = SurvivorPlayerTemplateSO::OverrideModes;
    // A city already built means it is no longer the first time: OnlyFirstTime then leaves the
    // name alone, while Always replaces it regardless.
    const struct {
        Mode mode;
        bool builtCity;
        bool takes;
    } cases[] = {{Mode::None, false, false},
                 {Mode::Always, true, true},
                 {Mode::OnlyFirstTime, false, true},
                 {Mode::OnlyFirstTime, true, false}};
    platform::DeviceInfo::SetDeviceName("Pocket");
    for (const auto& c : cases) {
        // An earlier case may have left "Pocket" as the name, which would hide a template that
        // wasn't applied.
        player->SetPlayerName("A");
        player->SetBuiltInitialCity(c.builtCity);
        playerTemplate.m_overrideMode = c.mode;
        playerTemplate.m_playerNameMode = SurvivorPlayerTemplateSO::PlayerNameModes::DeviceName;
        playerTemplate.InjectPlayerData(*player);
        EXPECT_EQ(player->PlayerName(), c.takes ? "Pocket" : "A") << static_cast<int>(c.mode);
    }
}

TEST_F(TemplateTest, AnUnnamedDeviceGivesASurvivorNameAndUnknownIndicesAreKept) {
    playerTemplate.m_overrideMode = SurvivorPlayerTemplateSO::OverrideModes::Always;
    playerTemplate.m_playerNameMode = SurvivorPlayerTemplateSO::PlayerNameModes::DeviceName;
    playerTemplate.m_overrideVisualConfig = true;
    playerTemplate.m_beardIndex = 1;
    playerTemplate.m_hairIndex = 7;  // the library has three hairs
    // A known value to keep: 7 lies outside 0 to 2, so the hair must stay at 2, whereas beard 1
    // exists and is taken.
    player->SetHairIndex(2);
    platform::DeviceInfo::SetDeviceName("<unknown>");
    playerTemplate.InjectPlayerData(*player);
    // Finding the prefix at position 0 means the name starts with it. The next check asks for
    // something after it without fixing what that is.
    EXPECT_EQ(player->PlayerName().rfind("Survivor ", 0), 0u) << player->PlayerName();
    EXPECT_GT(player->PlayerName().size(), std::string("Survivor ").size());
    EXPECT_EQ(player->BeardIndex(), 1);
    EXPECT_EQ(player->HairIndex(), 2) << "an index the library lacks leaves the value";
}

// Only the local player's torch is told it is; a remote survivor's is not.
TEST_F(SurvivorTest, TheSetUpTellsTheTorchWhetherItIsTheLocalPlayers) {
    for (bool local : {true, false}) {
        platform::LogCapture quiet;
        // Each pass builds its own record and body, so the remote case inherits nothing from the
        // local one.
        auto* record = platform::GameObject::Create("Record")->AddComponent<SurvivorPlayer>();
        record->SetupPlayer(local, 1, "B", "b", 1, 0.0f, Teams::TeamA);
        platform::GameObject* body = platform::GameObject::Create("Body");
        auto* other = body->AddComponent<Survivor>();
        body->AddComponent<BasicDamageTarget>()->Initialize(100.0f);
        platform::GameObject* hand = platform::GameObject::Create("Torch");
        hand->transform()->SetParent(body->transform());
        auto* torch = hand->AddComponent<TorchLight>();
        // Starting from the opposite value makes the check fail if Initialize never reaches the
        // torch, which hangs on a child object and has to be attached before that call.
        torch->SetIsLocalPlayer(!local);
        other->Initialize(record);
        EXPECT_EQ(torch->IsLocalPlayer(), local);
    }
}

TEST_F(SurvivorTest, SetColorTintsOnlyTheSkinRenderer) {
    auto* skin =
        platform::GameObject::Create("Skin")->AddComponent<platform::SkinnedMeshRenderer>();
    auto* hair =
        platform::GameObject::Create("Hair")->AddComponent<platform::SkinnedMeshRenderer>();
    // Both renderers are children of the same survivor and are set up alike apart from object name
    // and order, so the survivor has to tell the skin from the hair by itself.
    skin->transform()->SetParent(survivor->transform());
    hair->transform()->SetParent(survivor->transform());
    // Taken before the tint, as the hair is compared with its own earlier color and not with an
    // assumed default.
    const platform::Color before = hair->material().color();
    const platform::Color tint(0.0f, 1.0f, 1.0f, 0.3f);
    survivor->SetColor(tint);
    EXPECT_EQ(skin->material().color(), tint);
    EXPECT_EQ(hair->material().color(), before);
    // A survivor without a skin takes the call and changes nothing.
    auto* bare = platform::GameObject::Create("Bare")->AddComponent<Survivor>();
    bare->SetColor(tint);
}
