/*
 * Drives the world map screen through its public handlers and checks what they do to the markers,
 * popup, tooltip, canvases and drag camera. The fixture swaps the engine's screen size and folders
 * for its own, and Build assembles a whole screen by hand, keeping pointers to the pieces that
 * tests read back. Each test calls Build, prepares missions or other objects, calls a handler and
 * inspects the result. Tests step time themselves with Frames, so a check straight after a handler
 * sees its immediate effect, while timed behaviour is reached in steps of a tenth of a second.
 */
#include "devtools/trials/TestWorldMapUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "camera_hud/DragCamera.h"
#include "flow/GameController.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "platform/assets/Resources.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/GameUI.h"
#include "ui/localization/LocalizationManager.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// An item whose texts and icon a test can choose; the constructor writes straight into members
// inherited from InventoryItemSO. Name and description are localization keys, not display text:
// with the table of the tooltip test, "AXE" is shown as "STONE AXE".
class MapTrialItem : public InventoryItemSO {
public:
    MapTrialItem(std::string name, std::string description, std::string icon) {
        m_nameKey = std::move(name);
        m_descriptionKey = std::move(description);
        m_icon = std::move(icon);
    }
};

constexpr int SKULLS = 5;
// More icons than a test here has items for, so the hiding of spare icons can be checked.
constexpr int ICONS = 3;
// Red, green and blue differ and none is 0 or 1, so a check can tell a channel the screen kept
// from one it overwrote.
const Color SKULL_START{0.8f, 0.7f, 0.6f, 1.0f};

class TestWorldMapUITest : public platform::testkit::EngineTest {
protected:
    // The folder and data path are engine-wide settings, so the old values are saved before they
    // are replaced and TearDown can put them back.
    void SetUp() override {
        EngineTest::SetUp();
        // The same size as the camera's pixel rectangle in Build, twice as wide as high. An
        // anchored x of 500 is half the width, which puts a marker on the right edge.
        platform::Screen::SetResolution(1000, 500);
        m_previousResources = platform::Resources::Folder();
        platform::Resources::SetFolder(Root() / "resources");
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        // The windows are measured in unscaled time from 0: start past them.
        Frames(10, 0.1f);
    }
    // Restores the settings before the base fixture is torn down, so the overrides live entirely
    // inside its lifetime.
    void TearDown() override {
        platform::Application::SetDataPath(m_previousDataPath);
        platform::Resources::SetFolder(m_previousResources);
        platform::Screen::Reset();
        EngineTest::TearDown();
    }

