// The save editor's item picker (the filtered, sorted grid of definitions to
// add) and its keyboard and double-tap navigation.
#include <algorithm>
#include <cmath>

#include "devtools/admin/SaveGameSummary.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "needs/ToolItemSO.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"

namespace game {

namespace {

// Gate that runs before the tab and slot filters: a definition whose category isn't listed here
// never reaches the grid, whatever tab or slot is selected. A category added here also needs a
// home in PassesTab and a rank in GetPriority; tab 4 takes whatever the other tabs don't claim,
// and an unranked category sorts last.
bool IsPickerCategory(ItemCategories category) {
    switch (category) {
        case ItemCategories::Weapon:
        case ItemCategories::Consumable:
        case ItemCategories::Clothes:
        case ItemCategories::Tool:
        case ItemCategories::Bag:
        case ItemCategories::Resources:
        case ItemCategories::Loot:
        case ItemCategories::Walkie:
            return true;
        default:
            return false;
    }
}

// Whether the category tab keeps the definition.
bool PassesTab(const SaveGameSummary& summary, const GameItemSO* item, int tab) {
    // Tab 0 has no case and would reject everything, so the caller skips this function unless the
    // tab index is above 0.
    const ItemCategories category = item->Category();
    switch (tab) {
        case 1:
            return (category == ItemCategories::Tool || category == ItemCategories::Weapon) &&
                   summary.CheckWeaponSubFilter(item);
        case 2:
            return category == ItemCategories::Clothes || category == ItemCategories::Bag;
        case 3:
            return category == ItemCategories::Consumable || category == ItemCategories::Walkie;
        // The remainder tab: it excludes by name each category tabs 1 to 3 accept. After
        // IsPickerCategory has run, that leaves Resources and Loot.
        case 4:
            return category != ItemCategories::Weapon && category != ItemCategories::Consumable &&
                   category != ItemCategories::Clothes && category != ItemCategories::Tool &&
                   category != ItemCategories::Bag && category != ItemCategories::Walkie;
        default:
            return false;
    }
}

// The slot flags live on InventoryItemSO, so a definition of another type yields None.
InventorySlotType PickerSlotType(const GameItemSO* item) {
    const auto* inventoryItem = dynamic_cast<const InventoryItemSO*>(item);
    return inventoryItem != nullptr ? inventoryItem->SlotType() : InventorySlotType::None;
}

// Slot types act as bit masks, so one shared bit is enough. For example 6 & 3 is 2, a match, while
// 4 & 3 is 0; a value of 0 matches nothing.
bool SharesSlotFlag(InventorySlotType a, InventorySlotType b) {
    return (static_cast<int>(a) & static_cast<int>(b)) != 0;
}

// Negative when the higher value sorts first; 0 on a tie.
int HigherFirst(int x, int y) {
    return x == y ? 0 : (x > y ? -1 : 1);
}

}  // namespace

// Rebuilds the grid from scratch: query, settle on a target slot, filter, sort, then write the
// result into the entries. The filters depend on the target slot, so one must be selected first;
// without a database or a slot it returns early and the entries stay as they were.
void SaveGameSummary::RefreshItemsPopup() {
    const ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr)
        return;
    database->Query(&m_query, &m_result);
    if (SelectedSlot() == nullptr)
        SelectNextEmptyOrLast(Location::Bag);
    // Read again because the call above may just have changed the selection.
    const SimpleItemSlot* selected = SelectedSlot();
    if (selected == nullptr)
        return;
    RefreshSubHeader();
    // This pass must come first: it drops null results, and the later filters and the sort
    // dereference items without checking.
    std::erase_if(m_result, [](const GameItemSO* item) {
        return item == nullptr || !IsPickerCategory(item->Category());
    });
    const bool equipment = selected->Location() == Location::Equipment;
    if (!equipment && m_filterIndex > 0) {
        std::erase_if(m_result, [&](const GameItemSO* item) {
            return !PassesTab(*this, item, m_filterIndex);
        });
    }
    // An equipment slot ignores the category tabs and filters by what the slot accepts. Tools that
    // belong to a tool family are refused outright, then the slot flags must overlap, and only
    // slots with the MainWeapon flag also apply the weapon sub-filter.
    if (equipment) {
        const InventorySlotType accepted = selected->SlotType();
        std::erase_if(m_result, [&](const GameItemSO* item) {
            const auto* tool = dynamic_cast<const ToolItemSO*>(item);
            if (tool != nullptr && tool->ToolFamilyType() != ToolFamilyTypes::None)
                return true;
            if (!SharesSlotFlag(PickerSlotType(item), accepted))
                return true;
            return SharesSlotFlag(accepted, InventorySlotType::MainWeapon) &&
                   !CheckWeaponSubFilter(item);
        });
    }
    // SortMethod returns 0 only when it finds nothing to separate two definitions, not even their
    // ids; the stable sort then keeps those in query order.
    std::stable_sort(m_result.begin(), m_result.end(),
                     [](const GameItemSO* x, const GameItemSO* y) { return SortMethod(x, y) < 0; });
    // Entry i shows result i, which lets an entry index stand for a result index. Growing the list
    // reads front(), so m_popupItems must already hold one entry before a non-empty result
    // arrives.
    for (size_t i = 0; i < m_result.size(); ++i) {
        // Entries are copies of the first, made when needed and kept.
        if (m_popupItems.size() <= i)
            m_popupItems.emplace_back(Location::ItemPopup, m_popupItems.front().SlotType());
        m_popupItems[i].SetActive(true);
        m_popupItems[i].SetItem(m_result[i]);
    }
    // Surplus entries are switched off rather than erased, which keeps the active ones in one run
    // at the front. Step relies on that, since it compares indices with the number of active
    // slots.
    for (size_t i = m_result.size(); i < m_popupItems.size(); ++i)
        m_popupItems[i].SetActive(false);
    // The entry that was on may now show a different item, so no entry keeps its on state across a
    // refresh.
    for (int i = 0; i < static_cast<int>(m_popupItems.size()); ++i)
        SetSlotOn(Location::ItemPopup, i, false);
}

