// The save editor's model: one whole-game record read from Base64 text (the
// admin scene's form of a cloud save), the main player's equipment, bag,
// global inventory, level and dead body as a support person edits them, and
// the record written back as Base64 text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devtools/admin/SimpleItemSlot.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "items/definitions/ItemQuery.h"
#include "items/inventory/InventoryTypes.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "save/SerializableGameData.h"
#include "save/SerializableItemData.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class CanvasGroup;
class GameObject;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Transform;
}  // namespace platform

namespace game {

class GameItemSO;
class SaveGameManager;
class TableExperienceModule;

// The save parser behind the admin scene and the save-and-upload button.
class ISaveGameParser {
public:
    virtual ~ISaveGameParser() = default;
    virtual bool Parse(std::string_view base64) = 0;
    virtual std::string SerializeData() = 0;
    virtual bool AnyChanges() const = 0;
    virtual void SetAnyChanges(bool value) = 0;
    virtual bool IsHacked() const = 0;
    virtual int Progress1() const = 0;
    virtual int Progress2() const = 0;
    virtual int Progress3() const = 0;
    virtual int PremiumCurrency() const = 0;
};

// A component, so that the admin scene finds it on the object that carries
// the editor.
class SaveGameSummary : public platform::Component, public ISaveGameParser {
public:
    // Where a slot belongs.
    using Location = SaveGameSummaryLocation;

    static constexpr int MIN_BAG_SIZE = 8;
    static constexpr int POPUP_COLUMNS = 7;
    static constexpr float DOUBLE_CLICK_TIME = 0.4f;
    static constexpr int GLOBAL_SLOT_COUNT = 5;
    // The slots the screen has: the equipment slots, in screen order, take
    // the slot types of the game's equipment inventory; the bag shows up to
    // BAG_SLOT_COUNT records.
    static constexpr int BAG_SLOT_COUNT = 24;
    static constexpr int POPUP_CAPACITY = 200;
    static constexpr std::string_view PARSE_ERROR_TEXT =
        "<color=red>[ERROR] Couldn't parse the save game data!</color>";
    static constexpr std::string_view OVERFLOW_MESSAGE =
        "{0} bag items do not fit the bag: equip clothes that make room for them first";

    // The screen equipment slot of a record equipment index: 0 to 2, 1 to 0,
    // 2 to 1, every other index to itself.
    static int EquipmentMapping(int index);
    // HardCoin, SkillPoint, LearningPoint, TravelPoint, TravelPointVehicle
    // for 0 to 4; None otherwise.
    static ItemIds GetGlobalItemType(int index);
    // The global editor's step: 250 hard coins, 5 of everything else.
    static int GetStepSize(ItemIds type);

    // Reads the record from Base64 text. False, with "[ERROR] " and the
    // reason logged and the previous record kept, for text that is not
    // Base64 or a block that does not read. False too when a section
    // checkpoint failed: the record then holds what was read and the summary
    // the red error line, but it is not valid, so it can neither be uploaded
    // nor played.
    bool Parse(std::string_view base64) override;
    // The bound record as Base64 of its scrambled block. Empty, with the
    // reason in LastError(), while the overflow holds items: they would be
    // lost.
    std::string SerializeData() override;
    bool AnyChanges() const override { return m_anyChanges; }
    void SetAnyChanges(bool value) override { m_anyChanges = value; }
    bool IsHacked() const override { return SaveGame().IsHacked(); }
    // The player's experience truncated.
    int Progress1() const override;
    // The city level.
    int Progress2() const override;
    // The crafted-item count.
    int Progress3() const override;
    // The total of hard coins in the global list.
    int PremiumCurrency() const override;

    // The last parse read the whole record.
    bool IsValid() const { return m_isValid; }
    // The record may replace a player's save or be played: it read whole and
    // no bag item waits in the overflow. Otherwise LastError() says why.
    bool CanUpload();
    bool CanPlay() { return CanUpload(); }
    const std::string& Summary() const { return m_summary; }
    const std::string& LastError() const { return m_lastError; }

