/*
 * Runs CustomShadows in a small engine scene and checks its outcome through the camera's state and
 * the global shader keyword, texture, matrix and strength. The fixture builds a game camera at a
 * known pose, and helpers add the sun, the canopy camera and a quality controller as a test needs
 * them. Tests change a switch, a skin or a quality level, usually step some frames so that
 * LateUpdate can react, then compare the globals. Those globals outlive a scene, so the fixture
 * resets them before and after each test.
 */
#include "presentation/render/CustomShadows.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Light.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/QualityController.h"
#include "presentation/render/HiddenEffectsCamera.h"
#include "presentation/world/MainLight.h"
#include "presentation/world/TerrainManager.h"
#include "presentation/world/TerrainSkinSO.h"

namespace game {
namespace {

using platform::Quaternion;
using platform::Shader;
using platform::Vector3;

// Spelled out instead of taken from CustomShadows::KEYWORD, so a change to the name that shaders
// rely on fails here.
constexpr const char* kKeyword = "_CUSTOM_SHADOWS";

// Null as long as nothing has been published since the last reset of the globals.
std::shared_ptr<platform::Texture> Map() {
    return Shader::GetGlobalTexture(Shader::PropertyToID("_CustomShadowMap"));
}

// A game camera 20 above and 20 behind the origin, looking 45 degrees down;
// a sun; the canopy camera with its own target and a white stand-in.
class CustomShadowsTest : public platform::testkit::EngineTest {
protected:
    // At 45 degrees the view's centre ray moves forward as far as it drops, which keeps the
    // expected ground points easy to work out: from height 20 down to 2 it goes 18 ahead, from z
    // -20 to z -2.
    static constexpr float kPitch = 45.0f;

    // One test calls this and TearDown by hand between its cases, so both must stay repeatable
    // within a single test.
    void SetUp() override {
        EngineTest::SetUp();
        Shader::ResetGlobals();
        platform::GameObject* view = platform::GameObject::Create("Main Camera");
        // The tag is what lets Camera::main() find this camera; a test below takes it away to hide
        // the camera from Setup.
        view->SetTag("MainCamera");
        m_main = view->AddComponent<platform::Camera>();
        view->transform()->SetPositionAndRotation({0.0f, 20.0f, -20.0f},
                                                  Quaternion::Euler(kPitch, 0.0f, 0.0f));
        m_white = std::make_shared<platform::Texture>(1, 1);
        m_white->SetName("White");
        m_target = std::make_shared<platform::RenderTexture>(256, 256);
    }
    void TearDown() override {
        Shader::ResetGlobals();
        EngineTest::TearDown();
    }

    platform::GameObject* AddSun() {
        platform::GameObject* sun = platform::GameObject::Create("Sun");
        sun->AddComponent<platform::Light>();
        // Setup reaches the sun through MainLight::Instance(), as these tests assign no light
        // transform of their own.
        sun->AddComponent<MainLight>();
        sun->transform()->SetRotation(Quaternion::Euler(50.0f, 30.0f, 0.0f));
        return sun;
    }
    // Leaves the component unwanted; the caller switches it on with SetActive or through a skin.
    // Passing false for withTarget gives a camera on which Setup keeps failing.
    CustomShadows* AddShadows(float orthographicSize = 15.0f, bool withTarget = true) {
        platform::GameObject* object = platform::GameObject::Create("Canopy Camera");
        auto* camera = object->AddComponent<platform::Camera>();
        camera->SetOrthographic(true);
        if (withTarget)
            camera->SetTargetTexture(m_target);
        m_shadows = object->AddComponent<CustomShadows>();
        // Set before a frame runs, because Start copies the size into the camera and later changes
        // are not picked up.
        m_shadows->m_orthographicSize = orthographicSize;
        m_shadows->SetWhite(m_white);
        return m_shadows;
    }
    platform::Camera* ShadowCamera() const { return m_shadows->GetComponent<platform::Camera>(); }
    // Low has no canopy and clouds; the level starts at Ultra.
    void AddQuality() {
        platform::GameObject* object = platform::GameObject::Create("Quality");
        // Kept inactive while it is configured, so that the controller becomes active with these
        // settings already in place.
        object->SetActive(false);
        auto* quality = object->AddComponent<QualityController>();
        quality->SetLoadAndSaveQualitySettings(false);
        quality->Settings(QualityEnum::Low)->m_canopyAndClouds = false;
        object->SetActive(true);
        QualityController::SetQualityLevel(QualityEnum::Ultra, 0, false);
    }
    // Drawing: camera on, keyword on, its own map published.
    void ExpectDrawing(const std::string& when) const {
        // The three come from different places: Switch turns on the camera and the keyword,
        // LateUpdate publishes the map. After SetActive(true) a frame must therefore pass before
        // all of them hold.
        EXPECT_TRUE(m_shadows->IsActive()) << when;
        EXPECT_TRUE(Shader::IsKeywordEnabled(kKeyword)) << when;
        EXPECT_EQ(Map(), m_target) << when;
    }
    // Hidden: camera off, keyword off, the white map.
    void ExpectHidden(const std::string& when) const {
        // Switch(false) sets all three at once, so after SetActive(false) this holds without a
        // frame; after a change of the global switch it takes a LateUpdate.
        EXPECT_FALSE(m_shadows->IsActive()) << when;
        EXPECT_FALSE(Shader::IsKeywordEnabled(kKeyword)) << when;
        EXPECT_EQ(Map(), m_white) << when;
    }

