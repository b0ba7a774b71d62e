/*
 * Binds a HUD button to one survivor and redraws the whole button on a change instead of patching
 * single parts. Initialize stores the survivor, subscribes to the equipment's InventoryChanged and
 * registers with the EquipmentHelper; both event paths end in Refresh. Refresh falls back to the
 * empty look first, then turns on the weapon view, the consumable view or neither, by the item's
 * category. m_initilized gates the redraws, and UnregisterSurvivor clears it along with the
 * subscriptions. A frame stamp shared by the two event handlers saves a second redraw when one
 * action raises both events.
 */
#include "camera_hud/EquipmentUIButton.h"

#include <string>

#include "camera_hud/CooldownButtonUI.h"
#include "camera_hud/EquipmentUIButtonConsumableState.h"
#include "camera_hud/EquipmentUIButtonWeaponState.h"
#include "camera_hud/HudWrites.h"
#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"

namespace game {

REGISTER_COMPONENT(EquipmentUIButton);

namespace {

// The empty look's icon shows while either hand slot holds something.
constexpr int FIRST_HAND_SLOT = 1;
constexpr int SECOND_HAND_SLOT = 2;

void Tint(const std::vector<WidgetPart<platform::Image>>& images, platform::Color color) {
    for (const auto& part : images) {
        platform::Image* image = part.Get();
        hud::SetColor(image, color);
        if (image != nullptr && !image->material().empty())
            image->SetMaterial("");
    }
}

// A slot the inventory doesn't have counts as holding nothing, so callers may pass an index
// without checking it.
bool Holds(const Inventory& inventory, int index) {
    const InventorySlot* slot = inventory.GetSlot(index);
    return slot != nullptr && !slot->IsEmpty();
}

}  // namespace

EquipmentUIButton::EquipmentUIButton() = default;
EquipmentUIButton::~EquipmentUIButton() = default;

void EquipmentUIButton::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_inventoryIndex", m_inventoryIndex);
    reader.Optional("m_showRarityGlow", m_showRarityGlow);
    // Deserialize and Awake walk the same ForEachPart list, so a part added there is both read and
    // resolved. The image lists lie outside it and need their own loops in both methods.
    ForEachPart(PartReader(reader));
    auto readImages = [&](std::string_view key, std::vector<WidgetPart<platform::Image>>& out) {
        std::vector<std::string> paths;
        // A missing key keeps the list as it is; a key that is present replaces it, so an empty
        // array leaves no images.
        if (!reader.Optional(key, paths))
            return;
        out.clear();
        for (std::string& path : paths)
            out.push_back(WidgetPart<platform::Image>{{}, std::move(path), true});
    };
    readImages("m_glowImages", m_glowImages);
    readImages("m_frameImages", m_frameImages);
}

void EquipmentUIButton::Awake() {
    ForEachPart(PartResolver(*this));
    for (auto& part : m_glowImages)
        part.Resolve(*this, "m_glowImages");
    for (auto& part : m_frameImages)
        part.Resolve(*this, "m_frameImages");
}

void EquipmentUIButton::SetParts(EquipmentUIButtonWeaponState* weaponState,
                                 EquipmentUIButtonConsumableState* consumableState,
                                 CooldownButtonUI* cooldown, platform::GameObject* highlighted,
                                 platform::GameObject* reloadButton, platform::GameObject* empty,
                                 platform::GameObject* emptyIcon) {
    m_weaponState.Set(weaponState);
    m_consumableState.Set(consumableState);
    m_cooldown.Set(cooldown);
    m_highlighted.Set(highlighted);
    m_reloadButton.Set(reloadButton);
    m_empty.Set(empty);
    m_emptyIcon.Set(emptyIcon);
}

void EquipmentUIButton::AddGlowImage(platform::Image* image) {
    m_glowImages.emplace_back().Set(image);
}

void EquipmentUIButton::AddFrameImage(platform::Image* image) {
    m_frameImages.emplace_back().Set(image);
}

Survivor* EquipmentUIButton::GetSurvivor() const {
    return m_survivor.Get();
}

Inventory* EquipmentUIButton::GetInventory() const {
    // m_inventory is a raw pointer that may outlive its target, so the connection is asked first.
    // Outside Initialize, code that reads the inventory goes through this method.
    return m_inventoryConnection.Connected() ? m_inventory : nullptr;
}

