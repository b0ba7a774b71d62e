/*
 * Pins down when a torch is lit and what the local player's torch hands to the shaders. The first
 * test calls the static rule over a table; the others build objects through the engine fixture,
 * let frames run, and then read the light, the cone or the global shader vectors. The skin's
 * switch, the time of day and those vectors belong to no single torch, so the order of steps
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/QualityController.h"
#include "presentation/world/DayNightManager.h"
#include "presentation/world/TerrainSkinSO.h"
#include "presentation/world/TorchLight.h"

namespace game {
namespace {

using State = TorchLight::State;

platform::Vector4 Global(std::string_view name) {
    return platform::Shader::GetGlobalVector(platform::Shader::PropertyToID(name));
}

// Each state at each level, with the skin's torch switch on and off.
TEST(TorchLightWantedStateTest, StatesByQualityLevelAndTheSkinsSwitch) {
    // The rows pin the precedence: ForceOn and ForceOff win over the skin's switch, None follows
    // it, and ForceOffQuality keeps the torch dark at High and VeryHigh but falls back to the
    // switch at Ultra, so true there gives lit and false gives dark.
    struct Case {
        State state;
        bool skinTorchOn;
        QualityEnum level;
        bool lit;
    } cases[] = {
        {State::None, true, QualityEnum::VeryLow, true},
        {State::None, false, QualityEnum::Ultra, false},
        {State::ForceOn, false, QualityEnum::VeryLow, true},
        {State::ForceOff, true, QualityEnum::Ultra, false},
        {State::ForceOffQuality, true, QualityEnum::High, false},
        {State::ForceOffQuality, true, QualityEnum::VeryHigh, false},
        {State::ForceOffQuality, true, QualityEnum::Ultra, true},
        {State::ForceOffQuality, false, QualityEnum::Ultra, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TorchLight::WantedState(c.state, c.skinTorchOn, c.level), c.lit)
            << static_cast<int>(c.state) << " at " << QualityName(c.level) << " with the skin's "
            << (c.skinTorchOn ? "torch" : "no torch");
    }
}

class TorchLightTest : public platform::testkit::EngineTest {
protected:
    // Light and cone start in the same given state, so a test can tell a change made by the torch
    // from the starting value. The three coordinates differ so that a mixed-up axis shows.
    TorchLight* Torch(const char* name, bool lit) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->transform()->SetPosition(platform::Vector3(1.0f, 2.0f, 3.0f));
        go->AddComponent<platform::Light>()->SetEnabled(lit);
        auto* torch = go->AddComponent<TorchLight>();
        cone = platform::GameObject::Create("Cone")->AddComponent<platform::Renderer>();
        cone->SetEnabled(lit);
        torch->SetLightCone(cone);
        return torch;
    }
    platform::Renderer* cone = nullptr;
};

// The light and its cone follow the skin's torch switch and the building's
// override, every physics step.
TEST_F(TorchLightTest, TheLightAndItsConeFollowTheSkinAndTheOverride) {
    TorchLight* torch = Torch("Torch", false);
    auto* light = torch->GetComponent<platform::Light>();
    Frames(2);
    EXPECT_FALSE(torch->IsEnabled());
    TerrainSkinSO::SetPlayerTorchOn(true);
    Frames(2);
    EXPECT_TRUE(light->enabled());
    EXPECT_TRUE(cone->enabled());
    // The switch is still on here, so darkness can come from the override alone.
    torch->SetOverrideState(State::ForceOff);
    Frames(2);
    EXPECT_FALSE(light->enabled());
    EXPECT_FALSE(cone->enabled());
    torch->SetOverrideState(State::None);
    Frames(2);
    EXPECT_TRUE(light->enabled());
}

// Only the local player's torch publishes its place, direction and
// attenuation.
TEST_F(TorchLightTest, OnlyTheLocalPlayersTorchPublishesItsValues) {
    TerrainSkinSO::SetPlayerTorchOn(true);
    TorchLight* remote = Torch("Remote", true);
    Frames(2);
    EXPECT_TRUE(remote->IsEnabled());
    // The remote torch stands at x = 1, so 0 means its position did not reach the vector. The
    // local torch below stands at the same spot, which makes this check the one that tells the two
    // apart.
    EXPECT_EQ(Global("_TORCH_POS").x, 0.0f) << "a remote torch publishes nothing";

    TorchLight* local = Torch("Local", true);
    local->SetIsLocalPlayer(true);
    Frames(2);
    const platform::Vector4 pos = Global("_TORCH_POS");
    EXPECT_EQ(pos.x, 1.0f);
    EXPECT_EQ(pos.z, 3.0f);
    EXPECT_EQ(pos.w, 0.0f);
    const platform::Vector4 dir = Global("_TORCH_DIR");
    // The torch is not rotated, so it looks along +z and the published vector is -z.
    EXPECT_FLOAT_EQ(dir.z, -1.0f) << "the direction points back along the torch";
    const platform::Vector4 atten = Global("_TORCH_ATTEN");
    EXPECT_FLOAT_EQ(atten.x, 3.5f);
    EXPECT_FLOAT_EQ(atten.w, 6.0f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The local torch's colour is its day one by day (and without a day and
// night manager) and its night one by night.
TEST_F(TorchLightTest, TheTorchsColourFollowsTheTimeOfDay) {
    TerrainSkinSO::SetPlayerTorchOn(true);
    platform::GameObject* go = platform::GameObject::Create("Torch");
    // Inactive until the fields are read and the local flag is set, so the torch does not start
    // out with default colours.
    go->SetActive(false);
    go->AddComponent<platform::Light>();
    auto* torch = go->AddComponent<TorchLight>();
    platform::ContentErrors errors;
    // Red and blue both differ: blue goes from A0 (160/255, about 0.63) to FF (1.0), red from FF
    // to 60 (96/255, about 0.38). A colour left over from the day would fail both night checks.
    const nlohmann::json fields = {{"m_playerLightDay", "#FFE0A0"},
                                   {"m_playerLightNight", "#6080FF"}};
    platform::JsonReader reader(fields, "Torch.json", "TorchLight", errors);
    torch->Deserialize(reader);
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
    torch->SetIsLocalPlayer(true);
    go->SetActive(true);
    Frames(2);
    EXPECT_FLOAT_EQ(Global("_TORCH_COL").z, 0xA0 / 255.0f) << "day without a manager";

    platform::GameObject::Create("Day Night")->AddComponent<DayNightManager>();
    DayNightManager::SetTimeOfDay(DayNightEnum::Night);
    Frames(2);
    EXPECT_FLOAT_EQ(Global("_TORCH_COL").z, 1.0f);
    EXPECT_FLOAT_EQ(Global("_TORCH_COL").x, 0x60 / 255.0f);
}

}  // namespace
}  // namespace game