    platform::Camera* m_main = nullptr;
    // The component AddShadows made last, and the one the Expect helpers look at.
    CustomShadows* m_shadows = nullptr;
    std::shared_ptr<platform::Texture> m_white;
    // Held here so that a published map can be recognised by its pointer.
    std::shared_ptr<platform::RenderTexture> m_target;
};

// The camera hangs back along the sun from the point the view's centre
// meets the ground, at the height of what the view follows; its scale is a
// fifth of its size, and the published matrix takes the world into it.
TEST_F(CustomShadowsTest, TheCameraFacesAlongTheSunAtTheFollowedHeightAndPublishesItsMatrix) {
    AddSun();
    platform::GameObject* rig = platform::GameObject::Create("Follow");
    // The rig shares the game camera's pose, so a brain that moves the view to its live virtual
    // camera leaves it where the expected ground points need it.
    rig->transform()->SetPositionAndRotation(m_main->transform()->position(),
                                             m_main->transform()->rotation());
    auto* live = rig->AddComponent<platform::VirtualCamera>();
    m_main->gameObject()->AddComponent<platform::CameraBrain>();
    platform::GameObject* survivor = platform::GameObject::Create("Survivor");
    platform::GameObject* forced = platform::GameObject::Create("Forced");
    platform::GameObject* fallback = platform::GameObject::Create("Fallback");
    // The heights 2, 3 and 1 differ, so the height of the cut reveals which target was chosen. The
    // x and z values have no effect, as LateUpdate reads y alone.
    survivor->transform()->SetPosition({4.0f, 2.0f, 9.0f});
    forced->transform()->SetPosition({-3.0f, 3.0f, 1.0f});
    fallback->transform()->SetPosition({7.0f, 1.0f, 7.0f});

    struct Case {
        const char* what;
        float size;
        platform::GameObject* follow;
        platform::GameObject* force;
        float height;  // where the view's centre ray is cut
    } cases[] = {
        {"the followed survivor", 15.0f, survivor, nullptr, 2.0f},
        {"a forced target wins", 5.0f, survivor, forced, 3.0f},
        {"the fallback followed counts as none", 7.5f, fallback, nullptr, 1.0f},
        {"nothing followed: the fallback", 10.0f, nullptr, nullptr, 1.0f},
    };
    for (const Case& c : cases) {
        CustomShadows* shadows = AddShadows(c.size);
        // Not zero, so a pose that left the offset out would miss the expected point.
        shadows->m_offset = Vector3(0.5f, 0.0f, -1.0f);
        shadows->SetTempTarget(fallback->transform());
        shadows->SetForceFollow(c.force != nullptr ? c.force->transform() : nullptr);
        live->follow = c.follow != nullptr ? c.follow->transform() : nullptr;
        shadows->SetActive(true);
        Frames(2);
        ASSERT_TRUE(shadows->IsSetup()) << c.what;

        const platform::Transform* t = shadows->transform();
        // The sizes 15, 5, 7.5 and 10 give the scales 3, 1, 1.5 and 2.
        const float scale = c.size / 5.0f;
        EXPECT_NEAR(t->localScale().x, scale, 1e-5f) << c.what;
        EXPECT_NEAR(t->localScale().z, scale, 1e-5f) << c.what;
        EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::Euler(50.0f, 30.0f, 0.0f)), 0.0f,
                    0.01f)
            << c.what;
        // 45 degrees down from (0, 20, -20): the centre meets y = h at z = -h.
        const Vector3 ground(0.0f, c.height, -c.height);
        // The camera sits 15 back along its own forward axis from this point, so in its space the
        // point lies straight ahead with x and y at 0. The scale divides the distance: 15 / 3 = 5
        // in the first case, 15 / 1 = 15 in the second.
        const Vector3 local = Shader::GetGlobalMatrix(Shader::PropertyToID("_CustomShadowMatrix"))
                                  .MultiplyPoint(ground + shadows->m_offset);
        EXPECT_NEAR(local.x, 0.0f, 1e-3f) << c.what;
        EXPECT_NEAR(local.y, 0.0f, 1e-3f) << c.what;
        EXPECT_NEAR(local.z, 15.0f / scale, 1e-3f) << c.what << ": 15 back along the sun";
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_CustomShadowStrength")),
                        0.975f);
        EXPECT_FLOAT_EQ(ShadowCamera()->orthographicSize(), c.size);
        // The default of m_farClip, carried over by Start.
        EXPECT_FLOAT_EQ(ShadowCamera()->farClipPlane(), 30.0f);
        ExpectDrawing(c.what);
        // Removed, with a frame to take effect, so that it can't publish its own pose over that of
        // the next case.
        platform::GameObject::Destroy(shadows->gameObject());
        Frames(1);
    }
}

