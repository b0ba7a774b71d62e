#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/stats/ActorAnchor.h"
#include "actors/stats/ActorAnchorModule.h"
#include "core/pools/Prefabs.h"
#include "platform/log/Debug.h"
#include "platform/render/Graphics.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/testing/EngineFixture.h"
#include "player/MainCharacterTextureCombine.h"
#include "player/PartFixture.h"
#include "player/PlayerSurvivorVisualCreator.h"
#include "player/SkinnedMeshCombiner.h"
#include "player/SurvivorCloth.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/FPSController.h"
#include "presentation/QualityController.h"

namespace game::testing {
REGISTER_COMPONENT(TestPartMesh);
}  // namespace game::testing

namespace game {
namespace {

using platform::Color32;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Vector3;
using Info = PlayerSurvivorVisualCreator::PlayerVisualCreatorInfo;

GameObject* Child(GameObject* parent, const std::string& name, Vector3 position = {}) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(position);
    return child;
}

int ChildrenNamed(const GameObject* parent, std::string_view name) {
    int count = 0;
    for (int i = 0; i < parent->transform()->childCount(); ++i) {
        const GameObject* child = parent->transform()->GetChild(i)->gameObject();
        if (child->name() == name && !child->IsPendingDestroy())
            ++count;
    }
    return count;
}

// A survivor with back anchors, its model root and skeleton, and the
// creator with its texture combiner.
class VisualCreatorTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::GameObject::Create("Quality")->AddComponent<QualityController>();
        // The smallest atlas keeps the drawing short.
        QualityController::LoadCustomSettings(QualityEnum::Low);
        WriteFile("templates/Body.json",
                  testing::PartTemplate(
                      "Body", "Body",
                      R"(, { "type": "SurvivorChest", "m_secondaryWeaponAnchor": "ChestBack" })",
                      R"([ { "name": "ChestBack", "position": [0, 1.5, -0.25] } ])"));
        WriteFile("templates/Legs.json", testing::PartTemplate("Legs", "Legs"));
        WriteFile("templates/Shoes.json", testing::PartTemplate("Shoes", "Shoes"));
        WriteFile(
            "templates/Backpack.json",
            testing::PartTemplate(
                "Backpack", "Backpack",
                R"(, { "type": "SurvivorBackpack", "m_secondaryWeaponAnchor": "Spot",
                             "m_backpackStraps": "Straps" })",
                R"([ { "name": "Spot", "position": [0, 1.2, -0.5] }, { "name": "Straps" } ])"));
        WriteFile("templates/Cape.json",
                  testing::PartTemplate("Cape", "None", "", "[]", R"(, "cloth": true)"));
        WriteFile("templates/Keep.json",
                  testing::PartTemplate("Keep", "None", "", "[]", R"(, "keep": true)"));

        GameObject* creatorObject = GameObject::Create("Creator");
        creator = creatorObject->AddComponent<PlayerSurvivorVisualCreator>();
        textures = creatorObject->AddComponent<MainCharacterTextureCombine>();

        player = GameObject::Create("Player");
        backAnchor = Child(player, "BackAnchor");
        backAnchor->AddComponent<ActorAnchor>()->SetActorAnchorType(
            ActorAnchorTypes::BackSecondaryWeapon);
        backpackAnchor = Child(Child(player, "Spine2"), "BackpackAnchor");
        backpackAnchor->AddComponent<ActorAnchor>()->SetActorAnchorType(
            ActorAnchorTypes::BackpackAnchor);
        target = Child(player, "Visual");
        skeleton = Child(player, "Hip");
        Child(skeleton, "Spine");
        player->AddComponent<ActorAnchorModule>()->FindAnchors();
        target->AddComponent<SkinnedMeshCombiner>()->SetFinalMaterialShader(
            std::make_shared<const platform::Shader>("Survivor/Lit",
                                                     std::vector<std::string>{"_Metallic"}));
    }
    void TearDown() override {
        QualityController::Reset();
        FPSController::Reset();
        BatterySavingMode::Reset();
        EngineTest::TearDown();
    }

    static BodyPartCombinationParametersPtr Part(std::string_view name, bool isDefault = false) {
        auto part = std::make_shared<BodyPartCombinationParameters>();
        part->Part = Prefabs::Get(name);
        part->IsDefault = isDefault;
        return part;
    }
    Info MakeInfo() const {
        Info info;
        info.creatorID = "Player";
        info.playerGameObject = player;
        info.target = target;
        info.referenceSkeleton = skeleton;
        info.body = Part("Body", true);
        info.legs = Part("Legs");
        info.shoes = Part("Shoes");
        return info;
    }
    platform::SkinnedMeshRenderer* Build(const Info& info) {
        platform::SkinnedMeshRenderer* renderer = nullptr;
        EXPECT_TRUE(creator->CreateVisualPlayer(&info, 0, renderer));
        Frames(1);
        return renderer;
    }

    PlayerSurvivorVisualCreator* creator = nullptr;
    MainCharacterTextureCombine* textures = nullptr;
    GameObject* player = nullptr;
    GameObject* backAnchor = nullptr;
    GameObject* backpackAnchor = nullptr;
    GameObject* target = nullptr;
    GameObject* skeleton = nullptr;
};