// A null survivor leaves the present binding alone. Calling again with the same survivor skips the
// unregistering but still fetches the equipment and helper anew, which picks up an inventory that
// was replaced in the meantime.
void EquipmentUIButton::Initialize(Survivor* survivor) {
    if (survivor == nullptr)
        return;
    // Must run before the new values are stored: UnregisterSurvivor clears m_survivor, m_inventory
    // and m_initilized.
    if (m_initilized && survivor != m_survivor.Get())
        UnregisterSurvivor(m_survivor.Get());
    m_survivor = survivor;
    m_initilized = true;
    m_inventory = survivor->GetEquipment();
    m_inventoryConnection = m_inventory != nullptr
                                ? m_inventory->InventoryChanged.Connect(
                                      [this](InventoryChangedReasons reason, InventorySlot* slot) {
                                          OnInventoryChanged(reason, slot);
                                      })
                                : platform::ScopedConnection();
    // Leaves the helper held so far before the pointer to it is overwritten; afterwards there
    // would be no way to reach it.
    if (EquipmentHelper* helper = m_equipmentHelper.Get())
        helper->RemoveListener(this);
    m_equipmentHelper = survivor->GetComponent<EquipmentHelper>();
    if (EquipmentHelper* helper = m_equipmentHelper.Get()) {
        helper->RemoveListener(this);
        helper->RegisterListener(this);
    }
    DisableReloadButton();
    // Comes last because Refresh does nothing until m_initilized is set and reads the survivor and
    // inventory bound above.
    Refresh();
}

void EquipmentUIButton::UnregisterSurvivor(Survivor* survivor) {
    if (survivor == nullptr || survivor != m_survivor.Get())
        return;
    // Cleared before EmptyState runs, so that the highlight goes off: without a survivor no slot
    // counts as equipped.
    m_survivor.Reset();
    m_initilized = false;
    m_inventoryConnection = platform::ScopedConnection();
    if (EquipmentHelper* helper = m_equipmentHelper.Get())
        helper->RemoveListener(this);
    m_equipmentHelper.Reset();
    m_inventory = nullptr;
    if (EquipmentUIButtonWeaponState* weapon = m_weaponState.Get())
        weapon->UnregisterSurvivor(survivor);
    EmptyState();
    // Needed on its own, since EmptyState returns before its own call to this when there is no
    // inventory.
    DisableReloadButton();
}

void EquipmentUIButton::OnDestroy() {
    // The handler captures this and the helper keeps a pointer to this button, so both ties must
    // end before the button is gone.
    m_inventoryConnection = platform::ScopedConnection();
    if (EquipmentHelper* helper = m_equipmentHelper.Get())
        helper->RemoveListener(this);
    m_equipmentHelper.Reset();
}

void EquipmentUIButton::OnEnable() {
    if (m_initilized)
        Refresh();
}

// False without a survivor or an inventory user. With m_inventoryIndex 1, it is true just while
// EquippedItemIndex is 1.
bool EquipmentUIButton::IsEquippedSlot() const {
    const Survivor* survivor = m_survivor.Get();
    const SurvivorInventoryUser* user = survivor != nullptr ? survivor->UserInventory() : nullptr;
    return user != nullptr && user->EquippedItemIndex() == m_inventoryIndex;
}

void EquipmentUIButton::ShowViews(bool weapon, bool consumable) {
    hud::SetActive(m_weaponState.Get(), weapon);
    hud::SetActive(m_consumableState.Get(), consumable);
}

void EquipmentUIButton::Refresh() {
    if (!m_initilized)
        return;
    // Read before the empty look hides the views.
    EquipmentUIButtonWeaponState* weapon = m_weaponState.Get();
    const bool weaponWasOn = weapon != nullptr && weapon->IsOn();
    // Resets views, cooldown and reload button, so the branches below only have to turn on what
    // the item needs.
    EmptyState();
    Inventory* inventory = GetInventory();
    InventorySlot* slot = inventory != nullptr ? inventory->GetSlot(m_inventoryIndex) : nullptr;
    const InventoryItemSO* item = slot != nullptr ? slot->InventoryItem() : nullptr;
    // Also runs for an empty slot, passing a null item, so the cooldown button doesn't keep the
    // previous one.
    if (CooldownButtonUI* cooldown = m_cooldown.Get())
        cooldown->Initialize(m_survivor.Get(),
                             slot != nullptr && !slot->IsEmpty() ? item : nullptr);
    if (slot == nullptr || slot->IsEmpty() || item == nullptr) {
        // Tells the weapon view only when it was showing, so a slot that stays empty doesn't
        // report the same loss at each redraw.
        if (weaponWasOn)
            weapon->WeaponUnequipped();
        // Repeated because the cooldown and weapon calls above ran after the first reset; the
        // empty look is applied last.
        EmptyState();
        return;
    }
    hud::SetActive(m_empty.Get(), false);
    hud::SetActive(m_highlighted.Get(), IsEquippedSlot());
    TintImages(item->Rarity());
    switch (item->Category()) {
        case ItemCategories::Weapon:
        case ItemCategories::Tool: {
            ShowViews(true, false);
            const SurvivorInventoryUser* user = m_survivor.Get()->UserInventory();
            // Without an inventory user the equipped index is passed as -1. The view also gets
            // this button, whose reload button methods are public.
            if (weapon != nullptr)
                weapon->Refresh(slot->InventoryItemData(),
                                user != nullptr ? user->EquippedItemIndex() : -1, m_survivor.Get(),
                                this);
            break;
        }
        case ItemCategories::Consumable:
            ShowViews(false, true);
            if (EquipmentUIButtonConsumableState* consumable = m_consumableState.Get())
                consumable->Refresh(item, slot->Quantity(), m_survivor.Get());
            break;
        // Items of other categories get the rarity tint and highlight but neither view.
        default:
            ShowViews(false, false);
            break;
    }
}