// The layout follows the selected slot: outside equipment the weapon row appears only on tab 1 and
// raises the header from 60 to 112, while a main weapon slot shows the row at height 60.
// OnSetSubFilter reads rowShown later, so this has to run whenever the slot or tab changes.
void SaveGameSummary::RefreshSubHeader() {
    const SimpleItemSlot* selected = SelectedSlot();
    if (selected == nullptr || selected->Location() != Location::Equipment) {
        m_subHeader = {m_filterIndex == 1, m_filterIndex == 1 ? 112.0f : 60.0f, 45.0f, -105.0f};
    } else if (SharesSlotFlag(selected->SlotType(), InventorySlotType::MainWeapon)) {
        m_subHeader = {true, 60.0f, 0.0f, -60.0f};
    } else {
        // Only these two fields are written; the other values keep what the previous call left
        // there.
        m_subHeader.rowShown = false;
        m_subHeader.headerHeight = 60.0f;
    }
}

// Switching off a tab and choosing the current one again are both ignored, so one tab change
// causes one rebuild. The index is stored before the refresh because the filter reads it, and the
// list scrolls to the top once the new contents are in place.
void SaveGameSummary::OnSetFilter(int siblingIndex, bool isOn) {
    if (!isOn || siblingIndex == m_filterIndex)
        return;
    m_filterIndex = siblingIndex;
    RefreshItemsPopup();
    ScrollPopupToTop();
}

void SaveGameSummary::OnSetSubFilter(int siblingIndex, bool isOn) {
    if (!isOn)
        return;
    // The sub-filter index changes only while its row is shown. With the row hidden, a toggle that
    // is on still refreshes and scrolls, but the stored index stays untouched.
    if (m_subHeader.rowShown) {
        if (siblingIndex == m_weaponSubFilterIndex)
            return;
        m_weaponSubFilterIndex = siblingIndex;
    }
    RefreshItemsPopup();
    ScrollPopupToTop();
}

