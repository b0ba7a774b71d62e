/*
 * Checks the blit feature in two ways: directly, for the clamping of its pass index, and through
 * whole camera plans built from JSON features. The plan tests define a feature, put it into a
 * pipeline, plan a camera and compare the recorded commands with a short text form made by Steps.
 * The last tests cover a feature without a material, which must warn and stay out of the plan, and
 * broken settings, which must fail to load and name the field.
 */
#include "presentation/render/Blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "presentation/render/RenderPlanTesting.h"

namespace game {
namespace {

// The pass count is set while the shader can still be changed; after that both shader and material
// are handed out as const.
std::shared_ptr<const platform::Material> MaterialWithPasses(int passes) {
    auto shader = std::make_shared<platform::Shader>("Test/Tint");
    shader->SetPassCount(passes);
    return std::make_shared<const platform::Material>(
        std::shared_ptr<const platform::Shader>(std::move(shader)));
}

class BlitPlanTest : public render_test::RenderPlanTest {
protected:
    // What the pass named `pass` did, one line per command: "get T",
    // "blit S>D #pass" (material draws), "copy S>D", "release T".
    static std::vector<std::string> Steps(const platform::CameraPlan& plan, std::string_view pass) {
        std::vector<std::string> out;
        for (const platform::RenderCommand& command : plan.commands) {
            // A negative pass index marks a command outside any pass, so it is tested before it is
            // used to index the passes.
            const bool inPass = command.passIndex >= 0 &&
                                plan.passes[static_cast<size_t>(command.passIndex)].name == pass;
            using Type = platform::RenderCommandType;
            const std::string target(platform::Shader::PropertyName(command.nameId));
            // The release comes from FrameCleanup and is matched by the target's name, not by the
            // pass. It is therefore listed whichever pass name was asked for.
            if (command.type == Type::ReleaseTemporaryRT &&
                target == BlitPass::TEMPORARY_COLOR_TEXTURE) {
                out.push_back("release " + target);
            } else if (inPass && command.type == Type::GetTemporaryRT) {
                out.push_back("get " + target);
            } else if (inPass && command.type == Type::Blit) {
                const std::string route = std::string(command.source.name()) + ">" +
                                          std::string(command.destination.name());
                out.push_back(command.material != nullptr
                                  ? "blit " + route + " #" + std::to_string(command.shaderPass)
                                  : "copy " + route);
            }
        }
        return out;
    }
};

}  // namespace

TEST(BlitTest, ThePassIndexIsClampedToTheMaterialsPasses) {
    struct Case {
        int passes;  // 0: no material
        int index;
        int clamped;
    };
    // Three passes allow -1 to 2, one pass allows -1 to 0. Without a material the upper bound is
    // 1, so 7 becomes 1 there, while -3 still becomes -1.
    const Case cases[] = {
        {3, 7, 2}, {3, -5, -1}, {3, 1, 1}, {3, -1, -1}, {1, 4, 0}, {0, 7, 1}, {0, -3, -1},
    };
    for (const Case& c : cases) {
        Blit blit;
        if (c.passes > 0)
            blit.settings.blitMaterial = MaterialWithPasses(c.passes);
        blit.settings.blitMaterialPassIndex = c.index;
        blit.Create();
        EXPECT_EQ(blit.settings.blitMaterialPassIndex, c.clamped)
            << c.index << " on " << c.passes << " passes";
        // Create writes the clamped index back to the settings and also hands it to the pass, so
        // both places are checked.
        EXPECT_EQ(blit.pass()->blitShaderPassIndex(), c.clamped);
    }
}

TEST_F(BlitPlanTest, InPlaceTheImageGoesThroughTheTemporaryTargetAndBack) {
    // Event and destination are left out, so the defaults apply: after the opaques, and in place.
    Define("render/features/Tint.json", R"({ "type": "Blit", "settings": {
        "blitMaterial": { "shader": "Test/Tint", "passCount": 3 },
        "blitMaterialPassIndex": 7 } })");
    UsePipeline({"Tint"});
    platform::Camera* camera = MakeCamera();
    const platform::CameraPlan& plan = Plan(*camera);
    const std::vector<std::string> passes = plan.PassNames();
    // A missing name yields the number of passes, which the assertion below rules out before the
    // result is used as an index.
    const auto at = [&](std::string_view name) {
        return std::find(passes.begin(), passes.end(), name) - passes.begin();
    };
    ASSERT_LT(at("Tint"), static_cast<long>(passes.size())) << ::testing::PrintToString(passes);
    EXPECT_EQ(plan.passes[static_cast<size_t>(at("Tint"))].event, 300) << "after the opaques";
    EXPECT_LT(at("Render Opaques"), at("Tint"));
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(
        Steps(plan, "Tint"),
        (std::vector<std::string>{
            "get _TemporaryColorTexture", "blit _CameraColorTexture>_TemporaryColorTexture #2",
            "copy _TemporaryColorTexture>_CameraColorTexture", "release _TemporaryColorTexture"}))
        << "the index 7 of a three-pass material is its last pass";
    const platform::RenderTextureDescriptor* temporary = plan.FindTarget("_TemporaryColorTexture");
    ASSERT_NE(temporary, nullptr);
    // Execute clears the depth bits of the copied camera descriptor and leaves its size alone.
    EXPECT_EQ(temporary->depthBufferBits, 0);
    EXPECT_EQ(temporary->width, 1920);
    for (const platform::RenderCommand* get :
         plan.Commands(platform::RenderCommandType::GetTemporaryRT)) {
        if (get->nameId == platform::Shader::PropertyToID("_TemporaryColorTexture")) {
            // Point is the default of the pass's filterMode, which the feature does not change.
            EXPECT_EQ(get->filter, platform::FilterMode::Point);
        }
    }
}