// Until the game camera, a light and the own camera's target all exist the
// component draws nothing and keeps trying; the frame they all exist it
// draws.
TEST_F(CustomShadowsTest, FramesWithoutASunCameraOrTargetAreIgnoredUntilAllExist) {
    struct Case {
        const char* what;
        bool sun, mainCamera, target;
    } cases[] = {
        {"no sun", false, true, true},
        {"no game camera", true, false, true},
        {"no target texture", true, true, false},
    };
    const int matrix = Shader::PropertyToID("_CustomShadowMatrix");
    for (const Case& c : cases) {
        // The fixture covers the whole test, but each case needs an empty scene and untouched
        // shader globals, or the matrix check below would see what the case before it published.
        TearDown();
        SetUp();
        if (!c.mainCamera)
            m_main->gameObject()->SetTag("Untagged");
        platform::GameObject* sun = c.sun ? AddSun() : nullptr;
        CustomShadows* shadows = AddShadows(15.0f, c.target);
        shadows->SetActive(true);
        // SetActive has just turned the keyword on. Clearing it by hand means that finding it on
        // later would show LateUpdate had switched something in spite of the failed set-up.
        Shader::DisableKeyword(kKeyword);
        Frames(3);
        EXPECT_FALSE(shadows->IsSetup()) << c.what;
        EXPECT_FALSE(Shader::IsKeywordEnabled(kKeyword)) << c.what << ": nothing switched";
        // An unset global matrix acts as the identity here, so a point that comes back unchanged
        // proves that none was published.
        const Vector3 probe = Shader::GetGlobalMatrix(matrix).MultiplyPoint({1.0f, 2.0f, 3.0f});
        EXPECT_EQ(probe, Vector3(1.0f, 2.0f, 3.0f)) << c.what << ": no matrix published";
        EXPECT_EQ(shadows->transform()->localScale().x, 1.0f) << c.what;

        // Supplies whatever the case left out; for the other two pieces these calls change nothing
        // that matters.
        if (sun == nullptr)
            AddSun();
        m_main->gameObject()->SetTag("MainCamera");
        ShadowCamera()->SetTargetTexture(m_target);
        // One frame is enough, because the LateUpdate in which Setup succeeds goes straight on to
        // pose the camera and publish.
        Frames(1);
        EXPECT_TRUE(shadows->IsSetup()) << c.what;
        // ExpectDrawing would not fit here: the camera was enabled all along, so LateUpdate has no
        // reason to call Switch(true) and the keyword cleared above stays off. The scale of 15 / 5
        // = 3 and the map show that the frame went through.
        EXPECT_NEAR(shadows->transform()->localScale().x, 3.0f, 1e-5f) << c.what;
        EXPECT_EQ(Map(), m_target) << c.what;
    }
}