// A chain of comparisons in which the first non-zero result decides: category rank, then details
// specific to the kind of item, then id. Negative puts x first. Both arguments must be non-null.
int SaveGameSummary::SortMethod(const GameItemSO* x, const GameItemSO* y) {
    if (int order = HigherFirst(GetPriority(x->Category()), GetPriority(y->Category())))
        return order;
    if (x->Category() == ItemCategories::Clothes && y->Category() == ItemCategories::Clothes) {
        const auto* cx = dynamic_cast<const ClothesSO*>(x);
        const auto* cy = dynamic_cast<const ClothesSO*>(y);
        if (cx != nullptr && cy != nullptr) {
            // Clothes of different types are separated by type alone. Within one type the higher
            // slot value leads, but then the order flips: fewer added inventory slots come first,
            // so 4 sorts before 8.
            if (cx->ClothesType() == cy->ClothesType()) {
                if (int order = HigherFirst(static_cast<int>(cx->SlotType()),
                                            static_cast<int>(cy->SlotType())))
                    return order;
                if (cx->InventorySlotsToAdd() != cy->InventorySlotsToAdd())
                    return cx->InventorySlotsToAdd() < cy->InventorySlotsToAdd() ? -1 : 1;
            } else {
                return HigherFirst(static_cast<int>(cx->ClothesType()),
                                   static_cast<int>(cy->ClothesType()));
            }
        }
    }
    const auto* tx = dynamic_cast<const ToolItemSO*>(x);
    const auto* ty = dynamic_cast<const ToolItemSO*>(y);
    // With equal category rank, tools go before anything that isn't a tool. Past this check both
    // pointers are set or both are null, which is why testing tx alone is enough below.
    if ((tx != nullptr) != (ty != nullptr))
        return tx != nullptr ? -1 : 1;
    if (tx != nullptr) {
        if (int order = HigherFirst(static_cast<int>(tx->ToolFamilyType()),
                                    static_cast<int>(ty->ToolFamilyType())))
            return order;
    }
    const auto* wx = dynamic_cast<const WeaponSO*>(x);
    const auto* wy = dynamic_cast<const WeaponSO*>(y);
    if (wx != nullptr && wy != nullptr) {
        // The broad weapon type is settled before the subtypes, so subtype ranks are compared only
        // within the same kind: a pistol's 10 is never weighed against a knife's 9.
        if (int order = HigherFirst(GetPriority(wx->WeaponType()), GetPriority(wy->WeaponType())))
            return order;
        const auto* rx = dynamic_cast<const RangeWeaponSO*>(x);
        const auto* ry = dynamic_cast<const RangeWeaponSO*>(y);
        if (rx != nullptr && ry != nullptr) {
            if (int order = HigherFirst(GetPriority(rx->SubType()), GetPriority(ry->SubType())))
                return order;
        }
        const auto* mx = dynamic_cast<const MeleeWeaponSO*>(x);
        const auto* my = dynamic_cast<const MeleeWeaponSO*>(y);
        if (mx != nullptr && my != nullptr) {
            if (int order = HigherFirst(GetPriority(mx->SubType()), GetPriority(my->SubType())))
                return order;
        }
    }
    if (x->Category() == ItemCategories::Consumable &&
        y->Category() == ItemCategories::Consumable) {
        const auto* ix = dynamic_cast<const InventoryItemSO*>(x);
        const auto* iy = dynamic_cast<const InventoryItemSO*>(y);
        if (ix != nullptr && iy != nullptr) {
            // Consumables with the same cooldown family end up next to each other, with the higher
            // enum value first.
            if (int order = HigherFirst(static_cast<int>(ix->FamilyCooldown()),
                                        static_cast<int>(iy->FamilyCooldown())))
                return order;
        }
    }
    // The final tie-break runs the other way from the ranks above: the lower id comes first.
    const int idX = static_cast<int>(x->Id());
    const int idY = static_cast<int>(y->Id());
    return idX == idY ? 0 : (idX < idY ? -1 : 1);
}