    // The bound record: the editor's own, or the save manager's live record
    // after SyncWithGame.
    SerializableGameData& SaveGame();
    const SerializableGameData& SaveGame() const;
    const std::vector<SerializableItemData>& Overflow() const { return m_overflow; }

    // "Level: {0}, Hard Coins: {1}, Buildings: {2}, Walls: {3}, Crafted: {4},
    // Survivors: {5}".
    void RefreshSummaryString();
    // Applies the bag-size rule to the record (needs the item database).
    void RefreshAll();
    // The bag-size rule: the bag holds MIN_BAG_SIZE records plus the slots
    // the worn clothes add. Items of records cut off move into free records
    // before the cut or, failing that, into the overflow (a bag item is kept
    // by swapping it with the last record kept); a growing bag takes the
    // overflow back in order, then empty records.
    void CheckEquipment();

    SaveGameSummary();

    // Binds the editor to the save manager's live record. When the record
    // has a bag and the main local player a bag inventory, the live bag is
    // written into the record, the editor counts as synched with the game,
    // the next empty bag slot is selected and the item picker opens.
    void SyncWithGame();
    bool IsSynchedWithGame() const { return m_isSynchedWithGame; }
    // Rebuilds the main local player's bag and global inventory from the
    // record once synched and changed, and clears AnyChanges. Refused, with
    // the reason in LastError() and nothing applied, while the overflow
    // holds items: the live bag would lose them.
    void ApplyChangesToPlayer();

    // The screen's slots: equipment in screen order (record i shows in slot
    // EquipmentMapping(i)), bag, global and picker entries.
    const std::vector<SimpleItemSlot>& EquipmentSlots() const { return m_equipment0; }
    const std::vector<SimpleItemSlot>& BagSlots() const { return m_inventory; }
    const std::vector<SimpleItemSlot>& GlobalSlots() const { return m_global; }
    const std::vector<SimpleItemSlot>& PopupItems() const { return m_popupItems; }
    // The screen slot showing equipment record `index`.
    const SimpleItemSlot& EquipmentSlot(int index) const;
    // Equipment slot types in screen order; the game's equipment inventory's
    // by default.
    void SetEquipmentSlotTypes(const std::vector<InventorySlotType>& screenOrder);

    // Switches a slot on (the slot areas and the picker each keep one slot
    // on: the one on before is switched off and its panels hidden) and
    // describes it: record order for the equipment, the five
    // global slots, the bag and the picker entries. False for a slot that
    // does not exist or is not interactable.
    bool Select(Location location, int index);
    // Switches the selected slot off.
    void ClearSelection();
    // The selected equipment, bag or global slot, and picker entry.
    const SimpleItemSlot* SelectedSlot() const;
    const SimpleItemSlot* SelectedItem() const;
    int MaxStack() const { return m_maxStack; }

    // What the screen shows for the selection.
    struct Panels {
        bool repair = false;
        bool fill = false;
        bool emptySlot = false;
        bool trash = false;
        bool add = false;
        bool global = false;
        bool error = false;
        bool minusEnabled = false;
        bool plusEnabled = false;
        bool repairButton = false;
        bool fillButton = false;
        bool maxMessage = false;
        bool equipButton = false;
        bool unequipButton = false;
        bool changeButton = false;
        bool operator==(const Panels&) const = default;
    };
    const Panels& SelectionPanels() const { return m_panels; }
    const std::string& SelectedItemText() const { return m_selectedItemText; }
    // The objects shown only while an item is described.
    bool DescriptionShown() const { return !m_selectedItemText.empty(); }
    const std::string& ErrorText() const { return m_errorText; }
    // The global editor's input and step labels ("+250", "-250").
    const std::string& GlobalInput() const { return m_globalInput; }
    const std::string& GlobalAddText() const { return m_globalAddButtonText; }
    const std::string& GlobalRemoveText() const { return m_globalRemoveButtonText; }
    bool GlobalButton1Shown() const { return m_globalButton1Shown; }
    bool GlobalButton2Shown() const { return m_globalButton2Shown; }
    bool DeadBodyButtonShown() const { return m_deadBodyButtonShown; }
    const std::string& DeadBodyCountText() const { return m_deadBodyCountText; }
    const std::string& DisplayNameText() const { return m_displayNameText; }
    float LevelSliderValue() const { return m_levelSliderValue; }
    float LevelSliderMax() const { return m_levelSliderMax; }
    // Lets invalid items ("No Prefab!") be equipped and added.
    void SetCanEquipUnsafe(bool value) { m_canEquipUnsafe = value; }

