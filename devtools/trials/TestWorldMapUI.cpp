/*
 * Runs a map screen whose markers are UI elements projected from world positions. Awake turns the
 * list paths that Deserialize read into references, Start takes the canvas, camera and skull
 * colour, and from then on LateUpdate places the markers again whenever the camera's transform has
 * changed. A pressed marker fills the one shared popup and leaves its scene name and items behind
 * for the travel and item handlers. The screen's own canvas and the game UI's root canvas trade
 * places while a window opens, and LateUpdate trades them back by the clock.
 */
#include "devtools/trials/TestWorldMapUI.h"

#include <algorithm>
#include <cmath>

#include "camera_hud/DragCamera.h"
#include "flow/GameController.h"
#include "items/definitions/InventoryItemSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/GameUI.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"

namespace game {

REGISTER_COMPONENT(TestWorldMapMission);
REGISTER_COMPONENT(TestWorldMapUI);

namespace {

// The canvas on the game UI root's object, which the map switches on and
// off; null without a root or a canvas there.
platform::Canvas* GameUIRootCanvas() {
    if (!GameUI::IsAvailable())
        return nullptr;
    return GameUI::Instance()->GetComponent<platform::Canvas>();
}

void EnableGameUIRootCanvas(bool enable) {
    if (platform::Canvas* canvas = GameUIRootCanvas())
        canvas->SetEnabled(enable);
}

// The common parent of a row's elements, as the first element tells it.
platform::GameObject* RowOf(const std::vector<platform::Ref<platform::Image>>& row) {
    // Empty references are skipped, so the first live element decides; if that one has no parent
    // the answer is null and the rest are not tried.
    for (const platform::Ref<platform::Image>& element : row) {
        if (platform::Image* image = element.Get()) {
            platform::Transform* parent = image->transform()->parent();
            return parent != nullptr ? parent->gameObject() : nullptr;
        }
    }
    return nullptr;
}

template <class T>
void ResolvePathList(const platform::Component& owner, const std::vector<std::string>& paths,
                     std::string_view field, std::vector<platform::Ref<T>>& out) {
    // No paths means the list was given by a setter or is already resolved, so it is kept.
    // Otherwise the paths replace it as a whole, one entry for each path in the same order.
    if (paths.empty())
        return;
    out.clear();
    for (const std::string& path : paths)
        out.emplace_back(FindWidgetPart<T>(owner, path, field));
}

}  // namespace

// ---- TestWorldMapMission ----

void TestWorldMapMission::SetTexts(std::string title, std::string description) {
    m_title = std::move(title);
    m_description = std::move(description);
}

void TestWorldMapMission::SetSelectionGlow(std::vector<platform::GameObject*> glow) {
    // Paths left in place would make Awake replace the objects given here.
    m_selectionGlowPaths.clear();
    m_selectionGlow.assign(glow.begin(), glow.end());
}

void TestWorldMapMission::SetSelected(bool state) {
    // A marker starts out unselected, so SetSelected(false) on a fresh one returns here and its
    // glow objects stay as the scene has them until the first selection.
    if (m_isSelected == state)
        return;
    m_isSelected = state;
    for (const platform::Ref<platform::GameObject>& glow : m_selectionGlow) {
        if (platform::GameObject* go = glow.Get())
            go->SetActive(state);
    }
}

void TestWorldMapMission::Awake() {
    m_root.Resolve(*this, "m_root");
    ResolvePathList(*this, m_selectionGlowPaths, "m_selectionGlow", m_selectionGlow);
    m_selectionGlowPaths.clear();
    // A target set beforehand wins over the name. The name is looked up just this once, so the
    // object must already be findable when the marker awakes; if not, Target() stays null and
    // OnCameraMoved passes the marker by.
    if (!m_target && !m_targetName.empty()) {
        if (platform::GameObject* target = platform::GameObject::Find(m_targetName))
            m_target = target->transform();
        else
            platform::Debug::LogError("[ERROR] " + TypeName() + " on '" + gameObject()->name() +
                                      "': no target '" + m_targetName + "'");
    }
}

void TestWorldMapMission::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_levelName", m_levelName);
    reader.Optional("m_title", m_title);
    reader.Optional("m_description", m_description);
    reader.Optional("m_isLocked", m_isLocked);
    reader.Optional("m_difficulty", m_difficulty);
    reader.Optional("m_resourceName", m_resourceName);
    std::vector<std::string> itemKeys;
    // An unknown key is reported and left out, which moves later items up: with keys A, X, C and
    // no item X, C ends at index 1.
    if (reader.Optional("m_commonItems", itemKeys)) {
        m_commonItems.clear();
        for (const std::string& key : itemKeys) {
            const auto* item =
                platform::AssetDatabase::Load<InventoryItemSO>(key, &reader.Errors());
            if (item == nullptr)
                reader.Error("m_commonItems", "no inventory item " + key);
            else
                m_commonItems.push_back(item);
        }
    }
    // Only the name is read here; the search through the scene waits for Awake.
    reader.Optional("m_target", m_targetName);
    m_root.Read(reader, "m_root");
    reader.Optional("m_selectionGlow", m_selectionGlowPaths);
}