    // Returns the new object so that a component can be added in the same expression. The order of
    // creation matters: tests reach an icon's highlight as its child 0.
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    // The main camera at the origin looking along +z with a 60 degree lens,
    // driven by a brain whose live virtual camera frames the drag target;
    // the screen on its own canvas with the popup, the rows, the tooltip and
    // two markers.
    void Build() {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        // The screen is not handed this camera in its parts; it has to find it as the main camera.
        cameraObject->SetTag("MainCamera");
        m_camera = cameraObject->AddComponent<platform::Camera>();
        m_camera->SetPixelRect({0, 0, 1000, 500});
        m_brain = cameraObject->AddComponent<platform::CameraBrain>();
        GameObject* vcam = GameObject::Create("Map VCam");
        // The brain applies this tilt to the main camera, so a test that needs a straight view has
        // to set the camera's transform itself after Build.
        vcam->transform()->SetEulerAngles({60.0f, 0.0f, 0.0f});
        vcam->AddComponent<platform::VirtualCamera>();
        m_body = vcam->AddComponent<platform::FramingBody>();
        m_cameraTarget = GameObject::Create("Camera Target")->transform();

        GameObject* screen = GameObject::Create("Test World Map");
        screen->AddComponent<platform::RectTransform>();
        m_canvas = screen->AddComponent<platform::Canvas>();
        m_ui = screen->AddComponent<TestWorldMapUI>();

        TestWorldMapUI::Parts parts;
        parts.cameraTarget = m_cameraTarget;
        GameObject* drag = Child(screen, "Drag Background");
        drag->AddComponent<platform::Image>();
        m_drag = drag->AddComponent<DragCamera>();
        parts.dragBackground = m_drag;
        m_popup = Child(screen, "Popup");
        // Closed at first, so the first press counts as opening the popup, which is what snaps the
        // camera.
        m_popup->SetActive(false);
        parts.missionPopup = m_popup;
        parts.title = Child(m_popup, "Title")->AddComponent<platform::Text>();
        parts.description = Child(m_popup, "Description")->AddComponent<platform::Text>();
        parts.acceptButton = m_accept = Child(m_popup, "Accept");
        parts.lockedButton = m_locked = Child(m_popup, "Locked");
        parts.rawImage = m_picture = Child(m_popup, "Picture")->AddComponent<platform::RawImage>();
        m_skullRow = Child(m_popup, "Skulls");
        for (int i = 0; i < SKULLS; ++i) {
            auto* skull = Child(m_skullRow, "Skull")->AddComponent<platform::Image>();
            skull->SetColor(SKULL_START);
            parts.difficultySkulls.push_back(skull);
        }
        m_itemRow = Child(m_popup, "Items");
        for (int i = 0; i < ICONS; ++i) {
            auto* icon = Child(m_itemRow, "Icon")->AddComponent<platform::Image>();
            // On from the beginning, so a highlight that a test finds off was turned off by the
            // screen.
            Child(icon->gameObject(), "Highlight")->SetActive(true);
            parts.commonItems.push_back(icon);
        }
        m_icons = parts.commonItems;
        m_skulls = parts.difficultySkulls;
        // Left active here, so finding it hidden before an item click is the screen's own doing.
        m_tooltip = Child(screen, "Tooltip");
        parts.tooltip = m_tooltip;
        parts.tooltipTitle = m_tooltipTitle =
            Child(m_tooltip, "Title")->AddComponent<platform::Text>();
        parts.tooltipDesc = m_tooltipDesc =
            Child(m_tooltip, "Description")->AddComponent<platform::Text>();
        m_title = parts.title;
        m_description = parts.description;

        // Marker 0 stands for a place at (0, 0, 100) and marker 1 for one at (10, 0, 100). The
        // differing x shows which marker the drag camera snapped to.
        for (int i = 0; i < 2; ++i) {
            GameObject* marker = Child(screen, "Marker" + std::to_string(i));
            auto* root = marker->AddComponent<platform::RectTransform>();
            auto* mission = marker->AddComponent<TestWorldMapMission>();
            GameObject* glow = Child(marker, "Glow");
            glow->SetActive(false);
            mission->SetSelectionGlow({glow});
            mission->SetRoot(root);
            platform::Transform* place =
                GameObject::Create("Place" + std::to_string(i))->transform();
            place->SetPosition({10.0f * i, 0.0f, 100.0f});
            mission->SetTarget(place);
            m_glows.push_back(glow);
            m_missions.push_back(mission);
        }
        parts.missions = m_missions;
        // The parts have to be set before the frames below, in which the screen starts.
        m_ui->SetParts(parts);
        // The drag camera readies once the brain has a live camera.
        Frames(2);
    }

    // Takes an index of 0 or 1 without a range check. It passes the object that holds the mission
    // component, because the handler treats an object without one as no marker.
    void Press(int marker) { m_ui->OnMissionButton(m_missions[marker]->gameObject()); }

    // Puts the PNG in the folder that SetUp gave to Resources; a mission names it without the
    // extension. The 4 by 2 size lets a test recognize it by its width.
    void WritePicture(const std::string& name) {
        platform::Texture2D picture(4, 2);
        const std::vector<std::uint8_t> png = platform::ImageConversion::EncodeToPNG(picture);
        WriteFile("resources/" + name + ".png", std::string(png.begin(), png.end()));
    }

