// The fixture of the renderer's plan tests: a pipeline asset and renderer
// data written as fixture content, cameras made in code, and one camera
// planned at a time into a plan the test reads.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderPipelineManager.h"
#include "platform/testing/EngineFixture.h"

namespace game::render_test {

class RenderPlanTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        Define("render/PostProcessData.json", R"({ "type": "PostProcessData" })");
        Define("render/features/SSAO.json", R"({ "type": "SSAOFeature" })");
        Define("render/features/PostProcessing.json",
               R"({ "type": "VantorPostProcessingFeature" })");
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
    }
    void Define(std::string_view relative, std::string_view text) {
        WriteFile("definitions/" + std::string(relative), text);
    }

    // Makes the pipeline active: its renderer has the features listed (keys
    // under render/features/), and the asset the extra fields given ("" or
    // a list of JSON members beginning with a comma).
    const platform::RenderPipelineAsset* UsePipeline(const std::vector<std::string>& features,
                                                     std::string_view assetFields = "") {
        std::string list;
        for (const std::string& feature : features)
            list += (list.empty() ? "\"render/features/" : ", \"render/features/") + feature + "\"";
        Define("render/Renderer.json",
               R"({ "type": "ForwardRendererData2", "postProcessData": "render/PostProcessData",
                    "shaders": { "blitPS": "Test/Blit", "samplingPS": "Test/Sampling",
                                 "copyDepthPS": "Test/CopyDepth" },
                    "m_RendererFeatures": [)" +
                   list + "] }");
        Define("render/Pipeline.json",
               R"({ "type": "RenderPipelineAsset", "m_RendererData": "render/Renderer")" +
                   std::string(assetFields) + " }");
        const auto* asset =
            platform::AssetDatabase::Load<platform::RenderPipelineAsset>("render/Pipeline");
        EXPECT_NE(asset, nullptr);
        platform::GraphicsSettings::SetRenderPipelineAsset(asset);
        return asset;
    }

    // A camera of 1920 x 1080 pixels that asks for nothing: no HDR, no
    // copies, no post-processing.
    static platform::Camera* MakeCamera(std::string_view name = "Camera", int width = 1920,
                                        int height = 1080) {
        platform::GameObject* go = platform::GameObject::Create(name);
        auto* camera = go->AddComponent<platform::Camera>();
        camera->SetAllowHDR(false);
        camera->SetPixelRect({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
        return camera;
    }

    // The camera planned once, now.
    const platform::CameraPlan& Plan(platform::Camera& camera) {
        EXPECT_TRUE(platform::RenderPipelineManager::RenderCamera(camera, m_plan));
        return m_plan;
    }

    // The target a blit of the plan read or wrote, by name.
    static std::vector<std::string> BlitNames(const platform::CameraPlan& plan) {
        std::vector<std::string> out;
        for (const platform::RenderCommand* blit : plan.Commands(platform::RenderCommandType::Blit))
            out.push_back(std::string(blit->source.name()) + ">" +
                          std::string(blit->destination.name()));
        return out;
    }

private:
    platform::CameraPlan m_plan;
};

}  // namespace game::render_test
