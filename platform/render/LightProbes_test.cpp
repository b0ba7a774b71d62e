/*
 * Checks the blend of light probes at chosen positions, and the probe lighting a renderer carries
 * in its property block. The first test sets the scene's probes, reads between them and then
 * resets the engine. The second sends probes and occlusion through a renderer and reads them back
 * into a separate block.
 */
#include "platform/render/LightProbes.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

class LightProbesTest : public testkit::EngineTest {};

SphericalHarmonicsL2 Uniform(float value) {
    SphericalHarmonicsL2 probe;
    probe.values.fill(value);
    return probe;
}

TEST_F(LightProbesTest, TheInterpolatedProbeIsExactOnAProbeAndBlendsBetweenThem) {
    // Starts from 7 rather than zero, so the check below shows that the call overwrites its output
    // even without probes.
    SphericalHarmonicsL2 read = Uniform(7.0f);
    LightProbes::GetInterpolatedProbe({1, 2, 3}, nullptr, read);
    EXPECT_EQ(read, SphericalHarmonicsL2()) << "a scene without probes lights nothing";

    // Only coefficient (0, 0) is set; at any other, such as (2, 8), the blend comes from the
    // second probe alone.
    SphericalHarmonicsL2 red;
    red(0, 0) = 2.0f;
    LightProbes::SetProbes({{{0, 0, 0}, red}, {{4, 0, 0}, Uniform(1.0f)}});
    LightProbes::GetInterpolatedProbe({4, 0, 0}, nullptr, read);
    EXPECT_EQ(read, Uniform(1.0f));
    LightProbes::GetInterpolatedProbe({2, 0, 0}, nullptr, read);
    EXPECT_FLOAT_EQ(read(0, 0), 1.5f) << "half way, half of each";
    EXPECT_FLOAT_EQ(read(2, 8), 0.5f);
    // Nearer the red probe, more of it.
    LightProbes::GetInterpolatedProbe({1, 0, 0}, nullptr, read);
    // Distances 1 and 3 give weights 1 and 1/9, and the sum is divided by their total.
    EXPECT_FLOAT_EQ(read(0, 0), (2.0f * 1.0f + 1.0f / 9.0f) / (1.0f + 1.0f / 9.0f));

    Engine::Reset();
    EXPECT_EQ(LightProbes::count(), 0) << "the probes go with the run";
}

TEST_F(LightProbesTest, ARendererKeepsTheProbesAndOcclusionOfItsPropertyBlock) {
    auto* renderer = GameObject::Create("Survivor")->AddComponent<Renderer>();
    MaterialPropertyBlock block;
    const SphericalHarmonicsL2 probes[] = {Uniform(0.5f)};
    const Vector4 occlusion[] = {{1, 0, 0.5f, 0}};
    block.CopySHCoefficientArraysFrom(probes);
    block.CopyProbeOcclusionArrayFrom(occlusion);
    EXPECT_FALSE(block.isEmpty());
    renderer->SetPropertyBlock(block);

    MaterialPropertyBlock read;
    renderer->GetPropertyBlock(read);
    ASSERT_EQ(read.GetSHCoefficients().size(), 1u);
    EXPECT_EQ(read.GetSHCoefficients()[0], Uniform(0.5f));
    ASSERT_EQ(read.GetProbeOcclusion().size(), 1u);
    EXPECT_EQ(read.GetProbeOcclusion()[0], Vector4(1, 0, 0.5f, 0));
    read.Clear();
    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(read.GetSHCoefficients().empty());
}

}  // namespace