    std::filesystem::path m_previousResources;
    std::filesystem::path m_previousDataPath;
    // These pointers are null until Build has run, and nothing in the fixture deletes what they
    // point to.
    platform::Camera* m_camera = nullptr;
    platform::CameraBrain* m_brain = nullptr;
    platform::FramingBody* m_body = nullptr;
    platform::Transform* m_cameraTarget = nullptr;
    platform::Canvas* m_canvas = nullptr;
    TestWorldMapUI* m_ui = nullptr;
    DragCamera* m_drag = nullptr;
    GameObject* m_popup = nullptr;
    GameObject* m_accept = nullptr;
    GameObject* m_locked = nullptr;
    platform::RawImage* m_picture = nullptr;
    GameObject* m_skullRow = nullptr;
    GameObject* m_itemRow = nullptr;
    GameObject* m_tooltip = nullptr;
    platform::Text* m_title = nullptr;
    platform::Text* m_description = nullptr;
    platform::Text* m_tooltipTitle = nullptr;
    platform::Text* m_tooltipDesc = nullptr;
    // Skulls, icons and missions are in the same order as in the parts given to the screen, and
    // m_glows[i] belongs to m_missions[i].
    std::vector<platform::Image*> m_skulls;
    std::vector<platform::Image*> m_icons;
    std::vector<GameObject*> m_glows;
    std::vector<TestWorldMapMission*> m_missions;
};

TEST_F(TestWorldMapUITest, MarkersFollowTheirPlacesAndScaleWithDepthWithinTheLimits) {
    Build();
    // The screen's own canvas and the main camera were found when it started.
    m_camera->transform()->SetPositionAndRotation({}, platform::Quaternion::identity());
    // tan of the lens taken whole, in radians: tan(60 degrees).
    const float t = std::tan(60.0f * platform::Mathf::Deg2Rad);
    // Half the visible width at depth 100: the half height, 100 x tan(30 degrees) or about 57.7,
    // times the aspect ratio of 2, so about 115.5 units.
    const float halfWidthAt100 = 100.0f * std::tan(30.0f * platform::Mathf::Deg2Rad) * 2.0f;
    // The expected scale is t x 100 / depth, held between 0.25 and 4. With t about 1.73, depth 50
    // gives 3.46, depth 20 would give 8.66 and is cut to 4, and depth 1000 would give 0.17 and is
    // raised to 0.25.
    const struct Case {
        Vector3 place;
        Vector2 anchored;
        float scale;
    } cases[] = {
        {{0, 0, 100}, {0, 0}, t},                 // at the reference distance
        {{halfWidthAt100, 0, 100}, {500, 0}, t},  // on the right edge
        {{0, 0, 20}, {0, 0}, 4.0f},               // near: the largest
        {{0, 0, 1000}, {0, 0}, 0.25f},            // far: the smallest
        {{0, 0, -50}, {0, 0}, 0.25f},             // behind: negative depth
        {{0, 0, 50}, {0, 0}, t * 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place.z);
        m_missions[0]->Target()->SetPosition(c.place);
        // Called directly, with no frame inside the loop, so the brain gets no chance to turn the
        // camera between cases.
        m_ui->OnCameraMoved();
        platform::RectTransform* root = m_missions[0]->Root();
        // For the place behind the camera just the scale is checked, not the position.
        if (c.place.z > 0.0f) {
            EXPECT_NEAR(root->anchoredPosition().x, c.anchored.x, 0.05f);
            EXPECT_NEAR(root->anchoredPosition().y, c.anchored.y, 0.05f);
        }
        EXPECT_NEAR(root->transform()->localScale().x, c.scale, 1e-4f);
        EXPECT_NEAR(root->transform()->localScale().z, c.scale, 1e-4f);
    }

    // A camera that moves places them again late in the frame.
    m_missions[0]->Target()->SetPosition({0, 0, 100});
    // The place is now 50 units ahead instead of 100, hence the doubled scale below.
    m_camera->transform()->SetPosition({0, 0, 50});
    m_brain->SetEnabled(false);  // the rig would put the camera back
    Frames(1);
    EXPECT_NEAR(m_missions[0]->Root()->transform()->localScale().x, t * 2.0f, 1e-4f);
    // The move above raised this flag; finding it cleared shows that the change was dealt with
    // during the frame.
    EXPECT_FALSE(m_camera->transform()->hasChanged());
}

