/*
 * Connects one survivor's bag and equipment to the views, buttons and stats text of an inventory
 * screen. Initialize takes the survivor from the opening's parameters and binds the parts to its
 * inventories; Open then switches the survivor into inventory mode and starts the drag turning.
 * Close undoes both and, unless the window is only being queued, releases the inventories. While
 * the window runs, LateUpdate keeps the stats text current. The parts are optional, so code here
 * checks a part for null before using it.
 */
#include "screens/SurvivorInventoryWindow.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "actors/stats/ActorStatModule.h"
#include "items/inventory/Inventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorUtils.h"
#include "screens/InventoryController.h"
#include "screens/SurvivorCameraHelper.h"
#include "services/FeatureConfig.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(SurvivorInventoryWindow);

SurvivorInventoryWindow::SurvivorInventoryWindow() {
    SetWindowType(WindowTypes::SurvivalInventory);
}

// May be null, so Close and MoveItem test the instance before using it.
InventoryController* SurvivorInventoryWindow::Controller() const {
    return InventoryController::Instance();
}

bool SurvivorInventoryWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    // The result is held until the end: a false from the base does not stop the binding below, but
    // it is what the caller gets. The parameters are moved away here, so the survivor is looked up
    // through GetObjectParameter afterwards.
    const bool initialized = Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    // Cleared before the lookup, so that an opening that fails leaves nothing of the previous
    // survivor behind; Open and MoveItem then find no survivor and do nothing with one.
    m_survivor.Reset();
    m_bag = nullptr;
    m_equipment = nullptr;

    Survivor* survivor = nullptr;
    if (!GetObjectParameter(SURVIVOR, survivor, false) || survivor == nullptr) {
        platform::Debug::LogError("[ERROR] Can't get Survivor.");
        return false;
    }
    m_survivor = survivor;
    m_bag = survivor->GetBag();
    m_equipment = survivor->GetEquipment();

    InventoryController* controller = InventoryController::FindOrAdd(*gameObject());
    // The bag goes in as the main inventory, which Close later compares with its own before
    // letting go.
    controller->SetInventories(m_bag, nullptr);
    controller->SetEquipment(m_equipment);
    if (InventoryUI* bag = m_bagUI.Get())
        bag->Initialize(m_bag, true);
    if (InventoryUI* equipment = m_equipmentUI.Get())
        equipment->Initialize(m_equipment, false);
    if (InventoryButtonsController* buttons = m_buttons.Get())
        buttons->Initialize(m_bag, m_equipment, m_bagUI.Get(), survivor->UserInventory());
    if (platform::Text* title = m_title.Get())
        title->SetText(VantorLocalization::Get(TITLE_KEY));
    // Fills the panel at once instead of waiting for the first LateUpdate.
    RefreshStats();
    return initialized;
}

void SurvivorInventoryWindow::Open(bool playSound) {
    Window::Open(playSound);
    Survivor* survivor = m_survivor.Get();
    if (survivor == nullptr)
        return;
    SurvivorUtils::SetupInventoryLayers(true, survivor->transform());
    // Remembers that the survivor was really switched. Close can follow an Initialize without an
    // Open, and must then leave layers and mode alone.
    m_layersSet = true;
    survivor->SetInventoryMode(true);
    // A survivor without a SurvivorCameraHelper passes null here, which ends any earlier turning
    // and starts none.
    if (SurvivorRotateWithDragHelper* rotate = m_rotateHelper.Get())
        rotate->Initialize(survivor->GetComponent<SurvivorCameraHelper>());
}

void SurvivorInventoryWindow::Close(WindowCloseModes closeMode) {
    // The model gets its rotation back before the survivor leaves the inventory layers.
    if (SurvivorRotateWithDragHelper* rotate = m_rotateHelper.Get())
        rotate->Close();
    if (Survivor* survivor = m_survivor.Get(); survivor != nullptr && m_layersSet) {
        SurvivorUtils::SetupInventoryLayers(false, survivor->transform());
        survivor->SetInventoryMode(false);
    }
    // Makes a second Close skip the switch back.
    m_layersSet = false;
    // A window closed with AddedToQueue keeps its views, buttons and controller bound to the
    // inventories.
    if (closeMode != WindowCloseModes::AddedToQueue) {
        // The views let go of the inventories, which may go while the window
        // is closed.
        if (InventoryUI* bag = m_bagUI.Get())
            bag->Initialize(nullptr, true);
        if (InventoryUI* equipment = m_equipmentUI.Get())
            equipment->Initialize(nullptr, false);
        if (InventoryButtonsController* buttons = m_buttons.Get())
            buttons->Initialize(nullptr, nullptr, nullptr, nullptr);
        // The controller is reached through a shared instance and may have been given another main
        // inventory since; it is emptied only while it still holds this window's bag.
        if (InventoryController* controller = InventoryController::Instance();
            controller != nullptr && controller->MainInventory() == m_bag)
            controller->SetInventories(nullptr, nullptr);
    }
    Window::Close(closeMode);
}