void EquipmentUIButton::EmptyState() {
    // Set before the inventory check, so it is right even without an inventory, and before the
    // icon below, which reads the highlight's active state.
    hud::SetActive(m_highlighted.Get(), m_survivor.Get() != nullptr && IsEquippedSlot());
    const Inventory* inventory = GetInventory();
    if (inventory == nullptr)
        return;
    // Example: with slot 1 filled and slot 2 empty the icon shows even on a button that isn't
    // highlighted; with both empty it shows only on the highlighted one.
    const bool handsHoldSomething =
        Holds(*inventory, FIRST_HAND_SLOT) || Holds(*inventory, SECOND_HAND_SLOT);
    platform::GameObject* highlighted = m_highlighted.Get();
    hud::SetActive(m_emptyIcon.Get(),
                   handsHoldSomething || (highlighted != nullptr && highlighted->activeSelf()));
    ShowViews(false, false);
    if (CooldownButtonUI* cooldown = m_cooldown.Get())
        cooldown->ToggleCooldown(false);
    DisableReloadButton();
    hud::SetActive(m_empty.Get(), true);
}

void EquipmentUIButton::TintImages(Rarity rarity) {
    // With the glow switched off the images still get a colour, the one the palette gives for
    // Rarity::None. Without a palette they keep the colours they have.
    const Rarity shown = m_showRarityGlow ? rarity : Rarity::None;
    const ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr;
    if (palette == nullptr)
        return;
    Tint(m_frameImages, palette->GetFrameItemRarityColor(shown));
    Tint(m_glowImages, palette->GetGlowItemRarityColor(shown));
}

// TODO: the touch-button state and default position of the HUD's button
// switching wait for PlayerUI's buttons; so far the button is shown or hidden.
void EquipmentUIButton::SwitchReloadButton(bool on) {
    hud::SetActive(m_reloadButton.Get(), on);
}

void EquipmentUIButton::ActivateReloadButton() {
    SwitchReloadButton(true);
}

void EquipmentUIButton::DisableReloadButton() {
    SwitchReloadButton(false);
}

void EquipmentUIButton::OnEquipmentChanged(IEquipable* /*newItem*/, IEquipable* /*previousItem*/) {
    // Example: a change of this button's slot in frame 100 stamps 100, so an equipment change
    // later in frame 100 is skipped and one in frame 101 redraws. In the opposite order both
    // redraw.
    if (m_initilized && m_inventoryChangeFrameStamp != platform::Time::frameCount())
        Refresh();
}

void EquipmentUIButton::OnInventoryChanged(InventoryChangedReasons reason,
                                           InventorySlot* affectedSlot) {
    if (reason != InventoryChangedReasons::ItemAdded &&
        reason != InventoryChangedReasons::ItemRemoved &&
        reason != InventoryChangedReasons::ItemQuantityChanged)
        return;
    if (!m_initilized)
        return;
    Inventory* inventory = GetInventory();
    // Slots are compared by address, so a change in another slot neither redraws nor stamps the
    // frame.
    if (inventory == nullptr || affectedSlot == nullptr ||
        affectedSlot != inventory->GetSlot(m_inventoryIndex))
        return;
    // Stamped before Refresh, so an equipment change raised during the redraw is already skipped.
    m_inventoryChangeFrameStamp = platform::Time::frameCount();
    Refresh();
}

}  // namespace game