    // The pop-ups and the slot areas under them (alpha 0.25 and locked
    // while a pop-up is shown).
    bool ItemPopupShown() const { return m_addItemsPopupShown; }
    bool GlobalPopupShown() const { return m_globalPopupShown; }
    bool PopupTabsShown() const { return m_popupTabsShown; }
    const std::string& ConfirmAddText() const { return m_confirmAddButtonText; }
    float InventoriesAlpha() const { return m_inventoriesAlpha; }
    bool InventoriesInteractable() const { return m_inventoriesInteractable; }
    // The whole screen; hidden when a pop-up closes while synched.
    bool ScreenShown() const { return m_screenShown; }
    void SetScreenShown(bool shown) { m_screenShown = shown; }

    // Edits of the selected record; each counts as a change.
    void OnPlusButton();
    void OnMinusButton();
    void OnFillButton();
    void OnRepairButton();
    void OnDeleteConfirmButton();
    // Swaps the selected record with the first empty bag record; false when
    // the bag has none.
    bool TryUnEquip();
    void OnUnEquipButton() { TryUnEquip(); }
    // Swaps the selected bag item with the first empty equipment record
    // whose slot accepts it, else with the first that accepts it.
    void OnEquipButton();

    // Opens the item picker for the selected slot; confirming copies the
    // chosen entry into the selected record (a stack filled up), keeps the
    // picker open for the next bag slot and applies to the live player when
    // synched.
    void OnAddItemButton();
    void OnAddItemConfirmButton();
    // Closes whichever pop-up is shown.
    void OnCloseItemPopup();
    void OnGlobalButton();
    // Closes the global pop-up, gives the slot areas back (unless the picker
    // is shown) and selects the next empty bag slot.
    void OnCloseGlobalPopup();
    // Counts as a change and refreshes everything.
    void RefreshButton();

    // The global editor on the selected global slot: sets the total from
    // the text (an integer, 0 at least; other text changes nothing), or adds
    // or removes one step (not below a total of 0).
    void OnGlobalSetButton(std::string_view text);
    void OnGlobalAddButton();
    void OnGlobalRemoveButton();
    // The total quantity of that type in the global list.
    int GlobalTotal(ItemIds type) const;

    // "Level " and the slider value rounded half to even.
    static std::string OnLevelChanged(float value);
    // Stores the rounded level, capped at the table's top level, with its
    // total experience when that is above 0.
    void OnSetLevel(float value);
    void SetExperienceTable(const TableExperienceModule* table) { m_experienceTable = table; }
    // Asks the session for the text as the account's unique display name
    // once the session's data is ready; refreshes the screen when it was
    // taken. Nothing for an empty text.
    void OnSetDisplayName(std::string_view text);

    // Puts the dead body's worn equipment back into empty equipment records
    // and its other items into empty bag records. Items that find no room
    // stay in the body (with an error log); the body is cleared only when
    // everything was taken.
    void OnRecoverDeadBody();