TEST_F(VisualCreatorTest, TheAtlasSideFollowsTheQualityLevelAndLowResolutionMode) {
    const struct {
        QualityEnum quality;
        int side;
    } cases[] = {{QualityEnum::VeryLow, 256},   {QualityEnum::Low, 256},
                 {QualityEnum::Medium, 512},    {QualityEnum::High, 1024},
                 {QualityEnum::VeryHigh, 1024}, {QualityEnum::Ultra, 1536}};
    for (const auto& c : cases) {
        QualityController::LoadCustomSettings(c.quality);
        creator->ToggleLowResolutionTextures(false);
        EXPECT_EQ(creator->TextureResolution(), c.side) << static_cast<int>(c.quality);
        creator->ToggleLowResolutionTextures(true);
        EXPECT_EQ(creator->TextureResolution(), 256) << static_cast<int>(c.quality);
    }

    QualityController::LoadCustomSettings(QualityEnum::Medium);
    creator->ToggleLowResolutionTextures(false);
    platform::SkinnedMeshRenderer* renderer = Build(MakeInfo());
    ASSERT_NE(renderer, nullptr);
    const auto albedo = renderer->material().GetTexture("_MainTex");
    const auto normal = renderer->material().GetTexture("_NormalMap");
    ASSERT_NE(albedo, nullptr);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(albedo->width(), 512);
    EXPECT_EQ(albedo->height(), 512);
    EXPECT_EQ(albedo->name(), "Player_DF");
    EXPECT_EQ(normal->name(), "Player_NRM");
    EXPECT_EQ(normal->colorSpace(), platform::ColorSpace::Linear);
    EXPECT_GT(albedo->mipmapCount(), 1);
}

// Red everywhere in a 4 x 4 body texture; in a 4 x 4 atlas the body square
// covers the 2 x 2 pixels at the origin. The mask puts its left half in the
// skin channel and its right half in channel A, with one uncovered pixel.
TEST_F(VisualCreatorTest, APartIsDrawnMaskedAndRecolouredIntoItsRectangle) {
    BodyPartCombinationParameters body;
    body.Part = Prefabs::Get("Body");
    body.PartMaterial = std::make_shared<platform::Material>("Body");
    auto albedo = std::make_shared<platform::Texture>(4, 4);
    albedo->Fill(Color32(255, 0, 0, 255));
    auto normal = std::make_shared<platform::Texture>(4, 4, platform::ColorSpace::Linear);
    normal->Fill(Color32(128, 128, 255, 255));
    body.PartMaterial->SetTexture("_MainTex", albedo);
    body.PartMaterial->SetTexture("_NormalMap", normal);
    body.Mask = std::make_shared<platform::Texture>(4, 4, platform::ColorSpace::Linear);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            body.Mask->SetPixel(x, y, x < 2 ? Color32(0, 0, 0, 255) : Color32(51, 0, 0, 255));
    }
    body.Mask->SetPixel(2, 2, Color32(51, 0, 0, 0));
    // Skin to green (hue 120), A to blue (hue 240), both fully tinted.
    body.PartColor.SetSkinTint(std::make_shared<HLSColorConfig>(120.0f, 0.0f, 1.0f, 1.0f));
    body.PartColor.SetColorA(std::make_shared<HLSColorConfig>(240.0f, 0.0f, 1.0f, 1.0f));

    platform::RenderTexture diffuse(4, 4);
    platform::RenderTexture normals(4, 4, 0, platform::ColorSpace::Linear);
    textures->BlitBodyPart(
        body, MainCharacterTextureCombine::GetOffsetAndInverseScale(BodyPartVisual::Body), diffuse,
        normals);

    const struct {
        int x, y;
        Color32 albedo;
        Color32 normal;
    } pixels[] = {
        {0, 0, Color32(0, 255, 0, 255), Color32(128, 128, 255, 255)},  // skin
        {0, 1, Color32(0, 255, 0, 255), Color32(128, 128, 255, 255)},  // skin
        {1, 0, Color32(0, 0, 255, 255), Color32(128, 128, 255, 255)},  // channel A
        {1, 1, Color32(0, 0, 0, 0), Color32(0, 0, 0, 0)},              // not covered
        {2, 0, Color32(0, 0, 0, 0), Color32(0, 0, 0, 0)},              // outside the square
        {3, 3, Color32(0, 0, 0, 0), Color32(0, 0, 0, 0)},
    };
    for (const auto& p : pixels) {
        const Color32 a = diffuse.GetPixel(p.x, p.y);
        const Color32 n = normals.GetPixel(p.x, p.y);
        EXPECT_NEAR(a.r, p.albedo.r, 1) << p.x << "," << p.y;
        EXPECT_NEAR(a.g, p.albedo.g, 1) << p.x << "," << p.y;
        EXPECT_NEAR(a.b, p.albedo.b, 1) << p.x << "," << p.y;
        EXPECT_EQ(a.a, p.albedo.a) << p.x << "," << p.y;
        EXPECT_EQ(n.r, p.normal.r) << p.x << "," << p.y;
        EXPECT_EQ(n.b, p.normal.b) << p.x << "," << p.y;
    }
    const platform::Vector4 rect = textures->BlitMaterial().GetVector("_TextureOffsetAndScale");
    EXPECT_FLOAT_EQ(rect.z, 1.75f);
    EXPECT_FLOAT_EQ(rect.w, 0.0f);

    // A channel a later part does not define keeps the earlier part's value;
    // a part without textures is logged and still drawn.
    BodyPartCombinationParameters bare;
    bare.Part = body.Part;
    bare.PartMaterial = std::make_shared<platform::Material>("Bare");
    LogCapture capture;
    textures->BlitBodyPart(
        bare, MainCharacterTextureCombine::GetOffsetAndInverseScale(BodyPartVisual::Shoes), diffuse,
        normals);
    EXPECT_TRUE(capture.Contains(
        LogType::Error,
        "[ERROR] No Albedo texture is set in the material Bare in body part: Body"));
    EXPECT_TRUE(
        capture.Contains(LogType::Error, "[ERROR] No Normal texture is set in the material"));
    EXPECT_FLOAT_EQ(textures->BlitMaterial().GetVector("_HSLAAdjustA").x, 240.0f / 360.0f);
}

