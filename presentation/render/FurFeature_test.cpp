/*
 * Plans a camera with the fur feature in its pipeline and reads the recorded commands back to see
 * which pass ran and what each shell drew with. FurOf replays the command list in order, so a draw
 * is paired with the last factor set before it. The tests change the settings component between
 * plans and compare the results.
 */
#include "presentation/render/FurFeature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/render/Shader.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/render/RenderPlanTesting.h"

namespace game {
namespace {

// The camera carries its own PostProcessingSettings, which the feature looks up on the camera's
// object; a test changes m_settings and plans again.
class FurPlanTest : public render_test::RenderPlanTest {
protected:
    void SetUp() override {
        RenderPlanTest::SetUp();
        Define("render/features/Fur.json", R"({ "type": "FurFeature" })");
        UsePipeline({"Fur"});
        m_camera = MakeCamera("Main");
        m_settings = m_camera->gameObject()->AddComponent<PostProcessingSettings>();
    }
    // The fur pass of the plan: its name and event, and per shell drawn the
    // factor in force as it drew.
    struct Fur {
        // Stays empty when the plan holds no command of a fur pass, which the tests read as "not
        // queued".
        std::string name;
        int event = -1;
        std::vector<float> factors;
        int layerMask = 0;
        int shaderTag = 0;
    };
    static Fur FurOf(const platform::CameraPlan& plan) {
        Fur fur;
        // Carries the factor from one command to the next: the global is set by one command and
        // used by the draw after it.
        float factor = 0.0f;
        const int furFactor = platform::Shader::PropertyToID("_FurFactor");
        for (const platform::RenderCommand& command : plan.commands) {
            // A command with a negative index belongs to no planned pass and must not be used to
            // index plan.passes.
            if (command.passIndex < 0)
                continue;
            const platform::PlannedPass& pass = plan.passes[command.passIndex];
            // The prefix test accepts both "FurPass" and "FurPassAlpha". The name is stored before
            // the command type is looked at, so a pass that only set the factor would still show
            // up.
            if (pass.name.rfind("FurPass", 0) != 0)
                continue;
            fur.name = pass.name;
            fur.event = pass.event;
            if (command.type == platform::RenderCommandType::SetGlobalFloat &&
                command.nameId == furFactor)
                factor = command.value.x;
            if (command.type == platform::RenderCommandType::Draw) {
                fur.factors.push_back(factor);
                fur.layerMask = command.layerMask;
                fur.shaderTag = command.nameId;
            }
        }
        return fur;
    }
    platform::Camera* m_camera = nullptr;
    PostProcessingSettings* m_settings = nullptr;
};

}  // namespace

TEST_F(FurPlanTest, EachShellDrawsTheFurLayersWithItsOwnFactor) {
    struct Case {
        int shells;
        bool alpha;
        const char* pass;
        int event;
    };
    // The numbers are the two events given in FurFeature::Create: 150 for the pass before the
    // prepasses, 300 for the one after the opaque objects.
    const Case cases[] = {
        {10, false, "FurPass", 150},
        {3, true, "FurPassAlpha", 300},
        {1, false, "FurPass", 150},
    };
    for (const Case& c : cases) {
        m_settings->SetFurShells(c.shells);
        m_settings->SetFurAlpha(c.alpha);
        m_settings->SetFurLayers(1 << 9);
        const Fur fur = FurOf(Plan(*m_camera));
        EXPECT_EQ(fur.name, c.pass) << c.shells;
        EXPECT_EQ(fur.event, c.event) << c.shells;
        ASSERT_EQ(fur.factors.size(), static_cast<size_t>(c.shells)) << c.shells;
        for (int i = 0; i < c.shells; ++i) {
            // For 3 shells this expects 0.25, 0.5 and 0.75; for a single shell, 0.5.
            EXPECT_FLOAT_EQ(fur.factors[static_cast<size_t>(i)],
                            static_cast<float>(i + 1) / static_cast<float>(c.shells + 1))
                << c.shells << " shells, shell " << i;
        }
        EXPECT_EQ(fur.layerMask, 1 << 9);
        EXPECT_EQ(fur.shaderTag, platform::Shader::PropertyToID(c.pass));
        EXPECT_FLOAT_EQ(
            platform::Shader::GetGlobalFloat(platform::Shader::PropertyToID("_FurFactor")), 0.0f)
            << "set back after the last shell";
    }
}

TEST_F(FurPlanTest, NoFurIsQueuedWithoutSettingsShellsOrTheSwitch) {
    m_settings->SetFurShells(0);
    EXPECT_TRUE(FurOf(Plan(*m_camera)).name.empty()) << "no shells";
    m_settings->SetFurShells(10);
    m_settings->SetHasFurFX(false);
    EXPECT_TRUE(FurOf(Plan(*m_camera)).name.empty()) << "fur switched off";
    m_settings->SetHasFurFX(true);
    // Shows that fur is drawn again before the component goes, so the empty result after that
    // comes from the missing settings and not from the switch.
    ASSERT_FALSE(FurOf(Plan(*m_camera)).name.empty());
    // m_settings points to a destroyed component from here on and must not be used again.
    platform::GameObject::DestroyImmediate(m_settings);
    EXPECT_TRUE(FurOf(Plan(*m_camera)).name.empty()) << "a camera without settings";
}

}  // namespace game