    // The picker: the item database's definitions of the query, kept to the
    // categories the editor adds, filtered by the category tab, the weapon
    // sub-filter and, for an equipment slot, by what the slot accepts, and
    // sorted by SortMethod. Entries are made on demand and kept.
    void RefreshItemsPopup();
    ItemQuery& Query() { return m_query; }
    const std::vector<const GameItemSO*>& Result() const { return m_result; }
    // The category tabs (0 all, 1 weapons and tools, 2 clothes and bags,
    // 3 consumables and radios, 4 resources and loot) and the weapon
    // sub-filter, by the sibling index of the toggle switched on.
    void OnSetFilter(int siblingIndex, bool isOn);
    void OnSetSubFilter(int siblingIndex, bool isOn);
    int FilterIndex() const { return m_filterIndex; }
    int WeaponSubFilterIndex() const { return m_weaponSubFilterIndex; }
    bool CheckWeaponSubFilter(const GameItemSO* item) const {
        return CheckWeaponSubFilter(item, m_weaponSubFilterIndex);
    }
    // The picker's header: the sub-filter row's visibility and place.
    struct SubHeader {
        bool rowShown = false;
        float headerHeight = 60.0f;
        float rowX = 45.0f;
        float rowWidthOffset = -105.0f;
        bool operator==(const SubHeader&) const = default;
    };
    void RefreshSubHeader();
    const SubHeader& PopupSubHeader() const { return m_subHeader; }
    // Negative when x sorts first.
    static int SortMethod(const GameItemSO* x, const GameItemSO* y);

    // The item picker's sort priorities, higher first.
    static int GetPriority(ItemCategories category);
    static int GetPriority(WeaponType type);
    static int GetPriority(RangedWeaponType type);
    static int GetPriority(MeleeWeaponType type);
    // The weapon sub-filter: 0 passes everything, 1 ranged weapons, 2 melee
    // weapons, 3 everything else; other indexes pass nothing. A definition
    // that is no weapon has the weapon type None.
    static bool CheckWeaponSubFilter(const GameItemSO* item, int subFilterIndex);

    // One slot of a selection grid as the arrow keys see it.
    struct GridSlot {
        bool active = true;
        bool interactable = true;
        bool on = false;
    };
    // Moves the selection (the first slot switched on, else the first slot)
    // by dx columns and dy rows over the active slots, skipping slots that
    // are not interactable. Without `wrap` a move off the grid keeps the
    // selection; with it a move off one side comes in on the other (the same
    // column in the last row that has it, or the last or first slot).
    // Switches the slot found on and the others off and returns its index;
    // none, changing nothing, when no selectable slot lies that way.
    static std::optional<int> Step(std::vector<GridSlot>& slots, int columns, int dx, int dy,
                                   bool wrap);

    // Switches on the first empty interactable slot from one past the last
    // slot switched on (from the first when synched), else the last
    // interactable slot.
    void SelectNextEmptyOrLast(Location location);
    // Moves the selection with the arrow keys: in the picker's grid with
    // wrapping while it is shown, else in the equipment (two columns, screen
    // order) or the bag (four columns). Sets when a held key may step again.
    void StepSelection(int dx, int dy, float unscaledTime);
    // Return on a slot: confirm the add of a picker entry; open the picker
    // for an empty slot; unequip an equipment item, or equip a bag item.
    void ExecuteDefaultAction(Location location, int index);

