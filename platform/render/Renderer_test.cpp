/*
 * Checks, by setting and reading back, how materials and renderers own what they are given.
 * Materials are tried alone first, for properties, keywords and shader; renderers on game objects
 * follow, for shared materials, bones, property blocks and bounds. Several cases turn on identity
 * against copy: a shared material is compared by pointer, while material(), materials() and the
 * property block hold the renderer's own values, which writes on the other side do not reach.
 */
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshFilter.h"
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
    // The second enabling finds the keyword and adds nothing, so the list stays two long with
    // _NORMALMAP first; disabling it then leaves _EMISSION alone.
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

TEST_F(RendererTest, MaterialHasThePassesOfItsShaderAndNoneWithoutOne) {
    auto shader = std::make_shared<Shader>("Survivor/Blur");
    EXPECT_EQ(Material(shader).passCount(), 1) << "a shader has at least one pass";
    shader->SetPassCount(3);
    EXPECT_EQ(Material(shader).passCount(), 3);
    // The shader raises a count of 0 to 1, so a material that answers 0 passes is one with no
    // shader.
    shader->SetPassCount(0);
    EXPECT_EQ(shader->passCount(), 1);
    EXPECT_EQ(Material(std::shared_ptr<const Shader>()).passCount(), 0);
    EXPECT_EQ(Material("Named only").passCount(), 0);
}

TEST_F(RendererTest, SharedMaterialsAreSharedByIdentityAndTheInstanceIsOwnCopy) {
    auto* first = GameObject::Create("A")->AddComponent<SkinnedMeshRenderer>();
    auto* second = GameObject::Create("B")->AddComponent<SkinnedMeshRenderer>();
    auto shared = std::make_shared<Material>("Part");
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);
    EXPECT_EQ(first->sharedMaterialPtr(), second->sharedMaterialPtr());

    // material() copies the shared material into the first renderer on this call, so the tint
    // lands in that copy and the object both renderers point at never gets the property.
    first->material().SetColor("_Tint", Color::red());
    EXPECT_FALSE(second->sharedMaterial().HasProperty("_Tint"));

    // An empty list becomes one slot with a new blank material, since sharedMaterial() relies on a
    // front element. The first renderer still holds the old one.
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

    // The child is destroyed, so the hip stays. The bone list keeps its places: slot 1 reads empty
    // and slot 0 is still the hip, so indices do not shift.
    Object::DestroyImmediate(spine);
    EXPECT_EQ(renderer->bones()[0].Get(), hip->transform());
    EXPECT_FALSE(renderer->bones()[1]);
    EXPECT_EQ(renderer->rootBone(), hip->transform());
    EXPECT_EQ(renderer->sharedMesh()->name(), "Combined");
}

TEST_F(RendererTest, PropertyBlockIsCopiedInAndOutAndAnEmptyOneIsReadWithoutOne) {
    auto* renderer = GameObject::Create("Grass")->AddComponent<MeshRenderer>();
    MaterialPropertyBlock read;
    // The stale value shows that reading from a renderer with no block clears the one passed in,
    // rather than leaving it untouched.
    read.SetFloat("_Stale", 1.0f);
    renderer->GetPropertyBlock(read);
    EXPECT_TRUE(read.isEmpty());
    EXPECT_FALSE(renderer->HasPropertyBlock());

    MaterialPropertyBlock block;
    const std::vector<Vector4> data = {{0.25f, 0, 0, 0}, {0.75f, 0, 0, 0}};
    block.SetVectorArray("_DataArray", data);
    block.SetFloat("_SoftFactor", 10.0f);
    renderer->SetPropertyBlock(block);
    block.SetFloat("_SoftFactor", 1.0f);  // the renderer kept its own copy

    renderer->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat("_SoftFactor"), 10.0f);
    ASSERT_EQ(read.GetVectorArray("_DataArray").size(), 2u);
    EXPECT_FLOAT_EQ(read.GetVectorArray("_DataArray")[1].x, 0.75f);
    EXPECT_TRUE(read.GetVectorArray("_Missing").empty());
}

TEST_F(RendererTest, MeshRendererBoundsAreItsMeshBoxTakenThroughTheTransform) {
    GameObject* terrain = GameObject::Create("Terrain");
    auto* renderer = terrain->AddComponent<MeshRenderer>();
    renderer->SetBounds(Bounds(Vector3(1, 2, 3), Vector3(2, 2, 2)));
    EXPECT_EQ(renderer->bounds().center, Vector3(1, 2, 3));  // no mesh yet

    auto mesh = std::make_shared<Mesh>("Ground");
    mesh->SetVertices({{0, 0, 0}, {10, 1, 5}});
    mesh->RecalculateBounds();
    terrain->AddComponent<MeshFilter>()->SetMesh(mesh);
    terrain->transform()->SetPosition(Vector3(100, 0, 50));
    terrain->transform()->SetLocalScale(Vector3(2, 1, 2));
    terrain->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));

    // Scaled by (2, 1, 2), the mesh box runs to (20, 1, 10). The 90 degree turn about y sends x to
    // -z and z to x, giving x 0 to 10 and z -20 to 0; the position then moves these to 100 to 110
    // and 30 to 50. Height stays 0 to 1.
    const Bounds world = renderer->bounds();
    EXPECT_NEAR(world.min().x, 100.0f, 1e-3f);
    EXPECT_NEAR(world.max().x, 110.0f, 1e-3f);
    EXPECT_NEAR(world.min().z, 30.0f, 1e-3f);
    EXPECT_NEAR(world.max().z, 50.0f, 1e-3f);
    EXPECT_NEAR(world.max().y, 1.0f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(RendererTest, EverySlotHasItsOwnMaterialCopyUntilTheSharedOnesChange) {
    GameObject* go = GameObject::Create("Wall");
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto brick = std::make_shared<Material>("Brick");
    auto plaster = std::make_shared<Material>("Plaster");
    renderer->SetSharedMaterials({brick, plaster});

    std::vector<Material*> own = renderer->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0], &renderer->material());
    EXPECT_EQ(own[1]->name(), "Plaster");
    // own[1] points into the renderer's list of slot copies, which materials() fills once, so the
    // value written here is still there on the later calls.
    own[1]->SetFloat("_SoftFactor", 8.0f);
    EXPECT_FALSE(plaster->HasProperty("_SoftFactor")) << "the shared material stays as it was";
    EXPECT_EQ(renderer->materials()[1], own[1]) << "the copies are made once";
    EXPECT_FLOAT_EQ(renderer->materials()[1]->GetFloat("_SoftFactor"), 8.0f);

    // Replacing the shared materials drops the slot copies, so own[1] must not be used from here
    // on. The single slot is copied afresh from plaster, which never received _SoftFactor.
    renderer->SetSharedMaterials({plaster});
    ASSERT_EQ(renderer->materials().size(), 1u);
    EXPECT_FALSE(renderer->materials()[0]->HasProperty("_SoftFactor"));
}

}  // namespace