// The commander screen clears the global switch while it is open: the
// shadows hide but stay wanted, and come back by themselves once it closes;
// shadows nobody wanted stay off.
TEST_F(CustomShadowsTest, TheGlobalSwitchHidesWantedShadowsAndBringsThemBack) {
    AddSun();
    // No QualityController exists in this test, so it counts on CanopyAndCloudsEnabled() being
    // true without one; otherwise LateUpdate would clear the wanted state.
    AddShadows()->SetActive(true);
    Frames(2);
    ExpectDrawing("wanted");

    // This writes the static flag and nothing else; the component notices it in its next
    // LateUpdate.
    CustomShadows::SetEnabled(false);
    Frames(1);
    ExpectHidden("commander screen open");
    EXPECT_TRUE(m_shadows->IsWanted());
    // Further frames make sure the shadows stay hidden and don't flicker back on while the switch
    // is off.
    Frames(3);
    ExpectHidden("still open");

    CustomShadows::SetEnabled(true);
    // The same LateUpdate that turns the camera back on also replaces the white map with the
    // camera's own.
    Frames(1);
    ExpectDrawing("closed");

    // With the wanted state cleared, neither branch on the global switch in LateUpdate applies, so
    // turning it off and on must change nothing.
    m_shadows->SetActive(false);
    CustomShadows::SetEnabled(false);
    Frames(1);
    CustomShadows::SetEnabled(true);
    Frames(2);
    ExpectHidden("not wanted");
}

// A level without canopy and clouds switches the shadows off for good:
// raising the level again needs the skin applied again.
TEST_F(CustomShadowsTest, LoweringQualitySwitchesOffUntilTheSkinIsAppliedAgain) {
    AddQuality();
    AddSun();
    TerrainSkinSO skin;
    AddShadows();
    Frames(1);
    skin.Apply(m_shadows, false);
    Frames(1);
    ExpectDrawing("skin applied at Ultra");

    QualityController::SetQualityLevel(QualityEnum::Low, 0, false);
    // LateUpdate finds the level too low and calls SetActive(false), which drops the wanted state
    // as well. That is the difference from the global switch, which keeps it.
    Frames(1);
    ExpectHidden("at Low");
    EXPECT_FALSE(m_shadows->IsWanted());
    QualityController::SetQualityLevel(QualityEnum::Ultra, 0, false);
    Frames(2);
    ExpectHidden("back at Ultra, skin not applied");
    // No component is passed, so the skin has to fall back on the one from the earlier Apply.
    skin.Apply(nullptr, false);
    Frames(1);
    ExpectDrawing("skin applied again: the component it remembered");
}

// The skin hands its strength to the component and switches it to what it
// and the quality level allow; the sun and CustomShadowsOn agree.
TEST_F(CustomShadowsTest, TheSkinsStrengthAndCloudsSwitchReachTheComponent) {
    AddQuality();
    AddSun();
    AddShadows();
    Frames(1);
    // The shadows are on only when skin and level both allow them; the second case fails on the
    // skin, the third on the level. The strengths differ so that a value left from the case before
    // can't pass.
    struct Case {
        bool skinClouds;
        QualityEnum level;
        float strength;
        bool on;
    } cases[] = {
        {true, QualityEnum::Ultra, 0.6f, true},
        {false, QualityEnum::Ultra, 0.3f, false},
        {true, QualityEnum::Low, 0.8f, false},
    };
    for (const Case& c : cases) {
        QualityController::SetQualityLevel(c.level, 0, false);
        platform::ContentErrors errors;
        const nlohmann::json fields = {{"m_cloudsAndCanopy", c.skinClouds},
                                       {"m_canopyShadows", c.strength}};
        platform::JsonReader reader(fields, "skins/Test.json", "", errors);
        TerrainSkinSO skin;
        skin.Deserialize(reader);
        ASSERT_TRUE(errors.Empty()) << errors.ToString();
        skin.Apply(m_shadows, false);
        const std::string what = std::string(c.skinClouds ? "clouds" : "no clouds") + " at " +
                                 std::to_string(static_cast<int>(c.level));
        // No frame has run since Apply, so the results come from Apply itself and not from the
        // quality check in LateUpdate. The strength arrives even when the shadows end up off.
        EXPECT_FLOAT_EQ(m_shadows->Strength(), c.strength) << what;
        EXPECT_EQ(m_shadows->IsWanted(), c.on) << what;
        EXPECT_EQ(m_shadows->IsActive(), c.on) << what;
        EXPECT_EQ(Shader::IsKeywordEnabled(kKeyword), c.on) << what;
        EXPECT_EQ(TerrainSkinSO::CustomShadowsOn(), c.on) << what;
        EXPECT_EQ(MainLight::Instance()->CustomShadowsWereOn(), c.on) << what;
    }

    TerrainSkinSO later;
    platform::GameObject::Destroy(m_shadows->gameObject());
    Frames(1);
    later.Apply(nullptr, false);
    EXPECT_FALSE(TerrainSkinSO::CustomShadowsOn()) << "the remembered component is gone";
}

