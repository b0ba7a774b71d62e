/*
 * Opens, feeds and tears down the window for one survivor. Initialize hands the survivor to the
 * thumbnail, the modules and the inventory controller, then leaves the window waiting for a model
 * that may appear later. Update polls for it through WaitForModel, which ties the model to the 3D
 * background and the drag rotation. Close releases these links and asks for an autosave. The
 * alternative idle pose is a setting outside the window, so Close, OnDestroy and a refused opening
 * each switch it off again.
 */
#include "city_survivors/CitySurvivorConfigWindow.h"

#include <utility>

#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/EquipmentHelper.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/ObjRenderer.h"
#include "save/SaveGameManager.h"
#include "screens/InventoryController.h"
#include "screens/SurvivorCameraHelper.h"
#include "screens/SurvivorRotateWithDragHelper.h"
#include "ui/GameUI.h"
#include "ui/background3d/BackgroundCamera3D.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorConfigWindow);

CitySurvivorConfigWindow::CitySurvivorConfigWindow() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

CitySurvivorConfigWindow::~CitySurvivorConfigWindow() = default;

bool CitySurvivorConfigWindow::Initialize(WindowOpenModes openMode,
                                          WindowParametersPtr parameters) {
    EquipmentHelper::SetUseAltIdlePose(true);
    const bool opened = Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    CitySurvivorData* survivor = nullptr;
    SurvivorPlayer* player = nullptr;
    // Checked before any module or inventory receives the survivor, so a refused opening leaves
    // none of them holding it. The pose switched on above has to be undone here.
    if (!GetObjectParameter(CITY_SURVIVOR_DATA, survivor, true) ||
        !GetObjectParameter(SURVIVOR_PLAYER, player, true)) {
        EquipmentHelper::SetUseAltIdlePose(false);
        return false;
    }
    m_citySurvivorData = survivor;

    if (CitySurvivorThumbnail* thumbnail = m_thumbnail.Get()) {
        // The callback may run after the window is gone, so it finds the window through the
        // reference instead of keeping a bare pointer.
        platform::Ref<CitySurvivorConfigWindow> self(this);
        thumbnail->Initialize(survivor, [self](platform::GameObject* model) {
            if (CitySurvivorConfigWindow* window = self.Get())
                window->OnModelSpawned(model);
        });
    }
    m_waitingForModel = true;

    if (WindowHeaderUI* header = m_header.Get()) {
        if (header->Title() == nullptr)
            header->SetTitleText(m_headerTitle.Get());
        header->SetTitle(TITLE_KEY);
    }
    if (CitySurvivorInfoDataModuleUI* info = m_infoModule.Get())
        info->Initialize(this, player, survivor);
    if (CitySurvivorEquipModuleUI* equip = m_equipModule.Get())
        equip->Initialize(this, survivor);

    Inventory* bag = nullptr;
    if (InventoryPool* pool = InventoryPool::GetMainInventoryPool())
        pool->GetFirstInventoryOfType(InventoryTypes::Bag, bag);
    if (CitySurvivorInventoryUI* view = m_bagView.Get()) {
        // Without a main bag the view isn't filled, but it still gets its owner.
        if (bag != nullptr)
            view->Initialize(bag, true);
        view->SetOwner(this);
    }
    // The rotate helper sits on the model's rect and can be fetched now; it gets its camera helper
    // only when WaitForModel has found the model.
    if (platform::RectTransform* rect = m_modelRect.Get())
        m_rotateHelper = rect->gameObject()->GetComponent<SurvivorRotateWithDragHelper>();

    Inventory* equipment = survivor->Inventory();
    if (InventoryController* controller = InventoryController::Instance())
        controller->SetInventories(equipment, bag);
    if (CitySurvivorsManager* manager = CitySurvivorsManager::Instance()) {
        if (CitySurvivorInventoryUser* user = manager->GetCitySurvivorInventoryUser()) {
            // One inventory user views both the equipment and the bag, so it learns the survivor
            // before either inventory is given to it.
            user->Initialize(survivor);
            equipment->SetViewer(user);
            if (bag != nullptr)
                bag->SetViewer(user);
        }
    }
    SetStateWindow(WindowState::Info);
    return opened;
}

void CitySurvivorConfigWindow::OnModelSpawned(platform::GameObject* model) {
    if (model == nullptr)
        return;
    // The equipment module needs the spawned actor as well as the record it got in Initialize. A
    // model without a CitySurvivor component is ignored.
    if (CitySurvivor* citySurvivor = model->GetComponent<CitySurvivor>())
        if (CitySurvivorEquipModuleUI* equip = m_equipModule.Get())
            equip->SetCitySurvivorInstance(citySurvivor);
}

void CitySurvivorConfigWindow::Update() {
    if (m_waitingForModel)
        WaitForModel();
}

