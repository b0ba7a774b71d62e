// One of the HUD's two equipment buttons: shows what lies in its slot of the
// main survivor's equipment (nothing, a weapon or tool, or a consumable),
// tinted by the item's rarity and highlighted while its slot is the one in
// the hands. It redraws when the slot, the held item or the weapon's
// ammunition changes, and owns the HUD's reload button.
#pragma once

#include <vector>

#include "camera_hud/CooldownButtonUI.h"
#include "camera_hud/EquipmentUIButtonConsumableState.h"
#include "camera_hud/EquipmentUIButtonWeaponState.h"
#include "items/definitions/ItemEnums.h"
#include "items/inventory/InventoryTypes.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "player/EquipmentHelper.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class Inventory;
class InventorySlot;
class Survivor;

class EquipmentUIButton : public platform::Component, public IEquipmentListener {
public:
    EquipmentUIButton();
    ~EquipmentUIButton() override;

    // Binds the button to the survivor's equipment and held items and draws it.
    void Initialize(Survivor* survivor);
    // Only for the survivor bound: lets go of it and shows nothing.
    void UnregisterSurvivor(Survivor* survivor);
    // Draws the slot; nothing before Initialize.
    void Refresh();
    void ActivateReloadButton();
    void DisableReloadButton();

    // IEquipmentListener: redraws, unless an inventory change already did in
    // this frame.
    void OnEquipmentChanged(IEquipable* newItem, IEquipable* previousItem) override;
    // Redraws when an item of this button's slot is added, removed or counted
    // anew.
    void OnInventoryChanged(InventoryChangedReasons reason, InventorySlot* affectedSlot);
    platform::GameObject* GetGameObject() const { return gameObject(); }

    int InventoryIndex() const { return m_inventoryIndex; }
    void SetInventoryIndex(int index) { m_inventoryIndex = index; }
    bool ShowRarityGlow() const { return m_showRarityGlow; }
    void SetShowRarityGlow(bool show) { m_showRarityGlow = show; }
    bool Initialized() const { return m_initilized; }
    Survivor* GetSurvivor() const;
    // The survivor's equipment while bound and while it exists.
    Inventory* GetInventory() const;

    EquipmentUIButtonWeaponState* WeaponState() const { return m_weaponState.Get(); }
    EquipmentUIButtonConsumableState* ConsumableState() const { return m_consumableState.Get(); }
    CooldownButtonUI* Cooldown() const { return m_cooldown.Get(); }
    platform::GameObject* Highlighted() const { return m_highlighted.Get(); }
    platform::GameObject* ReloadButton() const { return m_reloadButton.Get(); }
    platform::GameObject* Empty() const { return m_empty.Get(); }
    platform::GameObject* EmptyIcon() const { return m_emptyIcon.Get(); }
    const std::vector<WidgetPart<platform::Image>>& GlowImages() const { return m_glowImages; }
    const std::vector<WidgetPart<platform::Image>>& FrameImages() const { return m_frameImages; }
    void SetParts(EquipmentUIButtonWeaponState* weaponState,
                  EquipmentUIButtonConsumableState* consumableState, CooldownButtonUI* cooldown,
                  platform::GameObject* highlighted, platform::GameObject* reloadButton,
                  platform::GameObject* empty, platform::GameObject* emptyIcon);
    void AddGlowImage(platform::Image* image);
    void AddFrameImage(platform::Image* image);

    // Fields: "m_inventoryIndex", "m_showRarityGlow"; the parts
    // "m_weaponState", "m_consumableState", "m_cooldown", "m_highlighted",
    // "m_reloadButton", "m_empty", "m_emptyIcon" (paths below the button);
    // "m_glowImages", "m_frameImages" (arrays of paths).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    // An initialised button redraws when it is enabled again.
    void OnEnable() override;
    // Leaves the inventory and the held items' listeners.
    void OnDestroy() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_weaponState, "m_weaponState");
        f(m_consumableState, "m_consumableState");
        f(m_cooldown, "m_cooldown");
        f(m_highlighted, "m_highlighted");
        f(m_reloadButton, "m_reloadButton");
        f(m_empty, "m_empty");
        f(m_emptyIcon, "m_emptyIcon");
    }
    void EmptyState();
    void TintImages(Rarity rarity);
    bool IsEquippedSlot() const;
    void SwitchReloadButton(bool on);
    void ShowViews(bool weapon, bool consumable);

    int m_inventoryIndex = 0;
    WidgetPart<EquipmentUIButtonWeaponState> m_weaponState;
    WidgetPart<EquipmentUIButtonConsumableState> m_consumableState;
    std::vector<WidgetPart<platform::Image>> m_glowImages;
    std::vector<WidgetPart<platform::Image>> m_frameImages;
    WidgetPart<platform::GameObject> m_highlighted;
    WidgetPart<CooldownButtonUI> m_cooldown;
    WidgetPart<platform::GameObject> m_reloadButton;
    WidgetPart<platform::GameObject> m_empty;
    WidgetPart<platform::GameObject> m_emptyIcon;
    bool m_showRarityGlow = true;
    // The equipment belongs to the player's record, which may replace it:
    // the subscription tells whether it is still there.
    Inventory* m_inventory = nullptr;
    platform::ScopedConnection m_inventoryConnection;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    bool m_initilized = false;
    int m_inventoryChangeFrameStamp = -1;
};

}  // namespace game
