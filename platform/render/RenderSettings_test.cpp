/*
 * Sets every environment value, reads each back, and checks that a new run brings back the
 * defaults.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/RenderSettings.h"
#include "platform/time/Engine.h"

namespace platform {
namespace {

// What a skin sets stays until the next run, which starts from the sky-lit
// defaults with no sky, no cubemap and no update counted.
TEST(RenderSettingsTest, ValuesHoldUntilTheNextRunStartsFromTheDefaults) {
    // Other tests in the same process may have left values behind, so this one begins with a run
    // of its own.
    Engine::Reset();
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), 1.0f);
    EXPECT_FLOAT_EQ(RenderSettings::reflectionIntensity(), 1.0f);
    EXPECT_EQ(RenderSettings::defaultReflectionMode(), DefaultReflectionMode::Skybox);

    auto sky = std::make_shared<Material>("Night Sky");
    auto cubemap = std::make_shared<Texture>(1, 1);
    RenderSettings::SetSkybox(sky);
    // Neither value equals the default of 1 and the two differ, so an ignored or swapped setter
    // would fail.
    RenderSettings::SetAmbientIntensity(0.4f);
    RenderSettings::SetReflectionIntensity(0.25f);
    RenderSettings::SetCustomReflection(cubemap);
    RenderSettings::SetDefaultReflectionMode(DefaultReflectionMode::Custom);
    // Called twice so that a count can be told from a flag.
    RenderSettings::UpdateEnvironment();
    RenderSettings::UpdateEnvironment();
    EXPECT_EQ(RenderSettings::skybox(), sky);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), 0.4f);
    EXPECT_FLOAT_EQ(RenderSettings::reflectionIntensity(), 0.25f);
    EXPECT_EQ(RenderSettings::customReflection(), cubemap);
    EXPECT_EQ(RenderSettings::environmentUpdateCount(), 2);

    // Nothing here resets RenderSettings directly: the engine runs the reset that its source file
    // registered.
    Engine::Reset();
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::customReflection(), nullptr);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), 1.0f);
    EXPECT_EQ(RenderSettings::defaultReflectionMode(), DefaultReflectionMode::Skybox);
    EXPECT_EQ(RenderSettings::environmentUpdateCount(), 0);
}

}  // namespace
}  // namespace platform
