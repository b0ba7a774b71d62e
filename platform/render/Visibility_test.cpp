/*
 * Runs whole frames through a render pipeline that draws nothing and checks what the cameras saw
 * and which calls went out. The fixture writes the pipeline's definition files, loads them and
 * makes one camera. Tests then place boxes by their bounds, step frames, and compare isVisible,
 * the camera's plan and the frames a listener wrote down. The frustum tests at the head of two
 * cases need no frame, as they ask Visibility directly.
 */
#include "platform/render/Visibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/math/Bounds.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CullingGroup.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderPipelineManager.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScriptableRenderer.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

class NothingRenderer : public ScriptableRenderer {
public:
    using ScriptableRenderer::ScriptableRenderer;
    // Left empty because these tests look only at the culling results, not at any drawing.
    void Setup(ScriptableRenderContext&, RenderingData&) override {}
};

class NothingRendererData : public ScriptableRendererData {
public:
    std::unique_ptr<ScriptableRenderer> Create() const override {
        // The renderer is built from this data object, passed as itself.
        return std::make_unique<NothingRenderer>(*this);
    }
};

// Data.json in the fixture names this type by its string, so it has to be registered under the
// same name.
REGISTER_ASSET(NothingRendererData);

// Writes down the frame of every call it hears.
class VisibilityListener : public Component {
public:
    std::vector<int> visibleFrames;
    std::vector<int> invisibleFrames;
    void OnBecameVisible() override { visibleFrames.push_back(Time::frameCount()); }
    void OnBecameInvisible() override { invisibleFrames.push_back(Time::frameCount()); }
};

class VisibilityTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the folder and files below are placed under Root().
        EngineTest::SetUp();
        AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("definitions/render/Data.json", R"({ "type": "NothingRendererData" })");
        // The pipeline refers to the data by its path without the extension, so the two files have
        // to keep matching names.
        WriteFile("definitions/render/Pipeline.json",
                  R"({ "type": "RenderPipelineAsset", "m_RendererData": "render/Data" })");
        GraphicsSettings::SetRenderPipelineAsset(
            AssetDatabase::Load<RenderPipelineAsset>("render/Pipeline"));
        m_camera = GameObject::Create("Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The definitions folder is set globally, so it is put back for the tests that follow.
        AssetDatabase::SetDefinitionsFolder("assets/definitions");
    }
    // A unit box at the point, with a listener beside its renderer.
    static Renderer* MakeBox(Vector3 at, VisibilityListener** listener = nullptr) {
        GameObject* go = GameObject::Create("Box");
        auto* renderer = go->AddComponent<Renderer>();
        // Only the bounds are placed at the point; the object itself is not moved. Tests move a
        // box in and out of view by setting new bounds.
        renderer->SetBounds(Bounds(at, Vector3::one()));
        // The listener is added even when the caller does not ask for it; the pointer is just
        // handed out on request.
        auto* heard = go->AddComponent<VisibilityListener>();
        if (listener != nullptr)
            *listener = heard;
        return renderer;
    }
    static bool Saw(const Camera* camera, const Renderer* renderer) {
        const CameraPlan* plan = RenderPipelineManager::PlanOf(camera);
        // A camera without a plan counts as having seen nothing.
        return plan != nullptr &&
               std::find(plan->visibleRenderers.begin(), plan->visibleRenderers.end(), renderer) !=
                   plan->visibleRenderers.end();
    }
    Camera* m_camera = nullptr;
};

}  // namespace

