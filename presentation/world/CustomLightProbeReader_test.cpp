/*
 * Checks the reader's fades, trigger rules, parent and child links, and instant switching against
 * known light values. The fixture gives the scene a probe of 2 and a house a probe of 10, so a
 * blend can be read off as a plain number. Tests call the trigger methods directly instead of
 * moving colliders, advance time with Frames, and read the results back from the renderer's
 * property block. Where no Frames call separates an action from its check, the effect has to
 * happen within the call itself.
 */
#include "presentation/world/CustomLightProbeReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "needs/BasicDoorController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LightProbes.h"
#include "platform/render/MeshFilter.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/world/BuildingLightmappedPrefab.h"
#include "presentation/world/TorchLight.h"

namespace game {
namespace {

using platform::GameObject;
using platform::SphericalHarmonicsL2;
using platform::Vector3;
using platform::Vector4;

// A quarter of FADE_TIME, so each frame moves the blend by 0.25 and four frames make a whole fade.
constexpr float kFrame = 0.05f;

// With all coefficients equal, reading any single one is enough to tell how far the blend has
// come.
SphericalHarmonicsL2 Uniform(float value) {
    SphericalHarmonicsL2 probe;
    probe.values.fill(value);
    return probe;
}

class CustomLightProbeReaderTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        // The base fixture is set up before any object or probe is created.
        EngineTest::SetUp();
        // The scene's probes light everything with 2 outside.
        platform::LightProbes::SetProbes({{{0, 0, 0}, Uniform(2.0f)}});
        m_house = MakeBuilding("House", 10.0f);
        m_room = AddTrigger(m_house, "Room");

        GameObject* survivor = GameObject::Create("Survivor");
        m_reader = survivor->AddComponent<CustomLightProbeReader>();
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(survivor->transform(), false);
        m_renderer = body->AddComponent<platform::MeshRenderer>();
        // Start calls Initialize here because m_initializeOnStart is true by default. The body has
        // to be attached by then, or the reader would find no renderer.
        Frames(1);  // the reader starts and finds the body
    }

    // A building whose one probe grid point lights with `probe` everywhere.
    static BuildingLightmappedPrefab* MakeBuilding(const char* name, float probe) {
        auto* building = GameObject::Create(name)->AddComponent<BuildingLightmappedPrefab>();
        // A grid of one point has no neighbours to mix in, so the expected values depend on the
        // fade alone and not on the survivor's position.
        LightProbeGridSettings grid;
        grid.nX = 1;
        grid.nZ = 1;
        building->SetProbeGrid(grid, {-5, 0, -5}, {10, 3, 10}, {Uniform(probe)},
                               {Vector4(1, 0, 0, 0)});
        return building;
    }
    static platform::BoxCollider* AddTrigger(BuildingLightmappedPrefab* building,
                                             const char* name) {
        GameObject* go = GameObject::Create(name);
        // The reader finds a building by searching upwards from the collider, so the trigger must
        // be parented to it.
        go->transform()->SetParent(building->transform(), false);
        auto* trigger = go->AddComponent<platform::BoxCollider>();
        trigger->SetIsTrigger(true);
        return trigger;
    }

    float SoftFactor() const {
        platform::MaterialPropertyBlock block;
        m_renderer->GetPropertyBlock(block);
        return block.GetFloat("_SoftFactor");
    }
    float ProbeLight() const {
        platform::MaterialPropertyBlock block;
        m_renderer->GetPropertyBlock(block);
        // Returns -1 while no coefficients have been written, which no expected value matches. The
        // indices are arbitrary because the probes are uniform.
        return block.GetSHCoefficients().empty() ? -1.0f : block.GetSHCoefficients()[0](1, 4);
    }

    BuildingLightmappedPrefab* m_house = nullptr;
    platform::BoxCollider* m_room = nullptr;
    CustomLightProbeReader* m_reader = nullptr;
    platform::MeshRenderer* m_renderer = nullptr;
};