// ---- TestWorldMapUI ----

void TestWorldMapUI::SetParts(const Parts& parts) {
    m_cameraTarget.Set(parts.cameraTarget);
    m_missionPopup.Set(parts.missionPopup);
    m_title.Set(parts.title);
    m_description.Set(parts.description);
    m_acceptButton.Set(parts.acceptButton);
    m_lockedButton.Set(parts.lockedButton);
    m_difficultySkulls.assign(parts.difficultySkulls.begin(), parts.difficultySkulls.end());
    m_commonItems.assign(parts.commonItems.begin(), parts.commonItems.end());
    m_rawImage.Set(parts.rawImage);
    m_dragBackground.Set(parts.dragBackground);
    m_missions.assign(parts.missions.begin(), parts.missions.end());
    m_tooltip.Set(parts.tooltip);
    m_tooltipTitle.Set(parts.tooltipTitle);
    m_tooltipDesc.Set(parts.tooltipDesc);
    // With the list paths gone, Awake finds nothing to resolve and keeps the lists assigned above.
    m_skullPaths.clear();
    m_itemPaths.clear();
    m_missionPaths.clear();
}

// minScale must not be greater than maxScale, because OnCameraMoved hands both to std::clamp,
// which is undefined for reversed bounds. New values show at the next placement of the markers.
void TestWorldMapUI::SetScales(float referenceDistance, float minScale, float maxScale) {
    m_referenceDistance = referenceDistance;
    m_minScale = minScale;
    m_maxScale = maxScale;
}

bool TestWorldMapUI::SetupContextFromLoadingData(const GenericDataContainer*) {
    return true;
}

platform::Routine TestWorldMapUI::StartInitRoutine() {
    EnableGameUIRootCanvas(false);
    co_await platform::WaitForEndOfFrame{};
    FinishInitBootstrap();
}

void TestWorldMapUI::Awake() {
    SceneInitBootstrap::Awake();
    ForEachPart(PartResolver(*this));
    ResolvePathList(*this, m_skullPaths, "m_difficultySkulls", m_difficultySkulls);
    ResolvePathList(*this, m_itemPaths, "m_commonItems", m_commonItems);
    ResolvePathList(*this, m_missionPaths, "m_missions", m_missions);
    // Once resolved the paths are dropped, so running this again would leave the three lists as
    // they are.
    m_skullPaths.clear();
    m_itemPaths.clear();
    m_missionPaths.clear();
}

void TestWorldMapUI::Start() {
    // Has to be read before the first ShowSkulls call, which may dim the skull or turn it red;
    // later colours are all worked out from this one.
    if (!m_difficultySkulls.empty() && m_difficultySkulls.front())
        m_skullColor = m_difficultySkulls.front()->color();
    m_canvas = GetComponent<platform::Canvas>();
    m_camera = platform::Camera::main();
    // Both are needed: without a canvas or a main camera m_hasCamera stays false, LateUpdate never
    // places the markers, and the call below returns early for want of a canvas rectangle.
    if (m_canvas && m_camera) {
        m_canvasRect = m_canvas->GetComponent<platform::RectTransform>();
        m_hasCamera = true;
    }
    OnCameraMoved();
    CloseTooltip();
}