TEST_F(BlitPlanTest, IntoANamedTextureAtTheChosenEvent) {
    // No pass index is given, so it stays at -1, shown as "#-1" in the step. The pass count
    // defaults to 1, and the clamp range -1 to 0 lets -1 through.
    Define("render/features/Mask.json", R"({ "type": "Blit", "settings": { "Event": 450,
        "blitMaterial": { "shader": "Test/Mask" }, "destination": "Texture",
        "textureId": "_MaskTex" } })");
    UsePipeline({"Mask"});
    const platform::CameraPlan& plan = Plan(*MakeCamera());
    EXPECT_EQ(Steps(plan, "Mask"),
              (std::vector<std::string>{"blit _CameraColorTexture>_MaskTex #-1"}))
        << "every pass of the material, no temporary target";
    const std::vector<std::string> passes = plan.PassNames();
    const auto mask = std::find(passes.begin(), passes.end(), "Mask");
    const auto transparents = std::find(passes.begin(), passes.end(), "Render Transparents");
    ASSERT_NE(mask, passes.end());
    EXPECT_LT(mask, transparents) << "queued before the built-in passes of its event";
}

TEST_F(BlitPlanTest, WithoutAMaterialItWarnsAndQueuesNothing) {
    // Without settings the material stays null. Create still makes a pass, but AddRenderPasses
    // returns before queueing it.
    Define("render/features/Empty.json", R"({ "type": "Blit" })");
    UsePipeline({"Empty"});
    // Must exist before the plan is made, because the warning is logged while the passes are being
    // collected.
    platform::LogCapture log;
    const platform::CameraPlan& plan = Plan(*MakeCamera());
    const std::vector<std::string> passes = plan.PassNames();
    EXPECT_EQ(std::find(passes.begin(), passes.end(), "Empty"), passes.end());
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             platform::Format(Blit::MISSING_MATERIAL_WARNING, "Empty")));
    // Spelled out in full, so that a change to the constant itself, which the check above would
    // follow, is noticed as well.
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "Missing Blit Material. Empty blit pass will not execute."));
}

TEST_F(BlitPlanTest, ABrokenSettingIsRefusedWithItsField) {
    // Each JSON text is paired with the field its error must name. The cases are an unknown enum
    // value, a missing required field, a count below 1, an empty name and a key that the feature
    // does not know.
    const std::pair<const char*, const char*> cases[] = {
        {R"({ "type": "Blit", "settings": { "destination": "Screen" } })", "destination"},
        {R"({ "type": "Blit", "settings": { "blitMaterial": { "passCount": 2 } } })", "shader"},
        {R"({ "type": "Blit", "settings": { "blitMaterial": { "shader": "S", "passCount": 0 } } })",
         "passCount"},
        {R"({ "type": "Blit", "settings": { "textureId": "" } })", "textureId"},
        {R"({ "type": "Blit", "settings": { "blitMaterialPass": 1 } })", "blitMaterialPass"},
    };
    // All written before the first load, which indexes the folder.
    for (size_t i = 0; i < std::size(cases); ++i)
        Define("render/features/Broken" + std::to_string(i) + ".json", cases[i].first);
    int i = 0;
    for (const auto& [text, field] : cases) {
        const std::string key = "render/features/Broken" + std::to_string(i++);
        // A new capture for each case, so that a field named in an earlier error cannot satisfy
        // this check.
        platform::LogCapture log;
        // The key is the path without ".json".
        EXPECT_EQ(platform::AssetDatabase::Load<Blit>(key), nullptr) << text;
        EXPECT_TRUE(log.Contains(field)) << text;
    }
}

}  // namespace game