// Searches for an empty slot, starting just past the last one that is on, or at 0 when synched
// with the game, and wraps around. With 4 slots and slot 2 on, it tries 3, 0, 1, 2. If none is
// empty it can fall back to the last interactable slot.
void SaveGameSummary::SelectNextEmptyOrLast(Location location) {
    std::vector<SimpleItemSlot>* slots = SlotsOf(location);
    if (slots == nullptr || slots->empty())
        return;
    const int count = static_cast<int>(slots->size());
    int last = 0;
    int after = 0;
    for (int i = 0; i < count; ++i) {
        if ((*slots)[static_cast<size_t>(i)].Interactable())
            last = i;
        if ((*slots)[static_cast<size_t>(i)].IsOn())
            after = i + 1;
    }
    const int start = m_isSynchedWithGame ? 0 : after;
    // A slot that is already on goes straight to OnItemSelected instead of being switched on
    // again.
    const auto switchOn = [&](int index) {
        SimpleItemSlot& slot = (*slots)[static_cast<size_t>(index)];
        if (slot.IsOn())
            OnItemSelected(&slot);
        else
            SetSlotOn(location, index, true);
    };
    for (int k = 0; k < count; ++k) {
        const int index = (start + k) % count;
        const SimpleItemSlot& slot = (*slots)[static_cast<size_t>(index)];
        // Empty here means data is present with type None. A slot with null data is passed over,
        // whereas ExecuteDefaultAction counts it as empty.
        if (slot.Data() != nullptr && slot.Data()->Type() == ItemIds::None && slot.Interactable()) {
            switchOn(index);
            return;
        }
    }
    if (start != count - 1)
        switchOn(last);
}

// Moves the selection one step in whichever grid has focus: the popup if shown, otherwise
// equipment or bag, depending on the selected slot. The grid decides the column count, and only
// the popup wraps at its edges.
void SaveGameSummary::StepSelection(int dx, int dy, float unscaledTime) {
    if (dx == 0 && dy == 0)
        return;
    // The repeat delay shrinks as an arrow stays held: 0.2 s up to a heat of 0.25, then linearly
    // down to 0.075 s at 1. A heat of 0.625 gives a = 0.5 and a delay of 0.1375 s.
    const float a = (m_stepHeat - 0.25f) / 0.75f;
    m_nextHoldStep = unscaledTime + (a < 0.0f ? 0.2f : 0.2f - 0.125f * std::min(a, 1.0f));
    // With nothing selected, slot 0 is switched on first. For right or down that is the whole
    // step; left or up carries on from slot 0, which in the wrapping popup leads to the far end.
    const bool intoGrid = dx > 0 || dy > 0;
    Location location = Location::ItemPopup;
    int columns = POPUP_COLUMNS;
    bool wrap = true;
    if (!m_addItemsPopupShown) {
        if (SelectedSlot() == nullptr) {
            SetSlotOn(Location::Bag, 0, true);
            if (intoGrid)
                return;
        }
        const bool equipment =
            SelectedSlot() != nullptr && SelectedSlot()->Location() == Location::Equipment;
        location = equipment ? Location::Equipment : Location::Bag;
        columns = equipment ? 2 : 4;
        wrap = false;
    } else if (SelectedItem() == nullptr) {
        SetSlotOn(Location::ItemPopup, 0, true);
        if (intoGrid)
            return;
    }
    std::vector<SimpleItemSlot>& slots = *SlotsOf(location);
    // Step works on this plain copy, so its changes to the on flags don't reach the real slots;
    // SetSlotOn applies the returned index.
    std::vector<GridSlot> grid;
    grid.reserve(slots.size());
    for (const SimpleItemSlot& slot : slots)
        grid.push_back({slot.Active(), slot.Interactable(), slot.IsOn()});
    const std::optional<int> stepped = Step(grid, columns, dx, dy, wrap);
    if (!stepped)
        return;
    SetSlotOn(location, *stepped, true);
    if (location == Location::ItemPopup)
        KeepEntryVisible(*stepped);
}