void TestWorldMapUI::OnCameraMoved() {
    platform::Camera* camera = m_camera.Get();
    platform::RectTransform* canvasRect = m_canvasRect.Get();
    if (camera == nullptr || canvasRect == nullptr)
        return;
    const platform::Rect rect = canvasRect->rect();
    const float w = rect.width;
    const float h = rect.height;
    const float t = std::tan(camera->fieldOfView() * platform::Mathf::Deg2Rad);
    const platform::Transform* eye = camera->transform();
    for (const platform::Ref<TestWorldMapMission>& ref : m_missions) {
        TestWorldMapMission* mission = ref.Get();
        // A marker without a target keeps the position and scale it already has.
        if (mission == nullptr || mission->Target() == nullptr)
            continue;
        platform::RectTransform* root = mission->Root();
        if (root == nullptr)
            continue;
        const platform::Vector3 place = mission->Target()->position();
        const platform::Vector3 v = camera->WorldToViewportPoint(place);
        // Viewport coordinates run from 0 to 1, and taking off half the size makes the middle
        // zero: with w = 1920, v.x = 0.75 gives 1440 - 960 = 480. This expects the root to be
        // anchored at the canvas centre.
        root->SetAnchoredPosition({w * v.x - w / 2.0f, h * v.y - h / 2.0f});
        // Behind the camera the depth is negative, and so the scale is the
        // smallest.
        const float depth = platform::Vector3::Dot(eye->forward(), place - eye->position());
        // With a field of view of 45 degrees t is 1, so at the default settings a depth of 50
        // gives scale 2, a depth of 10 gives 10 cut to 4, and a depth of 1000 gives 0.1 raised to
        // 0.25.
        const float scale = std::clamp(t / depth * m_referenceDistance, m_minScale, m_maxScale);
        root->transform()->SetLocalScale({scale, scale, scale});
    }
}

void TestWorldMapUI::LateUpdate() {
    DragCamera* drag = m_dragBackground.Get();
    // Asked again on each frame until the drag camera reports that it is ready.
    if (drag != nullptr && !drag->IsReady())
        drag->ActiveDragCamera(true, m_cameraTarget.Get(), true);
    if (m_hasCamera) {
        if (platform::Camera* camera = m_camera.Get()) {
            // The flag is cleared only after the markers are placed, so a resting camera costs no
            // projection work.
            if (camera->transform()->hasChanged()) {
                OnCameraMoved();
                camera->transform()->SetHasChanged(false);
            }
        }
    }
    const float now = platform::Time::unscaledTime();
    // The wait keeps the pointer release that belongs to the opening click from closing the
    // tooltip at once: opened at 10.0, it closes on a release after 10.25.
    if (platform::Input::GetMouseButtonUp(0) && m_tooltipOpen && now > m_tooltipCloseTime)
        CloseTooltip();
    // The clock alone decides: a window opened at 10.0 hands the screen back on the first frame
    // from 10.15 on. Unscaled time keeps this working while the game's time scale is zero.
    if (m_windowIsOpen && now >= m_nextCheck) {
        EnableGameUIRootCanvas(false);
        ShowOwnCanvas(true);
        m_windowIsOpen = false;
    }
}

void TestWorldMapUI::OnMissionButton(platform::GameObject* source) {
    if (m_isTraveling || source == nullptr)
        return;
    TestWorldMapMission* pressed = source->GetComponent<TestWorldMapMission>();
    // Every marker is visited, so the earlier selection goes out in the same pass. If the source
    // carries no mission, pressed is null and all markers end up unselected before the return
    // below.
    for (const platform::Ref<TestWorldMapMission>& ref : m_missions) {
        if (TestWorldMapMission* mission = ref.Get())
            mission->SetSelected(mission == pressed);
    }
    if (pressed == nullptr)
        return;
    if (platform::Text* title = m_title.Get())
        title->SetText(pressed->GetTitle());
    if (platform::Text* description = m_description.Get())
        description->SetText(pressed->GetDescription());
    if (platform::GameObject* accept = m_acceptButton.Get())
        accept->SetActive(!pressed->IsLocked());
    if (platform::GameObject* locked = m_lockedButton.Get())
        locked->SetActive(pressed->IsLocked());
    // Kept for OnConfirmTravel, which is not told which marker was pressed.
    m_targetSceneName = pressed->LevelName();
    ShowSkulls(pressed->Difficulty());
    ShowPicture(pressed->ResourceName());
    ShowItems(pressed->CommonItems());

    platform::GameObject* popup = m_missionPopup.Get();
    // With the popup already open only its contents change; the camera is neither snapped to the
    // new target nor framed again.
    if (popup != nullptr && popup->activeSelf())
        return;
    if (DragCamera* drag = m_dragBackground.Get(); drag != nullptr && pressed->Target() != nullptr)
        drag->SnapTo(pressed->Target()->position());
    if (popup != nullptr)
        popup->SetActive(true);
    // Holds the framed target left of the middle while the popup is open; OnClosePopup sets 0.5
    // again.
    SetCameraFocusX(0.25f);
}