// Entering a menu switches the shadows and the hidden-effects camera off;
// leaving applies the skin again, which switches the shadows as it wants.
TEST_F(CustomShadowsTest, MenusSwitchTheShadowsAndHiddenEffectsOffAndBack) {
    AddSun();
    TerrainSkinSO skin;
    AddShadows();
    platform::GameObject* hiddenObject = platform::GameObject::Create("Hidden Effects");
    auto* hiddenCamera = hiddenObject->AddComponent<platform::Camera>();
    auto hiddenTarget = std::make_shared<platform::RenderTexture>(64, 64);
    hiddenCamera->SetTargetTexture(hiddenTarget);
    auto* hidden = hiddenObject->AddComponent<HiddenEffectsCamera>();
    auto* terrain = platform::GameObject::Create("Terrain")->AddComponent<TerrainManager>();
    terrain->m_advanced.m_defaultSkin = &skin;
    terrain->m_advanced.m_customShadows = m_shadows;
    terrain->m_advanced.m_hiddenEffects = hidden;
    // The test itself never calls Apply or SetActive, so drawing after these frames means the
    // terrain manager has applied its default skin to the component.
    Frames(2);
    ExpectDrawing("in the game");
    EXPECT_EQ(Shader::GetGlobalTexture(Shader::PropertyToID("_HiddenEffects")), hiddenTarget);

    terrain->SetIsInMenu(true);
    // The frame gives LateUpdate its chance to turn the shadows on again, which it must not do
    // while the menu is open.
    Frames(1);
    ExpectHidden("in the menu");
    EXPECT_FALSE(hiddenCamera->enabled());
    terrain->SetIsInMenu(false);
    Frames(1);
    ExpectDrawing("back in the game");
    EXPECT_TRUE(hiddenCamera->enabled());
}

// A scene that must not use the canopy shadows keeps their keyword off.
TEST_F(CustomShadowsTest, DisableCustomShadowsKeepsTheKeywordOff) {
    platform::GameObject::Create("Guard")->AddComponent<DisableCustomShadows>();
    // Turned on by hand, as the scene has no canopy camera; one Update of the guard has to clear
    // it.
    Shader::EnableKeyword(kKeyword);
    Frames(1);
    EXPECT_FALSE(Shader::IsKeywordEnabled(kKeyword));
}

// The shipped canopy camera carries its own target, so it finishes its
// set-up; it stays off until a skin switches it on.
TEST_F(CustomShadowsTest, TheShippedCanopyCameraDrawsIntoItsOwnTexture) {
    platform::ObjectTemplate::SetTemplatesFolder(std::filesystem::path(SURVIVOR_ASSETS_DIR) /
                                                 "templates");
    AddSun();
    platform::GameObject* object = platform::Instantiate("Canopy Shadows");
    ASSERT_NE(object, nullptr);
    auto* shadows = object->GetComponent<CustomShadows>();
    const platform::Camera* camera = object->GetComponent<platform::Camera>();
    ASSERT_NE(shadows, nullptr);
    ASSERT_NE(camera, nullptr);
    // A reference to what the camera returns, not a copy, so it relies on the camera staying alive
    // to the end of the test.
    const std::shared_ptr<platform::RenderTexture>& target = camera->targetTexture();
    ASSERT_NE(target, nullptr);
    EXPECT_GT(target->width(), 1);
    Frames(1);
    // CustomShadows doesn't turn off a camera merely because nobody asked for it, so the template
    // itself has to ship with the camera disabled.
    EXPECT_FALSE(camera->enabled()) << "nothing wants the shadows yet";
    // Even the white texture is missing, since it is published on switching off and that hasn't
    // happened yet.
    EXPECT_EQ(Map(), nullptr);

    shadows->SetActive(true);
    Frames(1);
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(Shader::IsKeywordEnabled(kKeyword));
    EXPECT_EQ(Map(), target);
    shadows->SetActive(false);
    // No frame is needed after SetActive(false), as Switch publishes the white texture directly.
    // It comes from the template here, so it is recognised by name and not by pointer.
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(Map()->name(), "White") << "the white stand-in while off";
}

}  // namespace
}  // namespace game