void SurvivorInventoryWindow::Refresh() {
    if (InventoryUI* bag = m_bagUI.Get())
        bag->RefreshTemplates();
    if (InventoryUI* equipment = m_equipmentUI.Get())
        equipment->RefreshTemplates();
    RefreshStats();
}

// Gives an empty string without a survivor or a stat module, which makes RefreshStats blank the
// panel.
std::string SurvivorInventoryWindow::StatsText() const {
    const Survivor* survivor = m_survivor.Get();
    const ActorStatModule* stats = survivor != nullptr ? survivor->GetActorStatModule() : nullptr;
    if (stats == nullptr)
        return {};
    // Whole values as they are, others with one decimal.
    auto value = [stats](ActorStatTypes type) {
        const float total = stats->GetTotalValue(type);
        const float rounded = std::nearbyint(total);
        // 0.05 is half of the last decimal shown: 7.96 lies 0.04 from 8 and gives "8" where the
        // format below would give "8.0", while 12.5 lies 0.5 from 12 and gives "12.5".
        if (std::abs(total - rounded) < 0.05f)
            return std::to_string(static_cast<int>(rounded));
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(total));
        return std::string(text);
    };
    // One-element arrays, because the localization call takes a list of values to put into the
    // text.
    const std::string health[] = {value(ActorStatTypes::Health)};
    const std::string armor[] = {value(ActorStatTypes::Armor)};
    return VantorLocalization::Get(HEALTH_STAT_KEY, health) + "\n" +
           VantorLocalization::Get(ARMOR_STAT_KEY, armor);
}

void SurvivorInventoryWindow::RefreshStats() {
    platform::Text* stats = m_stats.Get();
    if (stats == nullptr)
        return;
    std::string text = StatsText();
    // This runs every frame through LateUpdate, so the widget is written only when the text
    // differs.
    if (stats->text() != text)
        stats->SetText(text);
}

void SurvivorInventoryWindow::LateUpdate() {
    RefreshStats();
}

// Returns false without asking the controller when no survivor is bound or no controller exists.
bool SurvivorInventoryWindow::MoveItem(Inventory& from, int fromIndex, Inventory& to, int toIndex) {
    InventoryController* controller = InventoryController::Instance();
    return m_survivor && controller != nullptr &&
           controller->MoveItem(from, fromIndex, to, toIndex);
}

// Sets five of the parts from code; the stats text and the skills button keep what they had.
void SurvivorInventoryWindow::SetParts(InventoryUI* bagUI, InventoryUI* equipmentUI,
                                       InventoryButtonsController* buttons,
                                       SurvivorRotateWithDragHelper* rotateHelper,
                                       platform::Text* title) {
    m_bagUI.Set(bagUI);
    m_equipmentUI.Set(equipmentUI);
    m_buttons.Set(buttons);
    m_rotateHelper.Set(rotateHelper);
    m_title.Set(title);
}

void SurvivorInventoryWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
    VantorButton* skills = m_skillsButton.Get();
    if (skills == nullptr)
        return;
    skills->OnClickEvent.Subscribe(this, &SurvivorInventoryWindow::SkillsClicked);
    // Kept apart from m_skillsButton, so that OnDestroy unsubscribes from the very button
    // subscribed to here, even if the part has come to point elsewhere.
    m_boundSkillsButton = skills;
    if (!FeatureConfig::SkillTreeEnabled()) {
        // Only the colour changes. The button stays clickable, since its press has to reach
        // SkillsClicked to show the message.
        if (platform::Image* image = skills->GetComponent<platform::Image>())
            image->SetColor(platform::Color(0.5f, 0.5f, 0.5f, 1.0f));
    }
}

void SurvivorInventoryWindow::OnDestroy() {
    if (VantorButton* bound = m_boundSkillsButton.Get())
        bound->OnClickEvent.Unsubscribe(this, &SurvivorInventoryWindow::SkillsClicked);
    m_boundSkillsButton.Reset();
    Window::OnDestroy();
}

void SurvivorInventoryWindow::SkillsClicked(platform::GameObject* /*source*/) {
    // The switch is read again at the press, whereas the grey tint was decided once in Awake.
    if (!FeatureConfig::SkillTreeEnabled()) {
        if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
            toasts->ShowMessage(VantorLocalization::Get(SKILLS_COMING_SOON_KEY), true);
        return;
    }
    WindowDirectory::OpenWindowByEnum(WindowTypes::SkillTree, WindowOpenModes::Single, nullptr);
}

void SurvivorInventoryWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    // Goes through the same list of parts as the resolver in Awake, so a part added to ForEachPart
    // is both read and resolved.
    ForEachPart(PartReader(reader));
}

}  // namespace game