void CitySurvivorConfigWindow::WaitForModel() {
    ObjRenderer* renderer = ObjRenderer::Instance();
    platform::Transform* target = renderer != nullptr ? renderer->CurrentTarget() : nullptr;
    // With no target yet the flag stays set, and the next Update tries again.
    if (target == nullptr)
        return;
    if (platform::GameObject* camera = renderer->ObjRendererCamera())
        camera->SetActive(false);
    // Cleared as soon as a target is found, so the setup below runs once for each opening.
    m_waitingForModel = false;
    m_modelTransform = target;
    if (GameUI* ui = GameUI::Instance())
        if (BackgroundCamera3D* background = ui->BackgroundCamera())
            background->SetupPlinth(m_modelRect.Get(), target, PLINTH_HEIGHT, PLINTH_PITCH,
                                    PLINTH_YAW);
    m_cameraHelper = target->gameObject()->GetComponent<SurvivorCameraHelper>();
    if (SurvivorRotateWithDragHelper* rotate = m_rotateHelper.Get())
        rotate->Initialize(m_cameraHelper.Get());
}

void CitySurvivorConfigWindow::Close(WindowCloseModes closeMode) {
    EquipmentHelper::SetUseAltIdlePose(false);
    Window::Close(closeMode);
    ObjRenderer* renderer = ObjRenderer::Instance();
    // Repeated here because a window closed before its model appeared never reached this step in
    // WaitForModel.
    if (platform::GameObject* camera =
            renderer != nullptr ? renderer->ObjRendererCamera() : nullptr)
        camera->SetActive(false);
    m_modelTransform.Reset();
    // Keeps a later Update from setting up the plinth again after the window has closed.
    m_waitingForModel = false;
    if (GameUI* ui = GameUI::Instance())
        if (BackgroundCamera3D* background = ui->BackgroundCamera())
            background->SetupPlinth(nullptr, nullptr, PLINTH_HEIGHT, PLINTH_PITCH, PLINTH_YAW);
    if (CitySurvivorEquipModuleUI* equip = m_equipModule.Get())
        equip->ClearCitySurvivorInstance();
    if (CitySurvivorThumbnail* thumbnail = m_thumbnail.Get())
        thumbnail->Close();
    if (SurvivorRotateWithDragHelper* rotate = m_rotateHelper.Get())
        rotate->Close();
    if (SurvivorCameraHelper* camera = m_cameraHelper.Get())
        camera->Reset();
    m_cameraHelper.Reset();
    // An animator disabled by PauseAnimator would otherwise stay frozen after the window closes.
    if (platform::Animator* animator = m_animatorToPause.Get())
        animator->SetEnabled(true);
    m_animatorToPause.Reset();
    // The record belongs to the city's list and may go once it is no longer shown; with the
    // pointer cleared, Equip does nothing.
    m_citySurvivorData = nullptr;
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->AutoSave(false);
}

void CitySurvivorConfigWindow::SetStateWindow(WindowState state) {
    CitySurvivorInfoDataModuleUI* info = m_infoModule.Get();
    CitySurvivorInventoryUI* bag = m_bagView.Get();
    bool showInfo = false;
    // An unknown value returns before m_state changes, so the stored state keeps matching the
    // visible panel. For the two known values exactly one panel is switched on and the other off.
    switch (state) {
        case WindowState::Info:
            showInfo = true;
            break;
        case WindowState::Inventory:
            showInfo = false;
            break;
        default:
            return;
    }
    m_state = state;
    if (info != nullptr)
        info->gameObject()->SetActive(showInfo);
    if (bag != nullptr)
        bag->gameObject()->SetActive(!showInfo);
}

void CitySurvivorConfigWindow::Equip(ItemSlotUI* selectedSlot) {
    InventorySlot* slot = selectedSlot != nullptr ? selectedSlot->GetSlot() : nullptr;
    if (slot == nullptr || m_citySurvivorData == nullptr)
        return;
    m_citySurvivorData->Inventory()->AddItemIntelligent(*slot, true);
    CitySurvivorEquipModuleUI* equip = m_equipModule.Get();
    if (equip != nullptr)
        equip->RefreshInfo();
    InventoryUI::RefreshInventoryUI();
    if (equip != nullptr)
        equip->RefreshInfo();
    // Only marks the save as changed; the autosave itself is requested in Close.
    SaveGameManager::MarkChanged();
}

void CitySurvivorConfigWindow::RefreshAllInfo() {
    if (CitySurvivorEquipModuleUI* equip = m_equipModule.Get())
        equip->RefreshInfo();
    InventoryUI::RefreshInventoryUI();
}

void CitySurvivorConfigWindow::PauseAnimator() {
    // The throttling applies even when there is no animator to pause.
    BatterySavingMode::SetType(BatterySavingMode::TypeEnum::HeavyThrottling);
    if (platform::Animator* animator = m_animatorToPause.Get())
        animator->SetEnabled(false);
}

// The header's title text and the animator are not among these parts: the title comes from its
// template path, the animator from SetAnimatorToPause or its own path.
void CitySurvivorConfigWindow::SetParts(const Parts& parts) {
    m_header.Set(parts.header);
    m_infoModule.Set(parts.infoModule);
    m_equipModule.Set(parts.equipModule);
    m_bagView.Set(parts.bagView);
    m_thumbnail.Set(parts.thumbnail);
    m_modelRect.Set(parts.modelRect);
}

void CitySurvivorConfigWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
    // An animator already given through SetAnimatorToPause wins over the one from the template's
    // path.
    if (!m_animatorToPause)
        m_animatorToPause = m_animatorToPausePart.Get();
}

void CitySurvivorConfigWindow::OnDestroy() {
    // Covers a window destroyed without Close, which would leave the shared pose setting on.
    EquipmentHelper::SetUseAltIdlePose(false);
}

void CitySurvivorConfigWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