TEST_F(CustomLightProbeReaderTest, EnteringFadesToTheBuildingsProbesAndLeavingFadesBack) {
    // Confirms that the body below the survivor was found; without a renderer Update would write
    // nothing and the later values would mean little.
    ASSERT_EQ(m_reader->GetRenderer(), m_renderer);
    m_reader->OnTriggerEnter(m_room);
    EXPECT_EQ(m_reader->ProbeSource(), m_house);
    EXPECT_EQ(m_reader->TriggerId(), m_room->GetInstanceID());

    // The blend runs 0.25, 0.5, 0.75, 1. The soft factor is blend * 9 + 1, so the first frame
    // gives 3.25; the light is 2 + 8 * blend, so it gives 4.
    const float softFactors[] = {3.25f, 5.5f, 7.75f, 10.0f};
    const float light[] = {4.0f, 6.0f, 8.0f, 10.0f};  // from the scene's 2 to the building's 10
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        Frames(1, kFrame);
        EXPECT_NEAR(SoftFactor(), softFactors[frame], 1e-4f);
        EXPECT_NEAR(ProbeLight(), light[frame], 1e-4f);
    }
    EXPECT_FALSE(m_reader->IsFadingIn());
    // More frames after the fade must not push the blend past 1.
    Frames(3, kFrame);
    EXPECT_FLOAT_EQ(SoftFactor(), 10.0f) << "held inside";
    platform::MaterialPropertyBlock block;
    m_renderer->GetPropertyBlock(block);
    ASSERT_EQ(block.GetProbeOcclusion().size(), 1u);
    EXPECT_EQ(block.GetProbeOcclusion()[0], Vector4(1, 0, 0, 0));

    m_reader->OnTriggerExit(m_room);
    Frames(2, kFrame);
    // Two frames out bring the blend to 0.5, hence 0.5 * 9 + 1 = 5.5.
    EXPECT_NEAR(SoftFactor(), 5.5f, 1e-4f);
    EXPECT_EQ(m_reader->ProbeSource(), m_house) << "kept until the fade ends";
    Frames(2, kFrame);
    // The frame that ends the fade also clears the source, and it must still write the block, or
    // the factor would stay at the 3.25 of the frame before.
    EXPECT_FLOAT_EQ(SoftFactor(), 1.0f);
    EXPECT_FLOAT_EQ(ProbeLight(), 2.0f) << "the scene's probe again";
    EXPECT_EQ(m_reader->ProbeSource(), nullptr);
    EXPECT_FALSE(m_reader->ProbesActive());
}

TEST_F(CustomLightProbeReaderTest, OnlyTheEnteredTriggerOfABuildingChangesItsLighting) {
    platform::BoxCollider* hall = AddTrigger(m_house, "Hall");
    platform::BoxCollider* door = AddTrigger(m_house, "Door");
    // The door hangs below the house like the rooms do, so only its controller component sets it
    // apart.
    door->gameObject()->AddComponent<BasicDoorController>();
    platform::BoxCollider* field =
        GameObject::Create("Field")->AddComponent<platform::BoxCollider>();
    field->SetIsTrigger(true);

    m_reader->OnTriggerEnter(door);
    m_reader->OnTriggerEnter(field);
    EXPECT_EQ(m_reader->ProbeSource(), nullptr) << "a door's trigger and one of no building";

    m_reader->OnTriggerEnter(m_room);
    Frames(4, kFrame);
    // Passing a door while inside must not replace the remembered trigger; otherwise leaving the
    // door below would start a fade-out.
    m_reader->OnTriggerEnter(door);
    EXPECT_EQ(m_reader->TriggerId(), m_room->GetInstanceID());
    m_reader->OnTriggerExit(hall);  // never entered
    m_reader->OnTriggerExit(door);
    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(SoftFactor(), 10.0f);
    EXPECT_EQ(m_reader->ProbeSource(), m_house);

    // Walking into the next building while fading out switches at once and
    // fades in again from where the fade stood.
    BuildingLightmappedPrefab* shed = MakeBuilding("Shed", 6.0f);
    platform::BoxCollider* shedRoom = AddTrigger(shed, "ShedRoom");
    m_reader->OnTriggerExit(m_room);
    // One frame out lowers the blend from 1 to 0.75.
    Frames(1, kFrame);
    m_reader->OnTriggerEnter(shedRoom);
    EXPECT_EQ(m_reader->ProbeSource(), shed);
    Frames(1, kFrame);
    // The blend resumes at 0.75 and one frame completes it: 0.75 + 0.25 = 1. A restart from 0
    // would give 3.25 here. At full blend the light is the shed's 6, with nothing left of the
    // house's 10.
    EXPECT_NEAR(SoftFactor(), 10.0f, 1e-4f);
    EXPECT_NEAR(ProbeLight(), 6.0f, 1e-4f);
}

