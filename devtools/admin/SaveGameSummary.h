// The save editor's model: one whole-game record read from Base64 text (the
// admin scene's form of a cloud save), the main player's equipment, bag,
// global inventory, level and dead body as a support person edits them, and
// the record written back as Base64 text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "platform/object/Component.h"
#include "save/SerializableGameData.h"
#include "save/SerializableItemData.h"

namespace game {

class GameItemSO;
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
    enum class Location : int32_t { Equipment = 0, Bag = 1, Global = 2, ItemPopup = 3 };

    static constexpr int MIN_BAG_SIZE = 8;
    static constexpr int POPUP_COLUMNS = 7;
    static constexpr float DOUBLE_CLICK_TIME = 0.4f;
    static constexpr int GLOBAL_SLOT_COUNT = 5;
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
    bool IsHacked() const override { return m_saveGame->IsHacked(); }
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

    SerializableGameData& SaveGame() { return *m_saveGame; }
    const SerializableGameData& SaveGame() const { return *m_saveGame; }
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

    // Selects a record of the equipment (record order), the bag or, for
    // Global, one of the five global slots. False for an index without a
    // record.
    bool Select(Location location, int index);
    void ClearSelection() { m_selectedLocation.reset(); }
    int MaxStack() const { return m_maxStack; }

    // Edits of the selected record; each counts as a change.
    void OnPlusButton();
    void OnMinusButton();
    void OnFillButton();
    void OnRepairButton();
    void OnDeleteConfirmButton();
    // Swaps the selected record with the first empty bag record; false when
    // the bag has none.
    bool TryUnEquip();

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

    // Puts the dead body's worn equipment back into empty equipment records
    // and its other items into empty bag records. Items that find no room
    // stay in the body (with an error log); the body is cleared only when
    // everything was taken.
    void OnRecoverDeadBody();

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

private:
    SerializableItemData* Selected();
    const ItemList* GlobalList() const;
    void AddToGlobal(ItemIds type, int amount);
    // False, with the message in m_lastError, while the overflow holds items.
    bool OverflowIsEmpty();

    // Held by pointer: a parse reads into a record of its own and keeps the
    // bound one when the text does not read.
    std::unique_ptr<SerializableGameData> m_saveGame = std::make_unique<SerializableGameData>();
    bool m_isValid = false;
    bool m_anyChanges = false;
    std::string m_summary;
    std::string m_lastError;
    std::optional<Location> m_selectedLocation;
    int m_selectedIndex = 0;
    // The record a global slot shows: the type's total.
    SerializableItemData m_globalShown;
    int m_maxStack = 1;
    std::vector<SerializableItemData> m_overflow;
    const TableExperienceModule* m_experienceTable = nullptr;
};

}  // namespace game
