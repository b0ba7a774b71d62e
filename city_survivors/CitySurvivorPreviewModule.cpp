/*
 * Shows attack and armour from the stats of a live survivor model and binds the equipment slot
 * views to the survivor's inventory. Initialize comes first, with the record and figures of zero;
 * SetCitySurvivorInstance then subscribes to the model, and each stat change runs through
 * RefreshStatsInfo into the text, the cached integer and the record. That subscription ends in
 * ClearCitySurvivorInstance, which destruction also calls. The equipment module adds a second set
 * of subscriptions, to the inventory controller, taken on enabling and dropped on disabling.
 */
#include "city_survivors/CitySurvivorPreviewModule.h"

#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorConfigWindow.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "items/inventory/Inventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "save/SaveGameManager.h"
#include "screens/InventoryController.h"
#include "services/analytics/MerkaAnalyticsUtils.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorPreviewModule);
REGISTER_COMPONENT(CitySurvivorEquipModuleUI);

// A null survivor is accepted: the preview then has no inventory and shows zeros. RefreshInfo is
// virtual, so for the equipment module its override runs at the end of this method, before that
// module has bound its slot views to the new inventory.
void CitySurvivorPreviewModule::Initialize(Window* owner, CitySurvivorData* survivor) {
    ForEachPart(PartResolver(*this));
    m_owner = owner;
    m_citySurvivorData = survivor;
    if (survivor != nullptr)
        MerkaAnalyticsUtils::StoreCitySurvivorData(*survivor);
    m_inventory = survivor != nullptr ? survivor->Inventory() : nullptr;
    if (m_inventory != nullptr)
        m_inventory->RefreshParentToAllSlots();
    // The cached integers and the texts are reset together, or the figures of the survivor shown
    // before would stay until a new model reports its stats.
    m_attackValue = 0;
    m_armorValue = 0;
    if (platform::Text* attack = m_attackText.Get())
        attack->SetText("0");
    if (platform::Text* armor = m_armorText.Get())
        armor->SetText("0");
    RefreshInfo();
}

// The old model is let go first, because once m_citySurvivor is overwritten there is no way left
// to unsubscribe from it. Passing null only detaches and leaves the last figures on screen.
void CitySurvivorPreviewModule::SetCitySurvivorInstance(CitySurvivor* citySurvivor) {
    ClearCitySurvivorInstance();
    m_citySurvivor = citySurvivor;
    if (citySurvivor == nullptr)
        return;
    // The subscription tells only of later changes, so the current Damage and Armor are pushed
    // through once by hand. A model without one of these stats skips that push.
    if (ActorStatModule* stats = citySurvivor->GetActorStatModule()) {
        stats->ModifiersChanged().Subscribe(this, &CitySurvivorPreviewModule::RefreshStatsInfo);
        if (ActorStat* damage = stats->GetActorStat(ActorStatTypes::Damage, false))
            RefreshStatsInfo(*damage);
        if (ActorStat* armor = stats->GetActorStat(ActorStatTypes::Armor, false))
            RefreshStatsInfo(*armor);
    }
    // Stored again now that the model's stats preview is registered.
    if (m_citySurvivorData != nullptr)
        MerkaAnalyticsUtils::StoreCitySurvivorData(*m_citySurvivorData);
}

// Does nothing but reset the reference when no model is attached or it has no stat module, so it
// can be called repeatedly.
void CitySurvivorPreviewModule::ClearCitySurvivorInstance() {
    if (CitySurvivor* previous = m_citySurvivor.Get())
        if (ActorStatModule* stats = previous->GetActorStatModule())
            stats->ModifiersChanged().Unsubscribe(this,
                                                  &CitySurvivorPreviewModule::RefreshStatsInfo);
    m_citySurvivor.Reset();
}

void CitySurvivorPreviewModule::RefreshStatsInfo(ActorStat& stat) {
    if (!m_citySurvivor)
        return;
    // The text gets the full total while the cached integer drops the fraction: a total of 12.5 is
    // formatted as it stands, but Attack or Armor returns 12.
    const float total = stat.TotalValue();
    if (stat.ActorStatType() == ActorStatTypes::Armor) {
        if (platform::Text* armor = m_armorText.Get())
            armor->SetText(platform::Format("{0}", total));
        m_armorValue = static_cast<int>(std::trunc(total));
    } else if (stat.ActorStatType() == ActorStatTypes::Damage &&
               !stat.ActorStatModifiers().empty()) {
        if (platform::Text* attack = m_attackText.Get())
            attack->SetText(platform::Format("{0}", total));
        m_attackValue = static_cast<int>(std::trunc(total));
    }
    // The record receives this preview itself and not the numbers, so it is handed over after the
    // cached values are updated.
    if (m_citySurvivorData != nullptr)
        m_citySurvivorData->SetCitySurvivorStats(this);
}