TEST_F(CustomLightProbeReaderTest, ChildReadersFollowTheirRootAndNeverTheTriggers) {
    GameObject* weapon = GameObject::Create("Weapon");
    weapon->transform()->SetParent(m_reader->transform(), false);
    auto* weaponReader = weapon->AddComponent<CustomLightProbeReader>();
    auto* weaponRenderer = weapon->AddComponent<platform::MeshRenderer>();
    // The weapon was attached after the reader had started, and only this overload of Initialize
    // collects the readers below.
    m_reader->Initialize(m_renderer);
    ASSERT_EQ(weaponReader->Parent(), m_reader);
    EXPECT_TRUE(weaponReader->IsChild());
    EXPECT_EQ(m_reader->ChildCount(), 1);
    // Now a child, the weapon's reader takes the renderer on its own object.
    weaponReader->Initialize();
    EXPECT_EQ(weaponReader->GetRenderer(), weaponRenderer);

    weaponReader->OnTriggerEnter(m_room);
    EXPECT_EQ(weaponReader->ProbeSource(), nullptr) << "a child waits for its root";
    m_reader->OnTriggerEnter(m_room);
    // No frame has run since the root entered, so the source must have been forwarded within the
    // call.
    EXPECT_EQ(weaponReader->ProbeSource(), m_house);
    m_reader->OnTriggerExit(m_room);
    EXPECT_TRUE(weaponReader->IsFadingOut());

    // A root's renderer is the first that no other reader owns.
    m_reader->Initialize();
    EXPECT_EQ(m_reader->GetRenderer(), m_renderer);

    // Its root gone, a child stands alone.
    platform::Object::DestroyImmediate(m_reader);
    // Destroying the root runs its OnDestroy, which releases the children. m_reader must not be
    // used from here on.
    EXPECT_EQ(weaponReader->Parent(), nullptr);
    EXPECT_FALSE(weaponReader->IsChild());
}

TEST_F(CustomLightProbeReaderTest, ACustomProvidedProbeModeCountsAsBlendedProbes) {
    // Set before Initialize, because that is when the reader records the renderer's usage.
    m_renderer->SetLightProbeUsage(platform::LightProbeUsage::CustomProvided);
    m_reader->Initialize(m_renderer);
    EXPECT_EQ(m_reader->DefaultUsage(), platform::LightProbeUsage::BlendProbes);
    platform::Transform* anchor = GameObject::Create("Anchor")->transform();
    m_house->SetReflectionProbeOverride(anchor);
    m_reader->OnTriggerEnter(m_room);
    EXPECT_EQ(m_renderer->lightProbeUsage(), platform::LightProbeUsage::BlendProbes);
    // Usage and anchor are applied on entering, not by Update, so no frame is needed.
    EXPECT_EQ(m_renderer->probeAnchor(), anchor);
    m_reader->OnTriggerExit(m_room);
    // The anchor goes as soon as the fade-out starts, while the source itself stays until the end.
    EXPECT_EQ(m_renderer->probeAnchor(), nullptr);
}

TEST_F(CustomLightProbeReaderTest, ABackdropSwitchesTheBuildingOffAndBackOnAtOnce) {
    m_reader->OnTriggerEnter(m_room);
    Frames(4, kFrame);
    m_reader->Disable();
    EXPECT_TRUE(m_reader->IsDisabled());
    // Disable writes the block itself, so factor and light are back at the scene's values without
    // a frame.
    EXPECT_FLOAT_EQ(SoftFactor(), 1.0f);
    EXPECT_FLOAT_EQ(ProbeLight(), 2.0f);
    m_reader->Enable();
    EXPECT_FALSE(m_reader->IsDisabled());
    EXPECT_EQ(m_reader->ProbeSource(), m_house);
    EXPECT_FLOAT_EQ(SoftFactor(), 10.0f);
    // Enable has set the factor to 10 but stored the scene's probe in the block; this Update reads
    // the house's grid at full blend.
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(ProbeLight(), 10.0f) << "the building's probe from the next frame";
}

TEST_F(CustomLightProbeReaderTest, TheTorchFollowsTheBuildingsRuleInsideOnly) {
    GameObject* torchObject = GameObject::Create("Torch");
    torchObject->transform()->SetParent(m_reader->transform(), false);
    auto* torch = torchObject->AddComponent<TorchLight>();
    m_reader->SetTorchLight(torch);
    m_house->SetForceLightState(TorchLight::State::ForceOff);
    m_reader->OnTriggerEnter(m_room);
    // The building's rule reaches the torch on entering, before any fading.
    EXPECT_EQ(torch->OverrideState(), TorchLight::State::ForceOff);
    m_reader->OnTriggerExit(m_room);
    // The override is lifted when the fade-out starts, so no frame has to pass.
    EXPECT_EQ(torch->OverrideState(), TorchLight::State::None);
}

}  // namespace
}  // namespace game