// Scrolls just far enough to bring the entry's row into view. m_popupScroll runs from 1 at the top
// to 0 at the bottom, and a range of 0 or less means everything already fits, which also avoids
// dividing by zero.
void SaveGameSummary::KeepEntryVisible(int index) {
    const PopupLayout& layout = m_popupLayout;
    const float range = layout.contentHeight - layout.viewportHeight;
    if (range <= 0.0f)
        return;
    const float h = layout.viewportHeight;
    // The content's anchored y: 0 at the top, rising as the list scrolls down.
    const float c = (1.0f - m_popupScroll) * range;
    const float y = layout.firstEntryY - static_cast<float>(index / POPUP_COLUMNS) * layout.rowStep;
    // The row is given 1.25 entry heights below its y. With a viewport of 400, a range of 600, c =
    // 0, y = -450 and an entry height of 100, bottom is -575, or 175 too low, so the scroll
    // becomes 1 - 175/600, about 0.71.
    const float bottom = c + y - 1.25f * layout.entryHeight;
    if (bottom < -h) {
        m_popupScroll = std::clamp(1.0f - (c - (h + bottom)) / range, 0.0f, 1.0f);
        return;
    }
    const float top = c + y + 0.5f * layout.entryHeight;
    if (top > 0.0f)
        m_popupScroll = std::clamp(1.0f - (c - top) / range, 0.0f, 1.0f);
}

// Runs the action that suits the slot's state, for both Return and a double tap. The slot must
// already be on, because the handlers called here take no slot argument. The visible panels decide
// which action applies.
void SaveGameSummary::ExecuteDefaultAction(Location location, int index) {
    const SimpleItemSlot* slot = SlotAtIndex(location, index);
    if (slot == nullptr || !slot->IsOn())
        return;
    if (location == Location::ItemPopup) {
        if (m_panels.add)
            OnAddItemConfirmButton();
        return;
    }
    const bool empty = slot->Data() == nullptr || slot->Data()->Type() == ItemIds::None;
    // Synched mode takes this branch even for a filled slot, so the unequip and equip branches
    // below run only when not synched.
    if ((empty && m_panels.emptySlot) || m_isSynchedWithGame) {
        OnAddItemButton();
    } else if (location == Location::Equipment && m_panels.repair && m_panels.changeButton) {
        // A failed unequip falls back to the same action as an empty slot.
        if (!TryUnEquip())
            OnAddItemButton();
    } else if (location == Location::Bag && m_panels.repair && m_panels.equipButton) {
        OnEquipButton();
    }
}