// Initialize resolves the same parts again, so neither depends on the other having run first.
void CitySurvivorPreviewModule::Awake() {
    ForEachPart(PartResolver(*this));
}

// The model may outlive the preview, and its event would still call into the destroyed object if
// the subscription stayed.
void CitySurvivorPreviewModule::OnDestroy() {
    ClearCitySurvivorInstance();
}

void CitySurvivorPreviewModule::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

// The base part runs before the owner is checked, so with an owner of another type the attack and
// armour preview still works and only the slots stay unbound.
void CitySurvivorEquipModuleUI::Initialize(Window* owner, CitySurvivorData* survivor) {
    CitySurvivorPreviewModule::Initialize(owner, survivor);
    auto* window = dynamic_cast<CitySurvivorConfigWindow*>(owner);
    if (window == nullptr) {
        platform::Debug::LogError("[ERROR] Parent should be of type CitySurvivorConfigWindow.");
        return;
    }
    m_configWindow = window;
    ForEachSlot(PartResolver(*this));
    Inventory* inventory = EquipmentInventory();
    if (inventory == nullptr)
        return;
    // The position in m_slots is also the inventory slot index: view 0, the weapon, shows
    // equipment slot 0, and view 4, the feet, slot 4. Views that are not set are skipped without
    // shifting the others.
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (ItemSlotUI* view = m_slots[i].Get())
            view->Initialize(*inventory, static_cast<int>(i));
    if (CitySurvivorsManager* manager = CitySurvivorsManager::Instance())
        inventory->SetViewer(manager->GetCitySurvivorInventoryUser());
}

void CitySurvivorEquipModuleUI::RefreshInfo() {
    for (Slot slot : {Slot::Armor, Slot::Head, Slot::Legs, Slot::Feet, Slot::Weapon})
        if (ItemSlotUI* view = SlotView(slot))
            view->Refresh();
}

// Which slot was touched does not matter. The event comes from the shared controller, so a touch
// is ignored while this module is hidden by its hierarchy.
void CitySurvivorEquipModuleUI::OnTouchSlot(ItemSlotUI* /*slot*/) {
    if (!gameObject()->activeInHierarchy())
        return;
    if (CitySurvivorConfigWindow* window = m_configWindow.Get())
        window->SetStateWindow(CitySurvivorConfigWindow::WindowState::Inventory);
}

// All five views are redrawn, not just the reported one, and the save is marked as changed because
// equipment is part of it.
void CitySurvivorEquipModuleUI::OnItemUpdated(ItemSlotUI* /*slot*/) {
    SaveGameManager::MarkChanged();
    RefreshInfo();
}

// These indexes must match the Slot enum, ForEachSlot and the order of the inventory slots.
void CitySurvivorEquipModuleUI::SetSlotViews(ItemSlotUI* weapon, ItemSlotUI* armor,
                                             ItemSlotUI* head, ItemSlotUI* legs, ItemSlotUI* feet) {
    m_slots[0].Set(weapon);
    m_slots[1].Set(armor);
    m_slots[2].Set(head);
    m_slots[3].Set(legs);
    m_slots[4].Set(feet);
}

// m_listening keeps the subscriptions paired: a second call with true returns early, so one touch
// is not handled twice. Without a controller there is nothing to unsubscribe from, yet a call with
// false still clears the flag, which lets a later enabling subscribe to a new controller.
void CitySurvivorEquipModuleUI::ListenToController(bool listen) {
    InventoryController* controller = InventoryController::Instance();
    if (controller == nullptr || listen == m_listening) {
        if (!listen)
            m_listening = false;
        return;
    }
    m_listening = listen;
    if (listen) {
        controller->OnTouchItem.Subscribe(this, &CitySurvivorEquipModuleUI::OnTouchSlot);
        controller->OnDoubleTouchItem.Subscribe(this, &CitySurvivorEquipModuleUI::OnItemUpdated);
        controller->OnDropItem.Subscribe(this, &CitySurvivorEquipModuleUI::OnItemUpdated);
    } else {
        controller->OnTouchItem.Unsubscribe(this, &CitySurvivorEquipModuleUI::OnTouchSlot);
        controller->OnDoubleTouchItem.Unsubscribe(this, &CitySurvivorEquipModuleUI::OnItemUpdated);
        controller->OnDropItem.Unsubscribe(this, &CitySurvivorEquipModuleUI::OnItemUpdated);
    }
}

void CitySurvivorEquipModuleUI::Awake() {
    CitySurvivorPreviewModule::Awake();
    ForEachSlot(PartResolver(*this));
}

void CitySurvivorEquipModuleUI::OnEnable() {
    ListenToController(true);
}

void CitySurvivorEquipModuleUI::OnDisable() {
    ListenToController(false);
}

void CitySurvivorEquipModuleUI::Deserialize(platform::JsonReader& reader) {
    CitySurvivorPreviewModule::Deserialize(reader);
    ForEachSlot(PartReader(reader));
}

}  // namespace game
