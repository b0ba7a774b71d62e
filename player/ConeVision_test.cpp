// The aiming fan's buffers and shapes, and the highlight helper's material
// swaps.
#include "player/ConeVision.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/testing/EngineFixture.h"
#include "player/HighlightHelper.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

class ConeVisionTest : public platform::testkit::EngineTest {
protected:
    // The filter and the tinted renderer go on before ConeVision because its Awake looks both up,
    // gives the filter a mesh and remembers the tint it finds. Added later, they would be missed.
    ConeVision* Cone(const Color& tint = Color(0.2f, 0.4f, 0.6f, 0.8f)) {
        GameObject* go = GameObject::Create("Cone");
        go->AddComponent<platform::MeshFilter>();
        go->AddComponent<platform::MeshRenderer>()->sharedMaterial().SetColor("_Tint", tint);
        return go->AddComponent<ConeVision>();
    }
    // Vertices are in the cone's local space, yet the tests compare these differences with world
    // directions. That works as long as no test moves, turns or scales the cone's object.
    static Vector3 Rim(const ConeVision& cone, size_t k) {
        return cone.Vertices()[k] - cone.Vertices()[0];
    }
};

TEST_F(ConeVisionTest, BuildsFadingEdgesAndUvsForTheFan) {
    struct Case {
        bool spread;
        std::vector<float> alphas;
    };
    // The first alpha belongs to the apex, which is faded in both cases; the other seven follow
    // the rim from the opening edge to the closing one.
    const Case cases[] = {
        {false, {0.0f, 0.0f, 0.25f, 1.0f, 1.0f, 1.0f, 0.25f, 0.0f}},
        // The spread fan fades only at its closing edge.
        {true, {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0.0f}},
    };
    for (const Case& c : cases) {
        ConeVision* cone = Cone();
        // Without initialize the mesh that Awake gave the filter is rebuilt in place, which is why
        // the filter is expected to hold one further down.
        cone->GenerateMesh(6, false, c.spread);
        // Fatal on failure, since the checks below index the buffers up to element 7.
        ASSERT_EQ(cone->Vertices().size(), 8u);
        EXPECT_EQ(cone->Triangles().size(), 18u);
        std::vector<float> alphas;
        for (const Color& color : cone->Colors())
            alphas.push_back(color.a);
        EXPECT_EQ(alphas, c.alphas) << c.spread;
        EXPECT_FLOAT_EQ(cone->UV()[0].x, 0.5f);
        EXPECT_FLOAT_EQ(cone->UV()[0].y, 0.0f);
        // The rim's u coordinate rises in sixths, from 0 at vertex 1 to 1 at vertex 7.
        for (size_t k = 1; k < 8; ++k)
            EXPECT_FLOAT_EQ(cone->UV()[k].x, static_cast<float>(k - 1) / 6.0f);
        const platform::Mesh* mesh =
            cone->gameObject()->GetComponent<platform::MeshFilter>()->mesh().get();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertexCount(), 8);
        EXPECT_EQ(mesh->colors().size(), 8u);
    }
}

TEST_F(ConeVisionTest, SweepsFromTheTargetToTheAimWidenedByTheOffset) {
    ConeVision* cone = Cone();
    const Vector3 origin(1.0f, 0.5f, 2.0f);
    const Vector3 aim = Vector3::forward();

    // Along the aim line: a zero sweep, every rim vertex on one line.
    cone->UpdateCone(origin, aim, aim, 4.0f);
    for (size_t k = 1; k < 8; ++k)
        EXPECT_LT((Rim(*cone, k) - aim * 4.0f).magnitude(), 1e-4f) << k;
    // With an offset the line opens by the offset on both sides.
    cone->UpdateCone(origin, aim, aim, 4.0f, 10.0f);
    // The angle between aim and target is zero here, so the rim opens from 10 degrees on one side
    // to 10 on the other. Vertex 4 has a share of 3/6 and therefore lies on the aim itself.
    EXPECT_NEAR(Vector3::Angle(Rim(*cone, 1), Rim(*cone, 7)), 20.0f, 0.01f);
    EXPECT_NEAR(Vector3::Angle(Rim(*cone, 4), aim), 0.0f, 0.01f);

    // A target 40 degrees off: the fan covers both, the winding follows the
    // side.
    const Vector3 target = Quaternion::AngleAxis(40.0f, Vector3::up()) * aim;
    cone->UpdateCone(origin, aim, target, 4.0f);
    EXPECT_NEAR(Vector3::Angle(Rim(*cone, 1), target), 0.0f, 0.01f);
    EXPECT_NEAR(Vector3::Angle(Rim(*cone, 7), aim), 0.0f, 0.01f);
    // Triangles returns a reference to the live buffer, so the indices are copied before the next
    // update overwrites them.
    const std::vector<int> right = cone->Triangles();
    // Exchanging aim and target flips the sign of the angle from -40 to 40, so the first triangle
    // changes from 0, 1, 2 to 0, 2, 1.
    cone->UpdateCone(origin, target, aim, 4.0f);
    EXPECT_EQ(right[1], cone->Triangles()[2]);
    EXPECT_EQ(right[2], cone->Triangles()[1]);
}