TEST_F(TestWorldMapUITest, TheSkullsShowTheDifficulty) {
    Build();
    // An unlit skull keeps its own colour and loses opacity.
    const Color faded{SKULL_START.r, SKULL_START.g, SKULL_START.b, 0.25f};
    // From difficulty 3 the lit skulls turn red by losing green and blue; the red channel stays at
    // 0.8.
    const Color red{SKULL_START.r, 0.0f, 0.0f, 1.0f};
    const struct Case {
        int difficulty;
        bool rowShown;
        int lit;
        Color litColor;
    } cases[] = {
        {1, true, 1, SKULL_START}, {2, true, 2, SKULL_START},  {3, true, 3, red},
        {5, true, 5, red},         {0, false, 0, SKULL_START},
    };
    // The popup is not closed between cases, so from the second one on this also checks that a
    // press refreshes an open popup. Difficulty 2, for example, leaves skulls 0 and 1 in their
    // start colour and fades 2 to 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        m_missions[0]->SetDifficulty(c.difficulty);
        Press(0);
        EXPECT_EQ(m_skullRow->activeSelf(), c.rowShown);
        if (!c.rowShown)
            continue;  // the skulls keep what the last mission showed
        for (int i = 0; i < SKULLS; ++i) {
            const Color expected = i < c.lit ? c.litColor : faded;
            const Color actual = m_skulls[i]->color();
            EXPECT_FLOAT_EQ(actual.r, expected.r) << i;
            EXPECT_FLOAT_EQ(actual.g, expected.g) << i;
            EXPECT_FLOAT_EQ(actual.b, expected.b) << i;
            EXPECT_FLOAT_EQ(actual.a, expected.a) << i;
        }
    }
}