// Handles one frame of input in a fixed order: pointer, Return, Escape, arrows, then the hold
// timer. Everything it needs from the platform arrives in the FrameInput, so it makes no input or
// clock calls itself.
void SaveGameSummary::ReadFrame(const FrameInput& input) {
    if (input.pointerDown) {
        const platform::Vector2 delta = input.pointer - m_lastClick;
        // The second press must land within 5% of the screen width on both axes, which is 96
        // pixels on a 1920-pixel-wide screen. m_anyClick keeps the very first press from being
        // compared with a position that was never recorded.
        const float near = 0.05f * input.screenWidth;
        if (m_anyClick && input.unscaledTime - m_lastClickAt < DOUBLE_CLICK_TIME &&
            std::fabs(delta.x) < near && std::fabs(delta.y) < near && m_slotHit) {
            // The double tap: the slot under the pointer, switched on, does
            // its default action.
            if (const std::optional<SlotAt> hit = m_slotHit(input.pointer)) {
                const SimpleItemSlot* slot = SlotAtIndex(hit->location, hit->index);
                if (slot != nullptr && slot->Data() != nullptr && slot->Interactable()) {
                    // ExecuteDefaultAction ignores slots that are off, so the switch has to come
                    // first.
                    if (!slot->IsOn())
                        SetSlotOn(hit->location, hit->index, true);
                    ExecuteDefaultAction(hit->location, hit->index);
                }
            }
        }
        // Recorded after a double tap as well, so a quick third press pairs with the second.
        m_anyClick = true;
        m_lastClickAt = input.unscaledTime;
        m_lastClick = input.pointer;
    }
    if (input.returnDown) {
        if (m_addItemsPopupShown) {
            if (m_selectedItem)
                ExecuteDefaultAction(Location::ItemPopup, *m_selectedItem);
        } else if (m_selectedLocation) {
            ExecuteDefaultAction(*m_selectedLocation, m_selectedIndex);
        }
    }
    if (input.escapeDown) {
        if (m_addItemsPopupShown)
            OnCloseItemPopup();
        else
            ClearSelection();
    }
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    bool anyHeld = false;
    for (int key = 0; key < 4; ++key) {
        // A fresh press steps at once, while a held key waits for the time StepSelection set. The
        // break allows one step per frame, with priority in the order right, left, down, up.
        if (input.arrowDown[key] || (input.arrowHeld[key] && input.unscaledTime > m_nextHoldStep)) {
            StepSelection(kSteps[key][0], kSteps[key][1], input.unscaledTime);
            break;
        }
    }
    for (int key = 0; key < 4; ++key)
        anyHeld = anyHeld || input.arrowHeld[key];
    // Heat climbs from 0 to 1 in one second of holding and drains four times as fast, in a quarter
    // second. It is updated after the step, so a step uses the heat of earlier frames.
    m_stepHeat = anyHeld ? std::min(m_stepHeat + input.deltaTime, 1.0f)
                         : std::max(m_stepHeat - 4.0f * input.deltaTime, 0.0f);
}

void SaveGameSummary::Update() {
    using platform::Input;
    using platform::KeyCode;
    FrameInput input;
    input.unscaledTime = platform::Time::unscaledTime();
    input.deltaTime = platform::Time::deltaTime();
    input.screenWidth = static_cast<float>(platform::Screen::width());
    input.pointerDown = Input::GetMouseButtonDown(0);
    input.pointer = Input::mousePosition();
    input.returnDown = Input::GetKeyDown(KeyCode::Return);
    input.escapeDown = Input::GetKeyDown(KeyCode::Escape);
    // This order must match kSteps in ReadFrame, which pairs the two by index. Down is a positive
    // dy because slot indices grow downwards.
    const KeyCode arrows[4] = {KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::DownArrow,
                               KeyCode::UpArrow};
    for (int key = 0; key < 4; ++key) {
        input.arrowDown[key] = Input::GetKeyDown(arrows[key]);
        input.arrowHeld[key] = Input::GetKey(arrows[key]);
    }
    ReadFrame(input);
}

// Finds the next usable slot from the first one that is on, or from 0 if none is. Moves are index
// offsets, so with 4 columns, left from index 4 lands on 3, the end of the row above. On success
// it moves the on flag and returns the index; otherwise the flags stay as they were.
std::optional<int> SaveGameSummary::Step(std::vector<GridSlot>& slots, int columns, int dx, int dy,
                                         bool wrap) {
    // n is a count but serves as an index limit below, so the active slots must come first in the
    // list.
    const int n = static_cast<int>(std::count_if(slots.begin(), slots.end(),
                                                 [](const GridSlot& slot) { return slot.active; }));
    const int delta = dx + columns * dy;
    if (n == 0 || columns < 1 || delta == 0)
        return std::nullopt;
    int i = 0;
    for (int k = 0; k < static_cast<int>(slots.size()); ++k) {
        if (slots[static_cast<size_t>(k)].on) {
            i = k;
            break;
        }
    }
    const int column = i % columns;
    auto at = [&](int index) -> GridSlot& { return slots[static_cast<size_t>(index)]; };
    int d = i + delta;
    while (d >= 0 && d < n && !at(d).interactable)
        d += delta;
    if (d < 0) {
        // Without wrapping, a move past the edge returns to the starting slot, so the result is
        // normally the current index rather than nullopt.
        if (!wrap) {
            d = i;
        } else if (dy != 0) {
            // Wrapping upwards goes to the lowest row that has this column. With n = 10 and 4
            // columns the last row holds 2 slots, so column 1 goes to row 2, index 9, and column 3
            // to row 1, index 7.
            const int row = column < n % columns ? n / columns : n / columns - 1;
            d = row * columns + column;
        } else {
            d = n - 1;
        }
    } else if (d >= n) {
        d = wrap ? (dy != 0 ? column : 0) : i;
    }
    // The wrapped position may itself be unusable, so the search goes on in the same direction and
    // gives up once it leaves the range, without a second wrap.
    for (; d >= 0 && d < n; d += delta) {
        if (at(d).interactable && at(d).active) {
            for (GridSlot& slot : slots)
                slot.on = false;
            at(d).on = true;
            return d;
        }
    }
    return std::nullopt;
}