void TestWorldMapUI::ShowSkulls(int difficulty) {
    // Below 1 the whole row is hidden further down, so the skulls' colours need no update.
    if (difficulty >= 1) {
        for (size_t i = 0; i < m_difficultySkulls.size(); ++i) {
            platform::Image* skull = m_difficultySkulls[i].Get();
            if (skull == nullptr)
                continue;
            const int number = static_cast<int>(i) + 1;
            // Starting from the saved colour keeps the last mission's dimming or red from carrying
            // over. With three white skulls, difficulty 2 leaves two white and the third at alpha
            // 0.25, while difficulty 3 turns all three red.
            platform::Color color = m_skullColor;
            if (number > difficulty)
                color.a = UNLIT_SKULL_ALPHA;
            else if (difficulty >= 3)
                color = platform::Color(m_skullColor.r, 0.0f, 0.0f, 1.0f);
            skull->SetColor(color);
        }
    }
    if (platform::GameObject* row = RowOf(m_difficultySkulls))
        row->SetActive(difficulty >= 1);
}

void TestWorldMapUI::ShowPicture(const std::string& resourceName) {
    // The same name reuses the loaded texture. A new name drops the old one first, so an empty
    // name or a load that yields nothing cannot leave the previous picture showing.
    if (m_lastTexture != nullptr && resourceName != m_lastResourceName)
        m_lastTexture.reset();
    if (m_lastTexture == nullptr && !resourceName.empty())
        m_lastTexture = platform::ResourceTextures::Load(resourceName);
    m_lastResourceName = resourceName;
    if (platform::RawImage* image = m_rawImage.Get()) {
        image->SetTexture(m_lastTexture);
        // Without a picture the image turns transparent, and its object's active state is left
        // alone.
        image->SetColor(m_lastTexture != nullptr ? platform::Color::white()
                                                 : platform::Color::clear());
    }
}

void TestWorldMapUI::ShowItems(const std::vector<const InventoryItemSO*>& items) {
    // Kept so that OnItemClick can get from an icon's index back to its item; the definitions are
    // not owned here.
    m_items = items;
    platform::GameObject* row = RowOf(m_commonItems);
    if (m_items.empty()) {
        if (row != nullptr)
            row->SetActive(false);
        return;
    }
    for (size_t i = 0; i < m_commonItems.size(); ++i) {
        platform::Image* icon = m_commonItems[i].Get();
        if (icon == nullptr)
            continue;
        // Five icons and three items show icons 0 to 2. A null item hides its icon without
        // shifting the later ones, so icon and item indices stay equal; items past the last icon
        // are not shown.
        const bool shown = i < m_items.size() && m_items[i] != nullptr;
        if (shown)
            icon->SetSprite(m_items[i]->Icon());
        icon->gameObject()->SetActive(shown);
    }
    if (row != nullptr)
        row->SetActive(true);
}

// Looks the main camera up on each call instead of using m_camera, and a missing link anywhere on
// the way to the framing body leaves the framing as it was.
void TestWorldMapUI::SetCameraFocusX(float xPos) {
    platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return;
    auto* brain = camera->GetComponent<platform::CameraBrain>();
    platform::VirtualCamera* live = brain != nullptr ? brain->ActiveVirtualCamera() : nullptr;
    if (live == nullptr)
        return;
    if (platform::FramingBody* body = live->Body())
        body->screenX = xPos;
}

// Only the popup, framing and selection are reset; the scene name and items of the last mission
// stay stored.
void TestWorldMapUI::OnClosePopup() {
    if (platform::GameObject* popup = m_missionPopup.Get())
        popup->SetActive(false);
    SetCameraFocusX(0.5f);
    for (const platform::Ref<TestWorldMapMission>& ref : m_missions) {
        if (TestWorldMapMission* mission = ref.Get())
            mission->SetSelected(false);
    }
}

void TestWorldMapUI::OnDragBackgroundClick() {
    DragCamera* drag = m_dragBackground.Get();
    if (drag != nullptr && drag->IsMoving())
        return;
    OnClosePopup();
}

void TestWorldMapUI::OnConfirmTravel() {
    if (platform::GameObject* popup = m_missionPopup.Get())
        popup->SetActive(false);
    // Nothing in this class clears the flag again, so marker presses stay ignored from here on.
    // The selection and the camera framing are left as they are, unlike in OnClosePopup.
    m_isTraveling = true;
    // The root canvas was switched off in StartInitRoutine and is given back before the scene is
    // left.
    EnableGameUIRootCanvas(true);
    if (GameController* controller = GameController::Instance())
        controller->LoadScene(m_targetSceneName, nullptr);
}