TEST_F(VisibilityTest, BoxesInsideTheViewVolumeAreInFrustum) {
    // The camera sits at the origin looking along +z; near 0.3, far 1000,
    // 60 degrees high, 16:9.
    struct Case {
        const char* what;
        bool orthographic;
        Vector3 center;
        Vector3 size;
        bool inside;
    };
    // At z = 10 the view reaches about 5.8 up and 10.3 to the side. The box at x = 10 with width 6
    // spans 7 to 13 and so crosses the side plane, while the one at y = 8 starts at 7.5, above the
    // view. The orthographic pair puts the half height between 3.5 and 5.5.
    const Case cases[] = {
        {"ahead", false, {0, 0, 10}, {1, 1, 1}, true},
        {"behind", false, {0, 0, -10}, {1, 1, 1}, false},
        {"beyond the far plane", false, {0, 0, 1002}, {1, 1, 1}, false},
        {"straddling the far plane", false, {0, 0, 1000}, {4, 4, 4}, true},
        {"far to the side", false, {30, 0, 10}, {1, 1, 1}, false},
        {"its edge over the side plane", false, {10, 0, 10}, {6, 1, 1}, true},
        {"above the view", false, {0, 8, 10}, {1, 1, 1}, false},
        {"orthographic, inside its height", true, {0, 4, 50}, {1, 1, 1}, true},
        {"orthographic, above its height", true, {0, 6, 50}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        m_camera->SetOrthographic(c.orthographic);
        EXPECT_EQ(Visibility::InFrustum(*m_camera, Bounds(c.center, c.size)), c.inside) << c.what;
    }
    // From z = 20 looking along +z, the box at z = 10 that was ahead is now behind.
    m_camera->transform()->SetPosition({0, 0, 20});
    m_camera->SetOrthographic(false);
    EXPECT_FALSE(Visibility::InFrustum(*m_camera, Bounds({0, 0, 10}, Vector3::one())))
        << "the volume moves with the camera";
}

TEST_F(VisibilityTest, CallsComeExactlyOnTheFramesTheStateChanges) {
    VisibilityListener* heard = nullptr;
    Renderer* box = MakeBox({0, 0, 10}, &heard);
    EXPECT_FALSE(box->isVisible()) << "nothing is visible before a frame was rendered";
    Frames(1);
    // The frame number is kept so the list below can prove both that the call came and on which
    // frame.
    const int first = Time::frameCount();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(Saw(m_camera, box));
    Frames(3);
    EXPECT_EQ(heard->visibleFrames, std::vector<int>{first}) << "staying in view calls nothing";
    EXPECT_TRUE(heard->invisibleFrames.empty());

    // Moving the bounds behind the camera takes the box out of view without touching the object.
    box->SetBounds(Bounds({0, 0, -10}, Vector3::one()));
    Frames(1);
    const int left = Time::frameCount();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(Saw(m_camera, box));
    // Two more frames out of view must add no second call.
    Frames(2);
    box->SetBounds(Bounds({0, 0, 10}, Vector3::one()));
    Frames(1);
    EXPECT_EQ(heard->invisibleFrames, std::vector<int>{left});
    // Coming back into view is a second change, so the list holds the first frame and the current
    // one.
    EXPECT_EQ(heard->visibleFrames, (std::vector<int>{first, Time::frameCount()}));
}

TEST_F(VisibilityTest, HiddenRenderersAreNotVisible) {
    // Each way of hiding a renderer in view makes it invisible, with the
    // call, and showing it again makes it visible.
    struct Case {
        const char* what;
        void (*hide)(Renderer&, Camera&, bool hidden);
    };
    const Case cases[] = {
        {"disabled renderer", [](Renderer& r, Camera&, bool h) { r.SetEnabled(!h); }},
        {"inactive object", [](Renderer& r, Camera&, bool h) { r.gameObject()->SetActive(!h); }},
        {"inactive parent", [](Renderer& r, Camera&,
                               bool h) { r.transform()->parent()->gameObject()->SetActive(!h); }},
        {"layer outside the culling mask",
         [](Renderer& r, Camera&, bool h) { r.gameObject()->SetLayer(h ? 5 : 4); }},
        {"camera's mask without the layer",
         [](Renderer&, Camera& c, bool h) { c.SetCullingMask(h ? ~(1 << 4) : (1 << 4)); }},
    };
    for (const Case& c : cases) {
        // Only layer 4 is drawn, so moving the box to layer 5 hides it. Setting the mask on each
        // pass gives every case the same start.
        m_camera->SetCullingMask(1 << 4);
        VisibilityListener* heard = nullptr;
        Renderer* box = MakeBox({0, 0, 10}, &heard);
        box->gameObject()->SetLayer(4);
        // The parent is there for the case that hides the box by switching off the object above
        // it.
        box->transform()->SetParent(GameObject::Create("Parent")->transform());
        Frames(1);
        ASSERT_TRUE(box->isVisible()) << c.what;
        c.hide(*box, *m_camera, true);
        Frames(1);
        EXPECT_FALSE(box->isVisible()) << c.what;
        EXPECT_FALSE(Saw(m_camera, box)) << c.what;
        EXPECT_EQ(heard->invisibleFrames, std::vector<int>{Time::frameCount()}) << c.what;
        c.hide(*box, *m_camera, false);
        Frames(1);
        EXPECT_TRUE(box->isVisible()) << c.what;
        // One call for first coming into view and one for being shown again.
        EXPECT_EQ(heard->visibleFrames.size(), 2u) << c.what;
        // The parent is destroyed and a frame is run before the next case makes its own box.
        GameObject::Destroy(box->transform()->parent()->gameObject());
        Frames(1);
    }
}

TEST_F(VisibilityTest, VisibleToAnyCameraAndEachCameraKeepsItsOwnResults) {
    auto* behind = GameObject::Create("Behind")->AddComponent<Camera>();
    // Half a turn about y makes this camera look along -z, so each camera has exactly one of the
    // two boxes ahead of it.
    behind->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    Renderer* ahead = MakeBox({0, 0, 10});
    VisibilityListener* heard = nullptr;
    Renderer* back = MakeBox({0, 0, -10}, &heard);
    Frames(1);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_TRUE(back->isVisible());
    // isVisible is shared by the cameras, while each plan lists only what its own camera saw.
    EXPECT_TRUE(Saw(m_camera, ahead));
    EXPECT_FALSE(Saw(m_camera, back));
    EXPECT_TRUE(Saw(behind, back));
    EXPECT_FALSE(Saw(behind, ahead));

    behind->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(back->isVisible()) << "the only camera that saw it is off";
    EXPECT_EQ(heard->invisibleFrames.size(), 1u);

    // A renderer destroyed in view is simply forgotten.
    GameObject::Destroy(ahead->gameObject());
    Frames(2);
    // The box ahead is gone and the other lies behind this camera, so its plan is empty.
    EXPECT_TRUE(RenderPipelineManager::PlanOf(m_camera)->visibleRenderers.empty());
}

// Culling groups: spheres watched by one camera as the frames render.
TEST_F(VisibilityTest, ACullingGroupReportsEachSphereThatEntersOrLeavesTheView) {
    struct Case {
        const char* what;
        Vector3 center;
        float radius;
        bool inside;
    };
    // The sphere at z = -1 with radius 2 reaches z = 1, past the near plane at 0.3. The centre at
    // x = 30 lies about 13.8 outside the side plane, so radius 1 misses the view and radius 20
    // reaches into it.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, true},
        {"behind", {0, 0, -10}, 0.5f, false},
        {"behind, reaching past the camera", {0, 0, -1}, 2.0f, true},
        {"far to the side", {30, 0, 10}, 1.0f, false},
        {"to the side, its edge in view", {30, 0, 10}, 20.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Visibility::SphereInFrustum(*m_camera, c.center, c.radius), c.inside) << c.what;

    CullingGroup group;
    group.SetTargetCamera(m_camera);
    // Sphere 0 is ahead and sphere 1 behind; the events name them by these indices.
    group.SetBoundingSpheres({{{0, 0, 10}, 1.0f}, {{0, 0, -10}, 1.0f}});
    std::vector<std::pair<int, bool>> heard;
    group.onStateChanged = [&](const CullingGroupEvent& e) {
        // An event is sent only on a change, so its new state and its direction have to agree.
        EXPECT_EQ(e.hasBecomeVisible(), e.isVisible);
        EXPECT_EQ(e.hasBecomeInvisible(), !e.isVisible);
        heard.emplace_back(e.index, e.isVisible);
    };
    EXPECT_FALSE(group.IsVisible(0)) << "nothing is visible before a frame was rendered";
    Frames(3);
    // Sphere 1 started out of view and stayed there, so it has no event.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{0, true}})) << "reported once";
    EXPECT_TRUE(group.IsVisible(0));
    EXPECT_FALSE(group.IsVisible(1));

    m_camera->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    Frames(1);
    // Turning round swaps the two spheres in one frame, reported in index order: 0 leaves, then 1
    // enters.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}}));

    // Disabled, or its camera off: the states stay as they were.
    group.SetEnabled(false);
    // The camera turns back while the group is disabled, so the swap goes unreported on this
    // frame.
    m_camera->transform()->SetRotation(Quaternion::identity());
    Frames(1);
    group.SetEnabled(true);
    // Now the group is on but its camera is off, the second way to hold the states.
    m_camera->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(group.IsVisible(1));
    m_camera->SetEnabled(true);
    Frames(1);
    // The held states still describe the turned camera, so the first frame with both on reports
    // two changes: 3 + 2 = 5.
    EXPECT_EQ(heard.size(), 5u) << "back on: both changed";

    group.Dispose();
    // This turn would swap both spheres again, so a group still listening would bring the count to
    // 7.
    m_camera->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    Frames(1);
    EXPECT_EQ(heard.size(), 5u) << "a disposed group reports nothing";
}
