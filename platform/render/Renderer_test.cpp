#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

class RendererTest : public testkit::EngineTest {};

TEST_F(RendererTest, MaterialKeepsEachKindOfPropertyAndKeywordsInFirstOrder) {
    Material material("Merged");
    auto atlas = std::make_shared<RenderTexture>(4, 4);
    material.SetTexture("_MainTex", atlas);
    material.SetVector("_TextureOffsetAndScale", {0.5f, 0.25f, 2.0f, 0.0f});
    material.SetInt("_Stencil", 2);
    material.SetColor("_Tint", Color::red());

    EXPECT_EQ(material.GetTexture("_MainTex"), atlas);
    EXPECT_EQ(material.GetTexture("_NormalMap"), nullptr);
    EXPECT_EQ(material.GetVector("_TextureOffsetAndScale"), Vector4(0.5f, 0.25f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(material.GetFloat("_Stencil"), 2.0f);
    EXPECT_EQ(material.GetInt("_Stencil"), 2);
    EXPECT_TRUE(material.HasProperty("_Tint"));
    EXPECT_FALSE(material.HasProperty("_Metallic"));

    material.EnableKeyword("_NORMALMAP");
    material.EnableKeyword("_EMISSION");
    material.EnableKeyword("_NORMALMAP");
    EXPECT_EQ(material.shaderKeywords(), (std::vector<std::string>{"_NORMALMAP", "_EMISSION"}));
    material.DisableKeyword("_NORMALMAP");
    EXPECT_FALSE(material.IsKeywordEnabled("_NORMALMAP"));
}

TEST_F(RendererTest, MaterialOfAShaderKnowsWhichPropertiesTheShaderDeclares) {
    auto shader =
        std::make_shared<const Shader>("Survivor/Lit", std::vector<std::string>{"_Metallic"});
    const Material material(shader);
    EXPECT_EQ(material.name(), "Survivor/Lit");
    EXPECT_EQ(material.shader(), shader);
    EXPECT_TRUE(material.shader()->HasProperty("_Metallic"));
    EXPECT_FALSE(material.shader()->HasProperty("_WorkflowMode"));
    EXPECT_EQ(Material(std::shared_ptr<const Shader>()).shader(), nullptr);
}

TEST_F(RendererTest, SharedMaterialsAreSharedByIdentityAndTheInstanceIsOwnCopy) {
    auto* first = GameObject::Create("A")->AddComponent<SkinnedMeshRenderer>();
    auto* second = GameObject::Create("B")->AddComponent<SkinnedMeshRenderer>();
    auto shared = std::make_shared<Material>("Part");
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);
    EXPECT_EQ(first->sharedMaterialPtr(), second->sharedMaterialPtr());

    first->material().SetColor("_Tint", Color::red());
    EXPECT_FALSE(second->sharedMaterial().HasProperty("_Tint"));

    second->SetSharedMaterials({});
    ASSERT_EQ(second->sharedMaterials().size(), 1u);
    EXPECT_NE(second->sharedMaterialPtr(), nullptr);
    EXPECT_NE(second->sharedMaterialPtr(), shared);
}

TEST_F(RendererTest, DestroyedBoneReadsEmpty) {
    GameObject* hip = GameObject::Create("Hip");
    GameObject* spine = GameObject::Create("Spine");
    spine->transform()->SetParent(hip->transform());
    auto* renderer = GameObject::Create("Skin")->AddComponent<SkinnedMeshRenderer>();
    renderer->SetBones({hip->transform(), spine->transform()});
    renderer->SetRootBone(hip->transform());
    renderer->SetSharedMesh(std::make_shared<Mesh>("Combined"));

    Object::DestroyImmediate(spine);
    EXPECT_EQ(renderer->bones()[0].Get(), hip->transform());
    EXPECT_FALSE(renderer->bones()[1]);
    EXPECT_EQ(renderer->rootBone(), hip->transform());
    EXPECT_EQ(renderer->sharedMesh()->name(), "Combined");
}

}  // namespace