TEST_F(ConeVisionTest, BigAnglesKeepThePreviousShapeWhenAsked) {
    ConeVision* cone = Cone();
    const Vector3 aim = Vector3::forward();
    cone->UpdateCone(Vector3::zero(), aim, Quaternion::AngleAxis(30.0f, Vector3::up()) * aim, 3.0f);
    const std::vector<Vector3> before = cone->Vertices();
    // The limit itself counts as too big: 120 degrees against a limit of 120 leaves the vertices
    // untouched, while 119 reshapes them. The 120 case has to run first, because `before` holds
    // the shape of the 30 degree update.
    for (const auto& [degrees, kept] : {std::pair{120.0f, true}, std::pair{119.0f, false}}) {
        cone->UpdateCone(Vector3::zero(), aim, Quaternion::AngleAxis(degrees, Vector3::up()) * aim,
                         3.0f, 0.0f, false, true, 120);
        EXPECT_EQ(cone->Vertices() == before, kept) << degrees;
    }
}

TEST_F(ConeVisionTest, ASmoothingChangeRebuildsTheBuffersWithAWarning) {
    ConeVision* cone = Cone();
    // The setter only stores the number. The next UpdateCone finds 8 vertices where 3 + 2 are
    // needed, rebuilds the buffers and logs the warning.
    cone->SetSmoothing(3);
    platform::LogCapture log;
    cone->UpdateCone(Vector3::zero(), Vector3::forward(), Vector3::right(), 2.0f);
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] Set new array of vertex in runtime. Allocation warning."));
    EXPECT_EQ(cone->Vertices().size(), 5u);
    EXPECT_EQ(cone->gameObject()->GetComponent<platform::MeshFilter>()->mesh()->vertexCount(), 5);
}

TEST_F(ConeVisionTest, TintGoesToTheConesOwnMaterialAndBack) {
    const Color original(0.2f, 0.4f, 0.6f, 0.8f);
    ConeVision* cone = Cone(original);
    auto* renderer = cone->gameObject()->GetComponent<platform::MeshRenderer>();
    EXPECT_EQ(cone->OriginalColor(), original);
    cone->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(renderer->material().GetColor("_Tint"), Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The shared material must keep its tint, or colouring one cone would colour whatever else
    // uses that material.
    EXPECT_EQ(renderer->sharedMaterial().GetColor("_Tint"), original);
    cone->ResetColor();
    EXPECT_EQ(renderer->material().GetColor("_Tint"), original);
}

TEST_F(ConeVisionTest, HighlightHelperSwapsTheSharedMaterialByState) {
    GameObject* go = GameObject::Create("Crate");
    auto* renderer = go->AddComponent<platform::MeshRenderer>();
    const std::shared_ptr<platform::Material> original = renderer->sharedMaterialPtr();
    auto valid = std::make_shared<platform::Material>("Valid");
    auto invalid = std::make_shared<platform::Material>("Invalid");
    auto* helper = go->AddComponent<HighlightHelper>();
    helper->SetMaterials({{HighlightType::Valid, valid}, {HighlightType::Invalid, invalid}});
    EXPECT_EQ(helper->OldMaterial(), original);

    // The steps build on one another: None comes last to show that the original material returns
    // after two swaps, and it leaves the renderer in that state for the missing type below.
    const std::pair<HighlightType, std::shared_ptr<platform::Material>> steps[] = {
        {HighlightType::Valid, valid},
        {HighlightType::Invalid, invalid},
        {HighlightType::None, original},
    };
    for (const auto& [type, material] : steps) {
        helper->ChangeState(type);
        EXPECT_EQ(renderer->sharedMaterialPtr(), material) << static_cast<int>(type);
    }

    platform::LogCapture log;
    // No material was registered for Transparent. The call logs an error naming the object and
    // still takes the original material off the renderer, so RestoreMaterial has something to
    // undo.
    helper->ChangeState(HighlightType::Transparent);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The HighlightType: Transparent you are selected doesn't "
                             "exist in the GameObject Crate"));
    EXPECT_NE(renderer->sharedMaterialPtr(), original);
    helper->RestoreMaterial();
    EXPECT_EQ(renderer->sharedMaterialPtr(), original);
}

}  // namespace
}  // namespace game