TEST_F(VisualCreatorTest, TheMergeRemapsBonesByNameAndMovesTexCoordsIntoTheAtlas) {
    platform::SkinnedMeshRenderer* renderer = Build(MakeInfo());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->gameObject()->name(), "Skin");
    EXPECT_EQ(renderer->transform()->parent(), target->transform());
    EXPECT_EQ(skeleton->transform()->parent(), target->transform());
    EXPECT_EQ(renderer->rootBone(), skeleton->transform());
    const platform::Mesh& mesh = *renderer->sharedMesh();
    EXPECT_EQ(mesh.name(), "Combined Skinned Mesh");
    EXPECT_FALSE(mesh.isReadable());
    ASSERT_EQ(mesh.vertexCount(), 9);
    ASSERT_EQ(mesh.subMeshCount(), 1);
    const std::vector<int> triangles(mesh.GetTriangles(0).begin(), mesh.GetTriangles(0).end());
    EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(mesh.bindposes().size(), 2u);
    // The parts list their bones as (Spine, Hip); the skeleton is (Hip, Spine).
    for (const platform::BoneWeight& weight : mesh.boneWeights()) {
        EXPECT_EQ(weight.boneIndex0, 1);
        EXPECT_EQ(weight.boneIndex1, 0);
        EXPECT_EQ(weight.boneIndex2, 1);
        EXPECT_EQ(weight.boneIndex3, 0);
    }
    // Body, legs, shoes in order; the middle vertex of each has uv (0.5, 0.5).
    const struct {
        int vertex;
        float u, v;
    } uvs[] = {
        {1, 0.2857f, 0.2857f}, {4, 0.7157f, 0.7157f}, {7, 0.67855f, 0.10705f}, {6, 0.5715f, 0.0f}};
    for (const auto& c : uvs) {
        EXPECT_NEAR(mesh.uv()[c.vertex].x, c.u, 1e-5f) << c.vertex;
        EXPECT_NEAR(mesh.uv()[c.vertex].y, c.v, 1e-5f) << c.vertex;
    }
    const platform::Material& material = renderer->sharedMaterial();
    ASSERT_EQ(material.shaderKeywords().size(), 12u);
    EXPECT_EQ(material.shaderKeywords().front(), "_NORMALMAP");
    EXPECT_EQ(material.shaderKeywords().back(), "_COMPACT_SETUP");
    EXPECT_EQ(material.GetInt("_Stencil"), 2);
    EXPECT_FLOAT_EQ(material.GetFloat("_Metallic"), 1.0f);
    EXPECT_FALSE(material.HasProperty("_Smoothness")) << "the shader has no smoothness";
    EXPECT_EQ(renderer->material().GetColor("_Tint2"), platform::Color::white());
    // The instantiated parts went with the merge.
    EXPECT_EQ(target->transform()->childCount(), 2);
}