    // One frame of the pointer and the keyboard, as the screen reads it.
    struct FrameInput {
        float unscaledTime = 0.0f;
        float deltaTime = 0.0f;
        float screenWidth = 0.0f;
        bool pointerDown = false;
        platform::Vector2 pointer;
        bool returnDown = false;
        bool escapeDown = false;
        // Right, Left, Down, Up.
        bool arrowDown[4] = {false, false, false, false};
        bool arrowHeld[4] = {false, false, false, false};
    };
    // What lies under the pointer for a double tap: a slot, or none.
    struct SlotAt {
        Location location = Location::Bag;
        int index = -1;
    };
    using SlotHit = std::function<std::optional<SlotAt>(platform::Vector2)>;
    void SetSlotHit(SlotHit hit) { m_slotHit = std::move(hit); }
    void ReadFrame(const FrameInput& input);
    // Reads the frame's pointer and keys (arrows, Return, Escape).
    void Update() override;
    float StepHeat() const { return m_stepHeat; }
    float NextHoldStep() const { return m_nextHoldStep; }
    // The picker's scroll: the vertical normalized position a step to an
    // entry leaves it at (1 at the top).
    float PopupScroll() const { return m_popupScroll; }
    struct PopupLayout {
        float viewportHeight = 0.0f;
        float contentHeight = 0.0f;
        // Anchored y (from the content's top) and height of the first row's
        // entries; each row lies rowStep below the one before.
        float firstEntryY = 0.0f;
        float entryHeight = 0.0f;
        float rowStep = 0.0f;
    };
    void SetPopupLayout(const PopupLayout& layout) { m_popupLayout = layout; }