TEST_F(TestWorldMapUITest, APressedMarkerFillsThePopupAndSnapsTheCameraOnlyWhenItOpens) {
    Build();
    // The farm gets a picture file while the city's resource name has none, which sets up both
    // outcomes.
    WritePicture("Farm");
    MapTrialItem axe("AXE", "AXE_DESC", "icon_axe");
    TestWorldMapMission* farm = m_missions[0];
    farm->SetTexts("Farm", "A quiet farm");
    farm->SetLevelName("Mission1");
    farm->SetResourceName("Farm");
    farm->SetCommonItems({&axe});
    TestWorldMapMission* city = m_missions[1];
    city->SetTexts("City", "Ruins");
    city->SetLocked(true);
    city->SetLevelName("Mission2");
    city->SetResourceName("NoSuchPicture");
    // Ends the test here if the drag camera is not ready, since the snap checks below depend on
    // it.
    ASSERT_TRUE(m_drag->IsReady()) << "the late update readied the drag camera";

    Press(0);
    EXPECT_TRUE(m_popup->activeSelf());
    EXPECT_EQ(m_title->text(), "Farm");
    EXPECT_EQ(m_description->text(), "A quiet farm");
    EXPECT_TRUE(m_accept->activeSelf());
    EXPECT_FALSE(m_locked->activeSelf());
    EXPECT_EQ(m_ui->TargetSceneName(), "Mission1");
    EXPECT_TRUE(farm->IsSelected());
    EXPECT_TRUE(m_glows[0]->activeSelf());
    EXPECT_FALSE(m_glows[1]->activeSelf());
    ASSERT_NE(m_picture->texture(), nullptr);
    EXPECT_EQ(m_picture->texture()->width(), 4);
    EXPECT_FLOAT_EQ(m_picture->color().a, 1.0f);
    EXPECT_TRUE(m_itemRow->activeSelf());
    EXPECT_TRUE(m_icons[0]->gameObject()->activeSelf());
    EXPECT_EQ(m_icons[0]->sprite(), "icon_axe");
    // One item fills the first icon, and the two left over are hidden.
    EXPECT_FALSE(m_icons[1]->gameObject()->activeSelf());
    EXPECT_FALSE(m_icons[2]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(m_drag->Target()->position().x, 0.0f) << "snapped to the farm";
    EXPECT_FLOAT_EQ(m_drag->Target()->position().z, 100.0f);
    EXPECT_FLOAT_EQ(m_body->screenX, 0.25f) << "the target framed on the left quarter";

    // Another marker while the popup is open: new content, the camera stays.
    platform::LogCapture log;
    // The log capture began after the farm was shown, so the error count below covers this press
    // with its absent picture.
    Press(1);
    EXPECT_EQ(m_title->text(), "City");
    EXPECT_FALSE(m_accept->activeSelf());
    EXPECT_TRUE(m_locked->activeSelf());
    EXPECT_FALSE(farm->IsSelected());
    EXPECT_FALSE(m_glows[0]->activeSelf());
    EXPECT_TRUE(m_glows[1]->activeSelf());
    EXPECT_EQ(m_picture->texture(), nullptr);
    EXPECT_FLOAT_EQ(m_picture->color().a, 0.0f) << "a missing picture is transparent";
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
    EXPECT_FALSE(m_itemRow->activeSelf()) << "no items: no row";
    EXPECT_FLOAT_EQ(m_drag->Target()->position().x, 0.0f) << "no second snap";

    // A press on something that is no marker unselects them all.
    m_ui->OnMissionButton(m_popup);
    // The selection goes but the content stays, so unselecting is separate from closing.
    EXPECT_FALSE(city->IsSelected());
    EXPECT_EQ(m_title->text(), "City");

    // Selects the city again so that closing has a selection to clear.
    Press(1);
    m_ui->OnClosePopup();
    EXPECT_FALSE(m_popup->activeSelf());
    // Closing moves the framed target from the left quarter back to the middle.
    EXPECT_FLOAT_EQ(m_body->screenX, 0.5f);
    EXPECT_FALSE(city->IsSelected());
    EXPECT_FALSE(m_glows[1]->activeSelf());
    Press(1);
    EXPECT_FLOAT_EQ(m_drag->Target()->position().x, 10.0f) << "reopening snaps again";
}

TEST_F(TestWorldMapUITest, TheBackgroundClosesThePopupOnlyWhileTheCameraStandsStill) {
    Build();
    Press(0);
    platform::PointerEventData data;
    data.delta = Vector2(5.0f, 0.0f);
    m_drag->OnDrag(data);
    m_ui->OnDragBackgroundClick();
    EXPECT_TRUE(m_popup->activeSelf()) << "a drag just happened";
    // 0.2 seconds without a drag are enough for the next click to count.
    Frames(2, 0.1f);
    m_ui->OnDragBackgroundClick();
    EXPECT_FALSE(m_popup->activeSelf());
}

TEST_F(TestWorldMapUITest, TheItemTooltipShowsTheTranslatedTextsAndClosesOnALaterRelease) {
    // ROPE_DESC has no line here, which gives the untranslated case further down. The file is
    // written before the manager is created, so it is there when the table is loaded.
    WriteFile("localization/LOC_EN", "AXE,Stone axe\nAXE_DESC,Chops trees\nROPE,Rope\n");
    GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    Build();
    MapTrialItem axe("AXE", "AXE_DESC", "icon_axe");
    MapTrialItem rope("ROPE", "ROPE_DESC", "icon_rope");
    m_missions[0]->SetCommonItems({&axe, &rope});
    Press(0);
    EXPECT_FALSE(m_tooltip->activeSelf()) << "hidden from the start";

    m_ui->OnItemClick(m_icons[0]->gameObject());
    EXPECT_TRUE(m_tooltip->activeSelf());
    // The table holds "Stone axe": the title is put in capitals, the description is shown as
    // written.
    EXPECT_EQ(m_tooltipTitle->text(), "STONE AXE");
    EXPECT_EQ(m_tooltipDesc->text(), "Chops trees");
    EXPECT_TRUE(m_tooltipDesc->gameObject()->activeSelf());
    EXPECT_TRUE(m_icons[0]->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(m_icons[1]->transform()->GetChild(0)->gameObject()->activeSelf());

    m_ui->OnItemClick(m_icons[1]->gameObject());
    EXPECT_EQ(m_tooltipTitle->text(), "ROPE");
    EXPECT_FALSE(m_tooltipDesc->gameObject()->activeSelf()) << "untranslated: title only";
    // The highlight moves with the click, so one icon at a time is marked.
    EXPECT_FALSE(m_icons[0]->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(m_icons[1]->transform()->GetChild(0)->gameObject()->activeSelf());

    // The third icon has no item: nothing changes.
    m_ui->OnItemClick(m_icons[2]->gameObject());
    EXPECT_EQ(m_tooltipTitle->text(), "ROPE");

    // A release within 0.25 s keeps it; a later one closes it.
    platform::Input::SetMouseButton(0, true);
    // Press and release fall in separate frames so that each change of the button can be noticed.
    // Counted from the last item shown, the first release comes at 0.2 s, inside the limit, and
    // the second at 0.4 s, past it.
    Frames(1, 0.1f);
    platform::Input::SetMouseButton(0, false);
    Frames(1, 0.1f);
    EXPECT_TRUE(m_ui->TooltipOpen());
    platform::Input::SetMouseButton(0, true);
    Frames(1, 0.1f);
    platform::Input::SetMouseButton(0, false);
    Frames(1, 0.1f);
    EXPECT_FALSE(m_ui->TooltipOpen());
    EXPECT_FALSE(m_tooltip->activeSelf());
    EXPECT_FALSE(m_icons[1]->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(TestWorldMapUITest, AWindowSwapsTheCanvasesForAMomentAndTravelLoadsTheMissionsScene) {
    WriteFile("scenes/Mission1.json", R"({"objects": []})");
    WriteFile("scenes/Empty.json", R"({"objects": []})");
    GameObject* uiRoot = GameObject::Create("Game UI");
    // This object and the flow object below are kept across scene loads, because travelling starts
    // one.
    GameObject::DontDestroyOnLoad(uiRoot);
    uiRoot->AddComponent<GameUI>();
    platform::Canvas* gameCanvas = uiRoot->AddComponent<platform::Canvas>();
    GameObject* flow = GameObject::Create("Flow");
    GameObject::DontDestroyOnLoad(flow);
    auto* game = flow->AddComponent<GameController>();
    auto* loader = flow->AddComponent<LoadingInitBootstrap>();
    Build();

    bool finished = false;
    // The callback writes to a local by reference, so it has to run before the test returns; it
    // does so in the next frame.
    m_ui->StartInit([&](bool success, InitBootstrap*) { finished = success; });
    EXPECT_FALSE(gameCanvas->enabled()) << "the map hides the game UI";
    EXPECT_FALSE(finished) << "not before the end of the frame";
    Frames(1);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(m_ui->SetupContextFromLoadingData(nullptr));

    // Without a survivor no window opens.
    m_ui->OnInventoryButton();
    EXPECT_FALSE(m_ui->WindowIsOpen());
    SurvivorPlayer* player = game->RegisterNewPlayer(true, "Me", "me", 1, 0.0f, Teams::TeamA);
    // Supplies the survivor that was lacking when the inventory button was pressed.
    player->SetSurvivor(GameObject::Create("Body")->AddComponent<Survivor>());
    m_ui->OnCraftingButton();
    EXPECT_TRUE(m_ui->WindowIsOpen());
    EXPECT_TRUE(gameCanvas->enabled());
    EXPECT_FALSE(m_canvas->enabled());
    // The window has been open for 0.1 s after this frame and for 0.2 s after the next, which
    // passes the limit and swaps the canvases back.
    Frames(1, 0.1f);
    EXPECT_TRUE(m_ui->WindowIsOpen()) << "0.15 s have not passed";
    Frames(1, 0.1f);
    EXPECT_FALSE(m_ui->WindowIsOpen());
    EXPECT_FALSE(gameCanvas->enabled());
    EXPECT_TRUE(m_canvas->enabled());

    // The level name is set before the press because the press is what picks the target scene.
    m_missions[0]->SetLevelName("Mission1");
    Press(0);
    m_ui->OnConfirmTravel();
    EXPECT_TRUE(m_ui->IsTraveling());
    EXPECT_FALSE(m_popup->activeSelf());
    EXPECT_TRUE(gameCanvas->enabled());
    EXPECT_EQ(loader->SceneToLoad(), "Mission1");
    // No frame has run since the confirmation, so the screen is still there to receive this press.
    Press(1);
    EXPECT_FALSE(m_missions[1]->IsSelected()) << "no selection while travelling";
    EXPECT_FALSE(m_popup->activeSelf());
}

}  // namespace
}  // namespace game