// Only the relative order of these ranks matters, since HigherFirst compares them and ignores the
// gap.
int SaveGameSummary::GetPriority(ItemCategories category) {
    switch (category) {
        case ItemCategories::Tool:
            return 10;
        case ItemCategories::Weapon:
            return 9;
        case ItemCategories::Consumable:
            return 8;
        case ItemCategories::Walkie:
            return 7;
        case ItemCategories::Resources:
            return 6;
        case ItemCategories::Loot:
            return 5;
        case ItemCategories::Clothes:
            return 4;
        // Of the categories the picker admits, only Bag ends up here, so bags sort after clothes.
        default:
            return 0;
    }
}

int SaveGameSummary::GetPriority(WeaponType type) {
    switch (type) {
        case WeaponType::Ranged:
            return 10;
        case WeaponType::Melee:
            return 9;
        case WeaponType::Throwable:
            return 8;
        case WeaponType::Trap:
            return 7;
        default:
            return 0;
    }
}

int SaveGameSummary::GetPriority(RangedWeaponType type) {
    switch (type) {
        case RangedWeaponType::Pistol:
            return 10;
        case RangedWeaponType::SubMachineGun:
            return 9;
        case RangedWeaponType::Shotgun:
            return 8;
        case RangedWeaponType::Assault:
            return 7;
        case RangedWeaponType::MachineGun:
            return 6;
        case RangedWeaponType::SniperRifle:
            return 5;
        case RangedWeaponType::Heavy:
            return 4;
        case RangedWeaponType::Special:
            return 3;
        case RangedWeaponType::Bow:
            return 2;
        case RangedWeaponType::Crossbow:
            return 1;
        default:
            return 0;
    }
}

int SaveGameSummary::GetPriority(MeleeWeaponType type) {
    switch (type) {
        case MeleeWeaponType::Unarmed:
            return 10;
        case MeleeWeaponType::Knife:
            return 9;
        case MeleeWeaponType::Sword:
            return 8;
        case MeleeWeaponType::Club:
            return 7;
        case MeleeWeaponType::Axe:
            return 6;
        case MeleeWeaponType::Spear:
            return 5;
        case MeleeWeaponType::Chainsaw:
            return 4;
        case MeleeWeaponType::Special:
            return 3;
        default:
            return 0;
    }
}

// Index 0 keeps everything. Anything that isn't a weapon counts as type None, so on the tools and
// weapons tab a plain tool shows under 0 and 3 but not under 1 or 2.
bool SaveGameSummary::CheckWeaponSubFilter(const GameItemSO* item, int subFilterIndex) {
    if (subFilterIndex == 0)
        return true;
    const auto* weapon = dynamic_cast<const WeaponSO*>(item);
    const WeaponType type = weapon != nullptr ? weapon->WeaponType() : WeaponType::None;
    switch (subFilterIndex) {
        case 1:
            return type == WeaponType::Ranged;
        case 2:
            return type == WeaponType::Melee;
        case 3:
            return type != WeaponType::Ranged && type != WeaponType::Melee;
        default:
            return false;
    }
}

}  // namespace game
