#include "screens/RepairWindow.h"

#include <utility>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/IRepairable.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "screens/InventoryController.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(RepairWindow);

namespace {

std::string Localized(const std::string& key) {
    return key.empty() ? std::string() : VantorLocalization::Get(key);
}

}  // namespace

RepairWindow::RepairWindow() {
    SetWindowType(WindowTypes::RepairWindow);
}

bool RepairWindow::OpenRepairWindow(WindowOpenModes openMode, Survivor* survivor,
                                    IRepairable* repairable, RepairWindow*& window) {
    window = nullptr;
    auto parameters = MakeWindowParameters();
    parameters->Set(SURVIVOR, survivor);
    parameters->Set(REPAIRABLE, repairable);
    Window* opened = nullptr;
    if (!WindowDirectory::OpenWindowByEnum(WindowTypes::RepairWindow, opened, openMode,
                                           std::move(parameters)))
        return false;
    window = dynamic_cast<RepairWindow*>(opened);
    return window != nullptr;
}

bool RepairWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    const bool initialized = Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    m_survivor.Reset();
    m_repairable = nullptr;
    m_bag = nullptr;

    Survivor* survivor = nullptr;
    if (!GetObjectParameter(SURVIVOR, survivor, false) || survivor == nullptr) {
        platform::Debug::LogError("[ERROR] Can't get Survivor.");
        return false;
    }
    IRepairable* repairable = nullptr;
    if (!GetObjectParameter(REPAIRABLE, repairable, false) || repairable == nullptr) {
        platform::Debug::LogError("[ERROR] Can't get Repairable.");
        return false;
    }
    m_survivor = survivor;
    m_repairable = repairable;
    if (SurvivorPlayer* player = survivor->Player())
        player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, m_bag);
    Show();
    BindViews();
    return initialized;
}

void RepairWindow::Show() {
    if (platform::Text* title = m_title.Get())
        title->SetText(Localized(m_repairable->GetTitleKey()));
    if (platform::Text* description = m_description.Get())
        description->SetText(Localized(m_repairable->GetDescKey()));
    if (platform::Text* buttonText = m_buttonText.Get())
        buttonText->SetText(Localized(m_repairable->GetButtonKey()));
    if (platform::Image* icon = m_icon.Get())
        icon->SetSprite(m_repairable->GetIcon());
    if (platform::Image* background = m_background.Get())
        background->SetSprite(m_repairable->GetBg());
    if (platform::Image* picture = m_picture.Get())
        picture->SetSprite(m_repairable->GetRepairImage());
}

void RepairWindow::BindViews() {
    Inventory& costs = m_repairable->GetInventory();
    if (InventoryUI* bag = m_bagUI.Get())
        bag->Initialize(m_bag, true);
    if (InventoryUI* paid = m_costsUI.Get())
        paid->Initialize(&costs, false);
    InventoryController* controller = InventoryController::FindOrAdd(*gameObject());
    controller->SetInventories(m_bag, &costs);
    platform::Ref<RepairWindow> self(this);
    controller->SetCustomLogic([self](ItemSlotUI& dragged, ItemSlotUI& target) {
        RepairWindow* window = self.Get();
        if (window == nullptr || window->m_repairable == nullptr)
            return true;
        Inventory* costs = &window->m_repairable->GetInventory();
        // What was paid stays paid: nothing leaves the cost slots.
        if (dragged.GetInventory() == costs)
            return true;
        if (target.GetInventory() != costs)
            return false;
        window->DropMaterial(target.Index(), dragged.GetSlot());
        return true;
    });
}

void RepairWindow::SetViews(InventoryUI* bagUI, InventoryUI* costsUI) {
    m_bagUI.Set(bagUI);
    m_costsUI.Set(costsUI);
}

void RepairWindow::Open(bool playSound) {
    Window::Open(playSound);
    BindRepairButton(true);
}

void RepairWindow::Close(WindowCloseModes closeMode) {
    BindRepairButton(false);
    Window::Close(closeMode);
    if (InventoryUI* bag = m_bagUI.Get())
        bag->Initialize(nullptr, true);
    if (InventoryUI* paid = m_costsUI.Get())
        paid->Initialize(nullptr, false);
    if (InventoryController* controller = InventoryController::Instance();
        controller != nullptr && m_repairable != nullptr &&
        controller->SecondaryInventory() == &m_repairable->GetInventory())
        controller->SetInventories(nullptr, nullptr);
    m_repairable = nullptr;
    m_bag = nullptr;
}

std::vector<RepairWindow::CostRow> RepairWindow::Costs() const {
    std::vector<CostRow> rows;
    if (m_repairable == nullptr)
        return rows;
    const Inventory& paid = m_repairable->GetInventory();
    for (const ItemAndQuantity& cost : m_repairable->GetCost()) {
        const InventorySlot* slot = paid.GetSlot(static_cast<int>(rows.size()));
        rows.push_back(
            {cost.InventoryItem(), slot != nullptr ? slot->Quantity() : 0, cost.Quantity()});
    }
    return rows;
}

bool RepairWindow::DropMaterial(int costRow, InventorySlot* playerSlot) {
    if (m_repairable == nullptr || playerSlot == nullptr || costRow < 0 ||
        costRow >= static_cast<int>(m_repairable->GetCost().size()))
        return false;
    InventorySlot* target = m_repairable->GetInventory().GetSlot(costRow);
    if (target == nullptr || !m_repairable->AddMaterials(target, playerSlot))
        return false;
    InventoryController::MarkChanged();
    return true;
}

bool RepairWindow::RepairClicked() {
    if (m_repairable == nullptr || !m_repairable->CanBeCompleted())
        return false;
    m_repairable->Repair();
    Close(WindowCloseModes::CloseButton);
    return true;
}

void RepairWindow::RepairButtonClicked(platform::GameObject* /*source*/) {
    RepairClicked();
}

void RepairWindow::BindRepairButton(bool bind) {
    if (VantorButton* bound = m_boundRepairButton.Get())
        bound->OnClickEvent.Unsubscribe(this, &RepairWindow::RepairButtonClicked);
    m_boundRepairButton.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_repairButton.Get()) {
        button->OnClickEvent.Subscribe(this, &RepairWindow::RepairButtonClicked);
        m_boundRepairButton = button;
    }
}

void RepairWindow::SetParts(platform::Text* title, platform::Text* description,
                            platform::Text* buttonText, platform::Image* icon,
                            platform::Image* background, platform::Image* picture,
                            VantorButton* repairButton) {
    const bool bound = static_cast<bool>(m_boundRepairButton);
    BindRepairButton(false);
    m_title.Set(title);
    m_description.Set(description);
    m_buttonText.Set(buttonText);
    m_icon.Set(icon);
    m_background.Set(background);
    m_picture.Set(picture);
    m_repairButton.Set(repairButton);
    if (bound)
        BindRepairButton(true);
}

void RepairWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void RepairWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
