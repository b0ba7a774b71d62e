#include "needs/TreeFX.h"

#include <gtest/gtest.h>

#include <array>

#include "needs/GatherSourceWithHealth.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

constexpr float kDt = 0.1f;

// A tree of 30 health whose two leaf renderers listen to its hits through
// its TreeFX; the leaves rest at strength 0.1, cutoff 0.3 and speed 2.
class TreeFXTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("templates/Tree.json", R"({ "name": "Tree", "components": [
            { "type": "GatherSourceWithHealth", "m_maxLife": 30, "m_hasListeners": true },
            { "type": "TreeFX", "m_leaves": ["Leaves A", "Leaves B"] } ],
          "children": [
            { "name": "Leaves A", "components": [ { "type": "MeshRenderer" } ] },
            { "name": "Leaves B", "components": [ { "type": "MeshRenderer" } ] } ] })");
        platform::LogCapture quiet;  // a source without an entity or a look
        platform::GameObject* object = platform::Instantiate("Tree");
        ASSERT_NE(object, nullptr);
        tree = object->GetComponent<GatherSourceWithHealth>();
        fx = object->GetComponent<TreeFX>();
        ASSERT_NE(fx, nullptr);
        for (size_t i = 0; i < leaves.size(); ++i) {
            leaves[i] = object->transform()
                            ->GetChild(static_cast<int>(i))
                            ->gameObject()
                            ->GetComponent<platform::MeshRenderer>();
            platform::Material& rest = leaves[i]->sharedMaterial();
            rest.SetFloat(TreeFX::IntensityProperty(), 0.1f);
            rest.SetFloat(TreeFX::CutoffProperty(), 0.3f);
            rest.SetFloat(TreeFX::SpeedProperty(), 2.0f);
        }
    }

    float Get(int leaf, int property) { return leaves[leaf]->material().GetFloat(property); }

    GatherSourceWithHealth* tree = nullptr;
    TreeFX* fx = nullptr;
    std::array<platform::MeshRenderer*, 2> leaves{};
};

TEST_F(TreeFXTest, ARemoteHitShakesTheLeavesOneOffsetStepApartUntilTheySettle) {
    tree->DoDamage(5.0f, false);
    EXPECT_FLOAT_EQ(tree->CurrentLife(), 30.0f) << "another device's hit takes no health";
    ASSERT_TRUE(fx->IsShaking());

    float before = fx->Offset();
    int frames = 0;
    for (; fx->IsShaking() && frames < 40; ++frames) {
        Frames(1, kDt);
        if (!fx->IsShaking())
            break;
        const float first = Get(0, TreeFX::OffsetProperty());
        const float second = Get(1, TreeFX::OffsetProperty());
        // The shared offset moves on once per leaf, the first leaf first.
        EXPECT_NEAR(second - first, first - before, 1e-4f) << "frame " << frames;
        EXPECT_GE(first, before) << "a shake runs faster than rest";
        EXPECT_GE(Get(0, TreeFX::IntensityProperty()), 0.1f);
        EXPECT_LE(Get(0, TreeFX::IntensityProperty()), 0.75f);
        EXPECT_FLOAT_EQ(Get(1, TreeFX::IntensityProperty()), Get(0, TreeFX::IntensityProperty()));
        EXPECT_FLOAT_EQ(Get(0, TreeFX::CutoffProperty()), 0.3f) << "a hit does not fade";
        before = second;
    }
    // At most 0.75 s of shaking and a second of easing out.
    EXPECT_FALSE(fx->IsShaking());
    EXPECT_LE(frames, 20);
    for (int leaf = 0; leaf < 2; ++leaf) {
        EXPECT_FLOAT_EQ(Get(leaf, TreeFX::IntensityProperty()), 0.1f) << "back at rest";
        EXPECT_FLOAT_EQ(Get(leaf, TreeFX::OffsetProperty()), fx->Offset());
        EXPECT_FLOAT_EQ(Get(leaf, TreeFX::SpeedProperty()), 2.0f) << "the speed is only read";
    }
}

TEST_F(TreeFXTest, TheFallFadesTheLeavesOutHidesThemAndAReusedTreeShowsThemAgain) {
    tree->PlayConsumeFxs(nullptr);
    ASSERT_TRUE(fx->IsFalling());
    // 0.2 of cutoff per frame of 0.1 s (a fade of 0.5 s), up to 1.2.
    const struct Frame {
        float cutoff;
        bool shown;
    } frames[] = {{0.5f, true}, {0.7f, true}, {0.9f, true}, {1.1f, true}, {1.2f, false}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        Frames(1, kDt);
        EXPECT_NEAR(Get(0, TreeFX::CutoffProperty()), frames[i].cutoff, 1e-5f);
        EXPECT_NEAR(Get(1, TreeFX::CutoffProperty()), frames[i].cutoff, 1e-5f);
        EXPECT_EQ(fx->LeavesActive(), frames[i].shown);
        EXPECT_EQ(leaves[0]->enabled(), frames[i].shown);
        EXPECT_EQ(leaves[1]->enabled(), frames[i].shown);
        EXPECT_EQ(fx->IsFalling(), frames[i].shown) << "the fall ends with the leaves hidden";
    }

    fx->Recycle(false);
    EXPECT_TRUE(fx->LeavesActive());
    EXPECT_TRUE(leaves[0]->enabled() && leaves[1]->enabled());
    EXPECT_FALSE(fx->IsShaking());
    EXPECT_FALSE(fx->IsFalling());
    EXPECT_FLOAT_EQ(Get(0, TreeFX::CutoffProperty()), 0.3f) << "faded in again";
    EXPECT_FLOAT_EQ(Get(0, TreeFX::IntensityProperty()), 0.1f);
}

}  // namespace
}  // namespace game