void TestWorldMapUI::OnInventoryButton() {
    OpenWindow(WindowTypes::SurvivalInventory);
}

void TestWorldMapUI::OnCraftingButton() {
    OpenWindow(WindowTypes::Crafting);
}

void TestWorldMapUI::OpenWindow(WindowTypes type) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    // Checked before either canvas is touched, so without a survivor the map simply stays on
    // screen.
    if (survivor == nullptr)
        return;
    EnableGameUIRootCanvas(true);
    survivor->ChangeStateToOpenWindow(type);
    ShowOwnCanvas(false);
    m_windowIsOpen = true;
    // Opening another window meanwhile starts the delay afresh.
    m_nextCheck = platform::Time::unscaledTime() + WINDOW_CHECK_DELAY;
}

// Switches the canvas component and not its object, so LateUpdate goes on running on this screen
// and can bring the canvas back.
void TestWorldMapUI::ShowOwnCanvas(bool show) {
    if (platform::Canvas* canvas = m_canvas.Get())
        canvas->SetEnabled(show);
}

void TestWorldMapUI::OnItemClick(platform::GameObject* source) {
    if (source == nullptr)
        return;
    // The icon's place among its siblings serves as the item index, so the icons must be the row's
    // first children and stand in the order of m_commonItems.
    const int index = source->transform()->GetSiblingIndex();
    if (index < 0 || index >= static_cast<int>(m_items.size()) || m_items[index] == nullptr)
        return;
    const InventoryItemSO& item = *m_items[index];
    if (platform::GameObject* tooltip = m_tooltip.Get())
        tooltip->SetActive(true);
    if (platform::Text* title = m_tooltipTitle.Get())
        title->SetText(ToUpperInvariant(VantorLocalization::Get(item.NameKey())));
    // An untranslated description comes back as its key: none is shown.
    std::string description;
    LocalizationManager* localization = LocalizationManager::Instance();
    if (localization != nullptr &&
        localization->GetText(item.DescriptionKey()) != item.DescriptionKey())
        description = VantorLocalization::Get(item.DescriptionKey());
    if (platform::Text* text = m_tooltipDesc.Get()) {
        text->SetText(description);
        // An empty description hides its text object as well, and a later item with a description
        // switches it on again.
        text->gameObject()->SetActive(!description.empty());
    }
    m_tooltipOpen = true;
    m_tooltipCloseTime = platform::Time::unscaledTime() + TOOLTIP_MIN_OPEN;
    for (const platform::Ref<platform::Image>& ref : m_commonItems) {
        platform::Image* icon = ref.Get();
        if (icon == nullptr || icon->transform()->childCount() == 0)
            continue;
        // The first child shows only on the icon that is the source itself, so the button has to
        // pass the icon's own object and not one of its children.
        icon->transform()->GetChild(0)->gameObject()->SetActive(icon->gameObject() == source);
    }
}

void TestWorldMapUI::CloseTooltip() {
    if (platform::GameObject* tooltip = m_tooltip.Get())
        tooltip->SetActive(false);
    m_tooltipOpen = false;
    // Start relies on this too, to begin with the first child of each icon hidden.
    for (const platform::Ref<platform::Image>& ref : m_commonItems) {
        platform::Image* icon = ref.Get();
        if (icon != nullptr && icon->transform()->childCount() > 0)
            icon->transform()->GetChild(0)->gameObject()->SetActive(false);
    }
}

void TestWorldMapUI::OnDestroy() {
    SceneInitBootstrap::OnDestroy();
    m_lastTexture.reset();
}

void TestWorldMapUI::Deserialize(platform::JsonReader& reader) {
    SceneInitBootstrap::Deserialize(reader);
    reader.Optional("m_referenceDistance", m_referenceDistance);
    reader.Optional("m_minScale", m_minScale);
    reader.Optional("m_maxScale", m_maxScale);
    ForEachPart(PartReader(reader));
    // The lists are read only as paths and resolved in Awake, so reading has to come first. A list
    // whose key is absent keeps its present paths.
    reader.Optional("m_difficultySkulls", m_skullPaths);
    reader.Optional("m_commonItems", m_itemPaths);
    reader.Optional("m_missions", m_missionPaths);
}

}  // namespace game
