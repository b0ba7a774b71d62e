#include <gtest/gtest.h>

#include <memory>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "presentation/world/DayNightManager.h"
#include "presentation/world/DayNightObject.h"
#include "presentation/world/TerrainSkinSetter.h"

namespace game {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::GameObject;

class DayNightTest : public platform::testkit::EngineTest {
protected:
    void TearDown() override {
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
    static TerrainSkinSetter* Setter(const char* name) {
        return GameObject::Create(name)->AddComponent<TerrainSkinSetter>();
    }
};

// A 40-minute cycle from UTC midnight: night from about minute 25.4 to
// minute 34.6, the same on every day.
TEST_F(DayNightTest, TheGameClockIsNightFromMinute25Point4To34Point6OfEachCycle) {
    struct Case {
        int hour, minute, second;
        DayNightEnum expected;
    } cases[] = {
        {0, 0, 0, DayNightEnum::Day},     {0, 25, 0, DayNightEnum::Day},
        {0, 25, 30, DayNightEnum::Night}, {0, 30, 0, DayNightEnum::Night},
        {0, 34, 30, DayNightEnum::Night}, {0, 35, 0, DayNightEnum::Day},
        {0, 40, 0, DayNightEnum::Day},    {0, 70, 0, DayNightEnum::Night},
        {12, 30, 0, DayNightEnum::Night}, {23, 59, 59, DayNightEnum::Day},
    };
    for (const Case& c : cases) {
        platform::Clock::SetUtcNow(DateTime(2027, 3, 14, 0, 0, 0, 0, DateTimeKind::Utc)
                                       .AddHours(c.hour)
                                       .AddMinutes(c.minute)
                                       .AddSeconds(c.second));
        EXPECT_EQ(DayNightManager::GetDefaultTimeOfDay(), c.expected)
            << c.hour << ":" << c.minute << ":" << c.second;
    }
}

// Without a manager it is day and nothing was set; asking for a time of day
// is an error of the scene.
TEST_F(DayNightTest, WithoutAManagerItIsDayAndSettingItIsAnError) {
    platform::LogCapture log;
    DayNightManager::SetTimeOfDay(DayNightEnum::Night);
    EXPECT_TRUE(DayNightManager::IsDay());
    EXPECT_FALSE(DayNightManager::IsSet());
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] No day night manager found in this scene"));
}

// The wanted setter becomes the only active one; the game clock's answer
// picks it for UseGameClock.
TEST_F(DayNightTest, TheWantedSkinSetterIsTheOnlyActiveOne) {
    TerrainSkinSetter* day = Setter("Day");
    TerrainSkinSetter* night = Setter("Night");
    auto* manager = GameObject::Create("Day Night")->AddComponent<DayNightManager>();
    manager->SetSkins(day, night);

    DayNightManager::SetTimeOfDay(DayNightEnum::Night);
    EXPECT_TRUE(DayNightManager::IsSet());
    EXPECT_FALSE(DayNightManager::IsDay());
    EXPECT_FALSE(day->IsActive());
    EXPECT_TRUE(night->IsActive());

    platform::Clock::SetUtcNow(DateTime(2027, 3, 14, 0, 40, 0, 0, DateTimeKind::Utc));
    DayNightManager::SetTimeOfDay(DayNightEnum::UseGameClock);
    EXPECT_TRUE(DayNightManager::IsDay());
    EXPECT_TRUE(day->IsActive());
    EXPECT_FALSE(night->IsActive());
}

// A scene with only a day skin warns, stays dressed for day, and still
// tells its objects that it is night.
TEST_F(DayNightTest, NightWithOnlyADaySkinWarnsAndKeepsTheDaySkin) {
    TerrainSkinSetter* day = Setter("Day");
    GameObject* lamp = GameObject::Create("Lamp");
    auto* object = lamp->AddComponent<DayNightObject>();
    object->SetDisableInDay(true);
    auto* manager = GameObject::Create("Day Night")->AddComponent<DayNightManager>();
    manager->SetSkins(day, nullptr);
    manager->FindObjects();
    ASSERT_EQ(manager->OtherObjects().size(), 1u);

    platform::LogCapture log;
    DayNightManager::SetTimeOfDay(DayNightEnum::Night);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Warning, "[WARNING] No Night skin found in this scene!"));
    EXPECT_FALSE(DayNightManager::IsDay());
    EXPECT_TRUE(day->IsActive());
    EXPECT_TRUE(lamp->activeSelf()) << "the lamp was told it is night";

    log.Clear();
    DayNightManager::SetTimeOfDay(DayNightEnum::Day);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(log.Count(platform::LogType::Warning), 0u);
}

// An object hides by its flags, shows again when its flag no longer holds,
// and its renderer gets the material of the time of day; one with neither
// flag nor material is left as it was.
TEST_F(DayNightTest, AnObjectHidesAndSwapsItsMaterialByItsFlags) {
    struct Case {
        bool disableInDay, disableInNight, isDay, startActive, activeAfter;
    } cases[] = {
        {true, false, true, true, false},   {true, false, false, false, true},
        {false, true, false, true, false},  {false, true, true, false, true},
        {false, false, true, false, false}, {false, false, false, true, true},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Object");
        auto* object = go->AddComponent<DayNightObject>();
        object->SetDisableInDay(c.disableInDay);
        object->SetDisableInNight(c.disableInNight);
        go->SetActive(c.startActive);
        object->SetDay(c.isDay);
        EXPECT_EQ(go->activeSelf(), c.activeAfter)
            << c.disableInDay << c.disableInNight << " by " << (c.isDay ? "day" : "night");
    }

    GameObject* window = GameObject::Create("Window");
    auto* renderer = window->AddComponent<platform::Renderer>();
    auto* object = window->AddComponent<DayNightObject>();
    const auto original = renderer->sharedMaterialPtr();
    object->SetDay(false);
    EXPECT_EQ(renderer->sharedMaterialPtr(), original) << "no material, no renderer: untouched";
    auto dayMaterial = std::make_shared<platform::Material>("Window Day");
    auto nightMaterial = std::make_shared<platform::Material>("Window Lit");
    object->SetMaterials(dayMaterial, nightMaterial);
    object->SetRenderer(renderer);
    object->SetDay(false);
    EXPECT_EQ(renderer->sharedMaterialPtr(), nightMaterial);
    object->SetDay(true);
    EXPECT_EQ(renderer->sharedMaterialPtr(), dayMaterial);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The debug console's switches force day or night; its clock line tells
// what the game clock says, whatever was forced.
TEST_F(DayNightTest, TheDebugSwitchesForceTheTimeOfDayAndTheClockLineTellsTheClock) {
    auto* manager = GameObject::Create("Day Night")->AddComponent<DayNightManager>();
    manager->SetSkins(Setter("Day"), Setter("Night"));
    platform::Clock::SetUtcNow(DateTime(2027, 3, 14, 0, 30, 0, 0, DateTimeKind::Utc));
    manager->DebugSetDay();
    EXPECT_TRUE(DayNightManager::IsDay());
    EXPECT_TRUE(manager->Day()->IsActive());
    platform::LogCapture log;
    manager->DebugLogIsDay();
    EXPECT_TRUE(log.Contains("[Game Clock]: Night"));
    manager->DebugSetNight();
    EXPECT_FALSE(DayNightManager::IsDay());
    EXPECT_TRUE(manager->Night()->IsActive());
    EXPECT_FALSE(manager->Day()->IsActive());
}

}  // namespace
}  // namespace game