TEST_F(VisualCreatorTest, ARebuildLeavesOneSkinAndKeepsClothAndMarkedMeshesOut) {
    Build(MakeInfo());
    GameObject* cape = Prefabs::Instantiate(Prefabs::Get("Cape"), target->transform());
    GameObject* keep = Prefabs::Instantiate(Prefabs::Get("Keep"), target->transform());
    ASSERT_NE(cape, nullptr);
    ASSERT_NE(keep, nullptr);
    target->GetComponent<SkinnedMeshCombiner>()->Restart();
    platform::SkinnedMeshRenderer* second = Build(MakeInfo());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ChildrenNamed(target, "Skin"), 1);
    EXPECT_EQ(second->sharedMesh()->vertexCount(), 9);
    ASSERT_FALSE(cape->IsPendingDestroy());
    ASSERT_FALSE(keep->IsPendingDestroy());
    EXPECT_NE(cape->GetComponentInChildren<platform::SkinnedMeshRenderer>()->sharedMesh(), nullptr);
    EXPECT_EQ(ChildrenNamed(target, "Cape"), 1);
    EXPECT_EQ(ChildrenNamed(target, "Keep"), 1);
}

TEST_F(VisualCreatorTest, TheBackWeaponHangsFromTheBackpackOrTheChestPiece) {
    Build(MakeInfo());
    EXPECT_EQ(backAnchor->transform()->position(), Vector3(0.0f, 1.5f, -0.25f));
    EXPECT_TRUE(backAnchor->activeSelf());

    // Over the bare body the straps stay, moved beside the backpack anchor;
    // over a chest piece they are switched off.
    for (bool bareBody : {true, false}) {
        target->GetComponent<SkinnedMeshCombiner>()->Restart();
        Info info = MakeInfo();
        info.body->IsDefault = bareBody;
        info.backpack = Part("Backpack");
        Build(info);
        EXPECT_EQ(backAnchor->transform()->position(), Vector3(0.0f, 1.2f, -0.5f)) << bareBody;
        GameObject* straps = creator->BackpackStrapsInstance();
        if (bareBody) {
            ASSERT_NE(straps, nullptr);
            EXPECT_EQ(straps->transform()->parent(), backpackAnchor->transform()->parent());
        } else {
            EXPECT_EQ(straps, nullptr);
        }
    }
    EXPECT_EQ(ChildrenNamed(target, "Skin"), 1);
}

TEST_F(VisualCreatorTest, RefusedBuildsAreLoggedAndGiveNoRenderer) {
    const struct {
        const char* name;
        void (*spoil)(Info&);
        const char* line;
    } cases[] = {
        {"no target", [](Info& info) { info.target = nullptr; },
         "[ERROR] Trying to create new player characer whithout target"},
        {"no shoes", [](Info& info) { info.shoes = nullptr; },
         "[ERROR] You need at least a body,legs and shoes to create a player character. Target "
         "Visual"},
    };
    for (const auto& c : cases) {
        Info info = MakeInfo();
        c.spoil(info);
        LogCapture capture;
        platform::SkinnedMeshRenderer* renderer = nullptr;
        EXPECT_FALSE(creator->CreateVisualPlayer(&info, 0, renderer)) << c.name;
        EXPECT_EQ(renderer, nullptr) << c.name;
        EXPECT_TRUE(capture.Contains(LogType::Error, c.line)) << c.name;
    }
    LogCapture capture;
    platform::SkinnedMeshRenderer* renderer = nullptr;
    EXPECT_FALSE(creator->CreateVisualPlayer(nullptr, 0, renderer));
    EXPECT_TRUE(capture.Contains(LogType::Error, "[ERROR] Player creation info cannot be null"));
    Frames(1);
    EXPECT_EQ(ChildrenNamed(target, "Body"), 0) << "a refused build leaves no parts behind";

    // Without a texture combiner the merge stands but the build fails.
    platform::Object::DestroyImmediate(textures);
    Info info = MakeInfo();
    EXPECT_FALSE(creator->CreateVisualPlayer(&info, 0, renderer));
    EXPECT_NE(renderer, nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error,
                                 "[ERROR] Cant find MainCharacterTextureCombiner in Creator"));
}

}  // namespace
}  // namespace game