    // The screen's widgets, named by paths below the editor's object:
    // "m_equipmentRoot" and "m_inventoryRoot" (a slot object of
    // "m_slotTemplate" is made under each for every equipment and bag slot),
    // "m_summary", "m_selectedItemText", "m_equipButton", "m_unequipButton",
    // "m_levelSlider", "m_levelSliderText", "m_setLevelButton",
    // "m_displayName"; the experience table "m_experienceTable". A slot object's toggle selects its
    // slot, its "Icon" image and "Quantity" text show the slot, and its "Durability" bar (the
    // filled image "Durability/Fill"), "Watermark" and "Invalid" mark (a text there shows the
    // error) show as the slot says; a double tap finds the slot under
    // the pointer by the UI raycast. The selection's panels "m_repairGroup", "m_fillGroup",
    // "m_trashGroup" and "m_maxMessage" show as the panels say; the buttons "m_fillButton",
    // "m_repairButton", "m_deleteConfirmButton" (in the trash panel), "m_plusButton" and
    // "m_minusButton" (locked while the step is not possible) edit the selected record, and
    // "m_playerDeadBodyButton" recovers the dead body, with its count in "m_playerDeadBodyText".
    // The global pop-up "m_globalPopup" opens from "m_globalButton1" and "m_globalButton2" and
    // closes with "m_closeGlobalPopupButton"; it holds a slot object under "m_globalInvRoot" for
    // every global slot and the global editor "m_globalGroup": the input "m_globalInput" with
    // "m_globalSetButton", and the step buttons "m_globalAddButton" and "m_globalRemoveButton"
    // labelled by "m_globalAddButtonText" and "m_globalRemoveButtonText". The canvas group
    // "m_inventories" fades and locks the slot areas while a pop-up is shown.
    // The item picker "m_addItemsPopup" shows an entry object of "m_slotTemplate" under
    // "m_addItemsContent" for every entry, in rows of POPUP_COLUMNS, in the scroll view
    // "m_popupScroll"; its header "m_popupHeader" holds the category tabs (the toggles under
    // "m_popupTabs", by sibling index) and the weapon sub-filter row "m_weaponSubFilter" (its
    // toggles likewise). The add panel "m_addGroup" holds "m_confirmAddButton" labelled by
    // "m_confirmAddButtonText"; "m_closeItemPopupButton" closes the picker. The selection's
    // empty-slot panel "m_emptySlotGroup" holds "m_addItemButton", "m_changeButton" opens the
    // picker for the selected item, the error panel "m_errorGroup" gives the reason in
    // "m_errorText", and the objects "m_selectedEnableDisable" show while an item is described.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    // Shows the model's state on the widgets.
    void LateUpdate() override;
    // The slot objects in screen order.
    const std::vector<platform::Ref<platform::GameObject>>& EquipmentSlotObjects() const {
        return m_equipmentObjects;
    }
    const std::vector<platform::Ref<platform::GameObject>>& BagSlotObjects() const {
        return m_bagObjects;
    }
    const std::vector<platform::Ref<platform::GameObject>>& GlobalSlotObjects() const {
        return m_globalObjects;
    }
    // Made as the picker's entries are.
    const std::vector<platform::Ref<platform::GameObject>>& PopupEntryObjects() const {
        return m_popupObjects;
    }

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_equipmentRoot, "m_equipmentRoot");
        f(m_inventoryRoot, "m_inventoryRoot");
        f(m_summaryLabel, "m_summary");
        f(m_selectedItemLabel, "m_selectedItemText");
        f(m_equipButton, "m_equipButton");
        f(m_unequipButton, "m_unequipButton");
        f(m_levelSlider, "m_levelSlider");
        f(m_levelSliderText, "m_levelSliderText");
        f(m_setLevelButton, "m_setLevelButton");
        f(m_displayName, "m_displayName");
        f(m_repairGroup, "m_repairGroup");
        f(m_fillGroup, "m_fillGroup");
        f(m_trashGroup, "m_trashGroup");
        f(m_maxMessage, "m_maxMessage");
        f(m_fillButton, "m_fillButton");
        f(m_repairButton, "m_repairButton");
        f(m_deleteConfirmButton, "m_deleteConfirmButton");
        f(m_plusButton, "m_plusButton");
        f(m_minusButton, "m_minusButton");
        f(m_playerDeadBodyButton, "m_playerDeadBodyButton");
        f(m_playerDeadBodyText, "m_playerDeadBodyText");
        f(m_globalInvRoot, "m_globalInvRoot");
        f(m_globalPopup, "m_globalPopup");
        f(m_globalButton1, "m_globalButton1");
        f(m_globalButton2, "m_globalButton2");
        f(m_closeGlobalPopupButton, "m_closeGlobalPopupButton");
        f(m_globalGroup, "m_globalGroup");
        f(m_globalInputField, "m_globalInput");
        f(m_globalSetButton, "m_globalSetButton");
        f(m_globalAddButton, "m_globalAddButton");
        f(m_globalRemoveButton, "m_globalRemoveButton");
        f(m_globalAddLabel, "m_globalAddButtonText");
        f(m_globalRemoveLabel, "m_globalRemoveButtonText");
        f(m_inventories, "m_inventories");
        f(m_addItemsPopup, "m_addItemsPopup");
        f(m_addItemsContent, "m_addItemsContent");
        f(m_popupScrollView, "m_popupScroll");
        f(m_popupHeader, "m_popupHeader");
        f(m_popupTabsRoot, "m_popupTabs");
        f(m_weaponSubFilter, "m_weaponSubFilter");
        f(m_addGroup, "m_addGroup");
        f(m_confirmAddButton, "m_confirmAddButton");
        f(m_confirmAddLabel, "m_confirmAddButtonText");
        f(m_closeItemPopupButton, "m_closeItemPopupButton");
        f(m_emptySlotGroup, "m_emptySlotGroup");
        f(m_addItemButton, "m_addItemButton");
        f(m_changeButton, "m_changeButton");
        f(m_errorGroup, "m_errorGroup");
        f(m_errorLabel, "m_errorText");
    }
    void MakeSlotObjects(platform::Transform* root, Location location, size_t count,
                         std::vector<platform::Ref<platform::GameObject>>& objects);
    void OnSlotToggle(Location location, int screenIndex, bool isOn);
    // The equipment record shown in a screen slot (the slot's own index when
    // no record maps to it).
    int EquipmentRecordOf(int screenIndex) const;
    std::optional<SlotAt> SlotUnderPointer(platform::Vector2 point) const;
    void ShowSlot(const SimpleItemSlot& slot, platform::GameObject* object);
    // Binds the toggles under a picker header part to a filter handler.
    void ConnectFilterToggles(platform::Transform* root,
                              void (SaveGameSummary::*handler)(int, bool));
    void ShowPicker();

    SerializableItemData* Selected();
    std::vector<SimpleItemSlot>* SlotsOf(Location location);
    SimpleItemSlot* SlotAtIndex(Location location, int index);
    // The toggle change of a slot: switched on or off.
    void OnItemSelected(SimpleItemSlot* slot);
    void SetSlotOn(Location location, int index, bool on);
    void HideSelected();
    void RefreshSlots(std::vector<SimpleItemSlot*>& slots, const ItemList* records);
    void RefreshGlobalSlots();
    void RebuildInventory(InventoryTypes type, const ItemList* records);
    void ScrollPopupToTop() { m_popupScroll = 1.0f; }
    void KeepEntryVisible(int index);
    const ItemList* GlobalList() const;
    void AddToGlobal(ItemIds type, int amount);
    // False, with the message in m_lastError, while the overflow holds items.
    bool OverflowIsEmpty();

    // Held by pointer: a parse reads into a record of its own and keeps the
    // bound one when the text does not read.
    std::unique_ptr<SerializableGameData> m_saveGame = std::make_unique<SerializableGameData>();
    // Set by SyncWithGame: the live record is read through the manager on
    // every use, as a load replaces it.
    platform::Ref<SaveGameManager> m_saveGameManager;
    bool m_boundToGame = false;
    bool m_isSynchedWithGame = false;
    bool m_isValid = false;
    bool m_anyChanges = false;
    bool m_canEquipUnsafe = false;
    std::string m_summary;
    std::string m_lastError;

    std::vector<SimpleItemSlot> m_equipment0;
    // Screen slot of each record index.
    std::vector<int> m_equipment;
    std::vector<SimpleItemSlot> m_inventory;
    std::vector<SimpleItemSlot> m_global;
    std::vector<SimpleItemSlot> m_popupItems;
    std::optional<Location> m_selectedLocation;
    // The slot's index in its area (screen order for the equipment).
    int m_selectedIndex = 0;
    std::optional<int> m_selectedItem;
    int m_maxStack = 1;
    std::vector<SerializableItemData> m_overflow;
    const TableExperienceModule* m_experienceTable = nullptr;

    Panels m_panels;
    std::string m_selectedItemText;
    std::string m_errorText;
    std::string m_globalInput;
    std::string m_globalAddButtonText;
    std::string m_globalRemoveButtonText;
    bool m_globalButton1Shown = false;
    bool m_globalButton2Shown = false;
    bool m_deadBodyButtonShown = false;
    std::string m_deadBodyCountText;
    std::string m_displayNameText;
    float m_levelSliderValue = 0.0f;
    float m_levelSliderMax = 1.0f;
    bool m_addItemsPopupShown = false;
    bool m_globalPopupShown = false;
    bool m_popupTabsShown = true;
    std::string m_confirmAddButtonText;
    float m_inventoriesAlpha = 1.0f;
    bool m_inventoriesInteractable = true;
    bool m_screenShown = true;

    ItemQuery m_query;
    std::vector<const GameItemSO*> m_result;
    int m_filterIndex = 0;
    int m_weaponSubFilterIndex = 0;
    SubHeader m_subHeader;
    float m_popupScroll = 1.0f;
    PopupLayout m_popupLayout;

    float m_lastClickAt = 0.0f;
    platform::Vector2 m_lastClick;
    bool m_anyClick = false;
    float m_nextHoldStep = 0.0f;
    float m_stepHeat = 0.0f;
    SlotHit m_slotHit;

    WidgetPart<platform::Transform> m_equipmentRoot;
    WidgetPart<platform::Transform> m_inventoryRoot;
    std::string m_slotTemplate = "SaveEditorSlot";
    WidgetPart<platform::Text> m_summaryLabel;
    WidgetPart<platform::Text> m_selectedItemLabel;
    WidgetPart<platform::CanvasGroup> m_equipButton;
    WidgetPart<platform::CanvasGroup> m_unequipButton;
    WidgetPart<platform::Slider> m_levelSlider;
    WidgetPart<platform::Text> m_levelSliderText;
    WidgetPart<platform::CanvasGroup> m_setLevelButton;
    WidgetPart<platform::InputField> m_displayName;
    WidgetPart<platform::CanvasGroup> m_repairGroup;
    WidgetPart<platform::CanvasGroup> m_fillGroup;
    WidgetPart<platform::CanvasGroup> m_trashGroup;
    WidgetPart<platform::CanvasGroup> m_maxMessage;
    WidgetPart<platform::CanvasGroup> m_fillButton;
    WidgetPart<platform::CanvasGroup> m_repairButton;
    WidgetPart<platform::CanvasGroup> m_deleteConfirmButton;
    WidgetPart<platform::CanvasGroup> m_plusButton;
    WidgetPart<platform::CanvasGroup> m_minusButton;
    WidgetPart<platform::CanvasGroup> m_playerDeadBodyButton;
    WidgetPart<platform::Text> m_playerDeadBodyText;
    WidgetPart<platform::Transform> m_globalInvRoot;
    WidgetPart<platform::CanvasGroup> m_globalPopup;
    WidgetPart<platform::CanvasGroup> m_globalButton1;
    WidgetPart<platform::CanvasGroup> m_globalButton2;
    WidgetPart<platform::CanvasGroup> m_closeGlobalPopupButton;
    WidgetPart<platform::CanvasGroup> m_globalGroup;
    WidgetPart<platform::InputField> m_globalInputField;
    WidgetPart<platform::CanvasGroup> m_globalSetButton;
    WidgetPart<platform::CanvasGroup> m_globalAddButton;
    WidgetPart<platform::CanvasGroup> m_globalRemoveButton;
    WidgetPart<platform::Text> m_globalAddLabel;
    WidgetPart<platform::Text> m_globalRemoveLabel;
    WidgetPart<platform::CanvasGroup> m_inventories;
    std::vector<platform::Ref<platform::GameObject>> m_globalObjects;
    // The global total as last put in the input: typing stays until it changes.
    std::optional<std::string> m_shownGlobalInput;
    std::vector<platform::Ref<platform::GameObject>> m_equipmentObjects;
    std::vector<platform::Ref<platform::GameObject>> m_bagObjects;
    // The record's level and name as last put on the slider and the field:
    // a player's drag or typing stays until the record changes.
    std::optional<std::pair<float, float>> m_shownLevel;
    std::optional<std::string> m_shownName;
    WidgetPart<platform::CanvasGroup> m_addItemsPopup;
    WidgetPart<platform::Transform> m_addItemsContent;
    WidgetPart<platform::ScrollRect> m_popupScrollView;
    WidgetPart<platform::RectTransform> m_popupHeader;
    WidgetPart<platform::Transform> m_popupTabsRoot;
    WidgetPart<platform::RectTransform> m_weaponSubFilter;
    WidgetPart<platform::CanvasGroup> m_addGroup;
    WidgetPart<platform::CanvasGroup> m_confirmAddButton;
    WidgetPart<platform::Text> m_confirmAddLabel;
    WidgetPart<platform::CanvasGroup> m_closeItemPopupButton;
    WidgetPart<platform::CanvasGroup> m_emptySlotGroup;
    WidgetPart<platform::CanvasGroup> m_addItemButton;
    WidgetPart<platform::CanvasGroup> m_changeButton;
    WidgetPart<platform::CanvasGroup> m_errorGroup;
    WidgetPart<platform::Text> m_errorLabel;
    std::vector<WidgetPart<platform::GameObject>> m_selectedEnableDisable;
    std::vector<platform::Ref<platform::GameObject>> m_popupObjects;
    // The picker's scroll as last put on the scroll view; a drag writes it back.
    std::optional<float> m_shownScroll;
};

}  // namespace game
