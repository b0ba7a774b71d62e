// The equipment preview of a survivor screen: the attack and armour of the
// survivor's dressed model (its live CitySurvivor, once the portrait
// renderer has built it), kept up to date as its stats change. The survivor
// record reads attack and armour from the preview that last showed it.
// CitySurvivorEquipModuleUI (the configuration window's) adds the five
// equipment slots.
#pragma once

#include <array>

#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "screens/ItemSlotUI.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class ActorStat;
class CitySurvivorConfigWindow;

class CitySurvivorPreviewModule : public platform::Component, public ICitySurvivorStatsPreview {
public:
    // Keeps the owner and the survivor (owned by the city or the factory),
    // links the survivor's equipment slots to their inventory, shows "0"
    // for attack and armour, then RefreshInfo.
    virtual void Initialize(Window* owner, CitySurvivorData* survivor);
    // Nothing in the preview itself.
    virtual void RefreshInfo() {}

    // The survivor's model: its stat changes refresh attack and armour from
    // now on, and it is refreshed once with both. The survivor becomes the
    // one the survivor-received analytics event reports.
    void SetCitySurvivorInstance(CitySurvivor* citySurvivor);
    void ClearCitySurvivorInstance();
    // Armour always follows its stat; attack only once the Damage stat has a
    // modifier (a weapon), so it stays "0" bare-handed.
    void RefreshStatsInfo(ActorStat& stat);

    int Attack() const override { return m_attackValue; }
    int Armor() const override { return m_armorValue; }
    CitySurvivor* CitySurvivorInstance() const { return m_citySurvivor.Get(); }
    CitySurvivorData* Survivor() const { return m_citySurvivorData; }
    Inventory* EquipmentInventory() const { return m_inventory; }
    Window* Owner() const { return m_owner.Get(); }
    platform::Text* AttackText() const { return m_attackText.Get(); }
    platform::Text* ArmorText() const { return m_armorText.Get(); }
    void SetStatTexts(platform::Text* attack, platform::Text* armor) {
        m_attackText.Set(attack);
        m_armorText.Set(armor);
    }

    void Awake() override;
    void OnDestroy() override;
    // Part paths "m_attackText", "m_armorText", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_attackText, "m_attackText");
        f(m_armorText, "m_armorText");
    }

    WidgetPart<platform::Text> m_attackText;
    WidgetPart<platform::Text> m_armorText;
    platform::Ref<CitySurvivor> m_citySurvivor;
    platform::Ref<Window> m_owner;
    Inventory* m_inventory = nullptr;
    int m_attackValue = 0;
    int m_armorValue = 0;
    CitySurvivorData* m_citySurvivorData = nullptr;
};

class CitySurvivorEquipModuleUI : public CitySurvivorPreviewModule {
public:
    // The slot views in the order of the survivor's equipment slots.
    enum class Slot : int { Weapon = 0, Armor = 1, Head = 2, Legs = 3, Feet = 4 };

    // The owner must be the configuration window ("[ERROR] Parent should be
    // of type CitySurvivorConfigWindow." otherwise): the slot views bind the
    // survivor's five equipment slots, viewed by the city survivors'
    // inventory user.
    void Initialize(Window* owner, CitySurvivorData* survivor) override;
    void RefreshInfo() override;
    // The inventory controller's touch: in the info state the equipment
    // slots are the touchable ones, and a touch opens the bag.
    void OnTouchSlot(ItemSlotUI* slot);
    // A double touch or a drop changed the equipment.
    void OnItemUpdated(ItemSlotUI* slot);

    ItemSlotUI* SlotView(Slot slot) const { return m_slots[static_cast<size_t>(slot)].Get(); }
    void SetSlotViews(ItemSlotUI* weapon, ItemSlotUI* armor, ItemSlotUI* head, ItemSlotUI* legs,
                      ItemSlotUI* feet);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Also the slot paths "m_weaponSlot", "m_armorSlot", "m_headSlot",
    // "m_legsSlot", "m_feetSlot", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachSlot(F&& f) {
        f(m_slots[0], "m_weaponSlot");
        f(m_slots[1], "m_armorSlot");
        f(m_slots[2], "m_headSlot");
        f(m_slots[3], "m_legsSlot");
        f(m_slots[4], "m_feetSlot");
    }
    void ListenToController(bool listen);

    std::array<WidgetPart<ItemSlotUI>, CitySurvivorData::EQUIPMENT_SLOTS> m_slots;
    platform::Ref<CitySurvivorConfigWindow> m_configWindow;
    bool m_listening = false;
};

}  // namespace game
