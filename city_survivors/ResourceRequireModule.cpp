/*
 * Shows a list of required items as a grid of cells, each comparing the quantity in stock with the
 * cost. The three Initialize overloads of the module meet in the one taking an ingredient list and
 * a pool: the recipe overload adds the craft time and the main pool, and the inventory overload
 * wraps one inventory in a pool of its own and then pairs cells with slots. That shared step sizes
 * the grid, reusing cells and making the ones it lacks, and Refresh(bool) fills them. Cells find
 * their optional parts themselves and skip those that are absent.
 */
#include "city_survivors/ResourceRequireModule.h"

#include <cmath>
#include <string>

#include "city_survivors/ColorPaletteSO.h"
#include "core/timing/DateTimeUtils.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(ResourceRequiredUITemplate);
REGISTER_COMPONENT(ResourceRequireModule);

namespace {

// The palette's requirement colour; the palette's own default without one.
platform::Color ResourceRequirementColor(bool positive) {
    const ItemDatabase* database = ItemDatabase::Instance();
    // Both the database and its palette may be absent, so each is tested before use. The fallback
    // is opaque black for either outcome, so enough and too little then look alike.
    const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr;
    return palette != nullptr ? palette->GetRequirementColor(positive)
                              : platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void ResourceRequireShow(platform::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

}  // namespace

void ResourceRequiredUITemplate::Initialize(const InventoryItemSO* item, int cost,
                                            int currentQuantity, bool firstTime) {
    ForEachPart(PartResolver(*this));
    // The first fill binds the cell to its item and drops any earlier slot pairing, so pairing has
    // to come after it. Later fills change only the text and frame colour and leave item, icon and
    // slot alone.
    if (firstTime) {
        ToggleEmpty(false);
        if (platform::Image* icon = m_itemIcon.Get())
            icon->SetSprite(item != nullptr ? item->Icon() : std::string());
        m_item = item;
        SetSlot(nullptr);
        ToggleCanDrag(false);
        gameObject()->SetActive(true);
    }
    m_text.clear();
    // This mode shows the cost alone, as in "+ 5", and leaves the frame colour untouched.
    if (m_showOnlyRequired) {
        m_text += "+ ";
        m_text += std::to_string(cost);
    } else {
        const platform::Color positive = ResourceRequirementColor(true);
        const platform::Color negative = ResourceRequirementColor(false);
        // With 3 of 5 in stock only the 3 is coloured and the frame gets its default colour. With
        // 7 of 5 the whole "7/5" is coloured and the frame takes the same colour. A stock equal to
        // the cost counts as enough.
        if (currentQuantity < cost) {
            m_text += "<color=#" + platform::ColorUtility::ToHtmlStringRGBA(negative) + ">";
            m_text += std::to_string(currentQuantity) + "</color>/" + std::to_string(cost);
            if (platform::Image* frame = m_frameImage.Get())
                frame->SetColor(m_defaultFrameColor);
        } else {
            m_text += "<color=#" + platform::ColorUtility::ToHtmlStringRGBA(positive) + ">";
            m_text += std::to_string(currentQuantity) + "/" + std::to_string(cost) + "</color>";
            if (platform::Image* frame = m_frameImage.Get())
                frame->SetColor(positive);
        }
    }
    if (platform::Text* value = m_valueText.Get())
        value->SetText(m_text);
}

// Swaps the filled and empty views. Emptying also forgets the item and clears the text, while the
// opposite call restores neither: Initialize sets them right after it.
void ResourceRequiredUITemplate::ToggleEmpty(bool isEmpty) {
    ForEachPart(PartResolver(*this));
    m_isEmpty = isEmpty;
    ResourceRequireShow(m_withItemGameObject.Get(), !isEmpty);
    ResourceRequireShow(m_emptyGameObject.Get(), isEmpty);
    // Cells built by MakeTemplate are given no tooltip button through SetParts, so this part may
    // be null.
    if (VantorButton* tooltip = m_tooltipButton.Get())
        tooltip->SetEnabled(!isEmpty);
    IsDisabled = isEmpty;
    if (isEmpty) {
        m_item = nullptr;
        if (platform::Text* value = m_valueText.Get())
            value->SetText("");
    }
}

// Binds the slot without redrawing the cell. The module calls this only after checking that cell
// and slot hold the same item.
void ResourceRequiredUITemplate::PairWithInventorySlot(InventorySlot* inventorySlot) {
    SetSlot(inventorySlot);
    SetSlotType(InventorySlotType::All);
}

void ResourceRequiredUITemplate::CancelDrag() {
    platform::Debug::Log("CANCEL DRAG");
}

void ResourceRequiredUITemplate::Clear() {
    platform::Debug::Log("CLEAR");
}

void ResourceRequiredUITemplate::SetParts(platform::Image* frame, platform::Image* icon,
                                          platform::Text* value, platform::GameObject* withItem,
                                          platform::GameObject* empty) {
    m_frameImage.Set(frame);
    m_itemIcon.Set(icon);
    m_valueText.Set(value);
    m_withItemGameObject.Set(withItem);
    m_emptyGameObject.Set(empty);
}

void ResourceRequiredUITemplate::Awake() {
    ForEachPart(PartResolver(*this));
}

void ResourceRequiredUITemplate::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_defaultFrameColor", m_defaultFrameColor);
    reader.Optional("m_showOnlyRequired", m_showOnlyRequired);
}

void ResourceRequireModule::Initialize(const CraftRecipeSO* recipe) {
    // Stored before the null test, so passing null also makes a later Refresh() do nothing. The
    // cells on screen stay as they are.
    m_lastRecipe = recipe;
    if (recipe == nullptr)
        return;
    m_timerText.Resolve(*this, "m_timerText");
    if (platform::Text* timer = m_timerText.Get()) {
        const int seconds = recipe->TimeToCraft();
        // A craft time of 0 shows the localized instant text instead of a formatted duration.
        timer->SetText(seconds != 0 ? DateTimeUtils::FormatTime(seconds)
                                    : VantorLocalization::Get(INSTANT_KEY));
    }
    Initialize(recipe->Ingredients(), InventoryPool::GetMainInventoryPool());
}

void ResourceRequireModule::Initialize(const std::vector<ItemAndQuantity>& ingredients,
                                       InventoryPool* inventoryPool) {
    // The list and the pool pointer are kept because Refresh(bool) reads them again later, so the
    // pool must outlive its use here.
    m_ingredients = ingredients;
    m_inventoryPool = inventoryPool;
    for (WidgetPart<ResourceRequiredUITemplate>& part : m_templates)
        part.Resolve(*this, "m_templates");
    gameObject()->SetActive(true);
    const size_t n = m_ingredients.size();
    // The grid is filled up to whole rows. With 4 per row, 5 ingredients need 2 rows and so 8
    // cells, the last 3 shown as empty; no ingredients still give one row of 4 empty cells.
    const size_t cells = static_cast<size_t>(GetNumberOfRows(static_cast<int>(n))) *
                         static_cast<size_t>(m_numberOfItemsByRow);
    for (size_t i = 0; i < cells; ++i) {
        // TemplateAt makes a cell that the grid lacks, so this loop also grows the list.
        if (ResourceRequiredUITemplate* cell = TemplateAt(i)) {
            cell->gameObject()->SetActive(true);
            if (i >= n)
                cell->ToggleEmpty(true);
        }
    }
    // Taken after the loop above, which may have added cells or dropped dead ones. Cells left over
    // from a longer list are hidden, not destroyed, so a later long list can use them again.
    const std::vector<ResourceRequiredUITemplate*> all = Templates();
    for (size_t i = cells; i < all.size(); ++i)
        all[i]->gameObject()->SetActive(false);
    // Comes last so that the cells exist and are active; it turns the first n of them from empty
    // to filled.
    Refresh(true);
}

void ResourceRequireModule::Initialize(const std::vector<ItemAndQuantity>& costs,
                                       Inventory& inventory) {
    // The module owns this pool, so the pointer kept by the shared Initialize stays valid after
    // the call returns. A repeated call replaces the pool, and the next Initialize points to the
    // new one.
    m_ownPool = std::make_unique<InventoryPool>();
    m_ownPool->AddInventory(&inventory);
    Initialize(costs, m_ownPool.get());
    // Cells and slots are paired by position, which needs equal counts. On a mismatch the costs
    // stay on display, but no cell is paired.
    if (static_cast<int>(costs.size()) != inventory.SlotCount()) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] {0} Costs length: {1} doesn't match inventory length: {2}",
            gameObject()->name(), static_cast<int>(costs.size()), inventory.SlotCount()));
        return;
    }
    for (int i = 0; i < inventory.SlotCount(); ++i) {
        InventorySlot* slot = inventory.GetSlot(i);
        ResourceRequiredUITemplate* cell = TemplateAt(static_cast<size_t>(i));
        const InventoryItemSO* slotItem = slot->IsEmpty() ? nullptr : slot->InventoryItem();
        const InventoryItemSO* cellItem = cell != nullptr ? cell->Item() : nullptr;
        // Items are compared by address, and an empty slot counts as null, so it matches a cost
        // without an item. A mismatch is logged and leaves that one cell unpaired while the loop
        // goes on.
        if (cell != nullptr && cellItem == slotItem) {
            cell->PairWithInventorySlot(slot);
        } else {
            platform::Debug::LogError(platform::Format(
                "[ERROR] {0} Item assigned in template {1}:{2} isn't the same as in the "
                "inventory: {3}",
                gameObject()->name(), i, cellItem != nullptr ? cellItem->name() : std::string(),
                slotItem != nullptr ? slotItem->name() : std::string()));
        }
    }
}

// Runs the whole recipe setup again, including the timer text and the grid size. The overload with
// a flag only refills the cells.
void ResourceRequireModule::Refresh() {
    if (m_lastRecipe != nullptr)
        Initialize(m_lastRecipe);
}

void ResourceRequireModule::Refresh(bool firstTime) {
    for (size_t i = 0; i < m_ingredients.size(); ++i) {
        const ItemAndQuantity& ingredient = m_ingredients[i];
        const InventoryItemSO* item = ingredient.InventoryItem();
        // A cost without an item, or a module without a pool, counts as nothing in stock.
        const int stock = item != nullptr && m_inventoryPool != nullptr
                              ? m_inventoryPool->GetQuantityOfItem(item)
                              : 0;
        if (ResourceRequiredUITemplate* cell = TemplateAt(i))
            cell->Initialize(item, ingredient.Quantity(), stock, firstTime);
    }
}

// Rounds up to whole rows, with at least one. For 9 items at 4 per row, 9 / 4 gives 2, and 2.25 >
// 2 adds the third row; for 8 items 2.0 > 2 is false and it stays at 2. The perRow guard prevents
// a division by zero.
int ResourceRequireModule::GetNumberOfRows(int length) const {
    const int perRow = m_numberOfItemsByRow > 0 ? m_numberOfItemsByRow : 1;
    int rows = length / perRow;
    if (rows == 0)
        rows = 1;
    if (static_cast<float>(length) / static_cast<float>(perRow) > static_cast<float>(rows))
        ++rows;
    return rows;
}

ResourceRequiredUITemplate* ResourceRequireModule::GetFirstTemplate() const {
    const std::vector<ResourceRequiredUITemplate*> cells = Templates();
    return cells.empty() ? nullptr : cells.front();
}

// Unresolved parts are left out, so a position in the result counts live cells and can be lower
// than the position in m_templates.
std::vector<ResourceRequiredUITemplate*> ResourceRequireModule::Templates() const {
    std::vector<ResourceRequiredUITemplate*> cells;
    cells.reserve(m_templates.size());
    for (const WidgetPart<ResourceRequiredUITemplate>& part : m_templates) {
        if (ResourceRequiredUITemplate* cell = part.Get())
            cells.push_back(cell);
    }
    return cells;
}

platform::Image* ResourceRequireModule::RowIcon(int index) const {
    // ShownRows limits the index first, because the list below also holds cells that are hidden.
    if (index < 0 || index >= ShownRows())
        return nullptr;
    const std::vector<ResourceRequiredUITemplate*> cells = Templates();
    return static_cast<size_t>(index) < cells.size() ? cells[static_cast<size_t>(index)]->ItemIcon()
                                                     : nullptr;
}

platform::Text* ResourceRequireModule::RowQuantity(int index) const {
    if (index < 0 || index >= ShownRows())
        return nullptr;
    const std::vector<ResourceRequiredUITemplate*> cells = Templates();
    return static_cast<size_t>(index) < cells.size()
               ? cells[static_cast<size_t>(index)]->ValueText()
               : nullptr;
}

void ResourceRequireModule::Awake() {
    m_timerText.Resolve(*this, "m_timerText");
    for (WidgetPart<ResourceRequiredUITemplate>& part : m_templates)
        part.Resolve(*this, "m_templates");
}

void ResourceRequireModule::Deserialize(platform::JsonReader& reader) {
    m_timerText.Read(reader, "m_timerText");
    std::vector<std::string> paths;
    if (reader.Optional("m_templates", paths)) {
        m_templates.clear();
        for (std::string& path : paths) {
            WidgetPart<ResourceRequiredUITemplate>& part = m_templates.emplace_back();
            part.path = std::move(path);
            // Marks the part as coming from the data. TemplateAt drops only unnamed parts whose
            // cell is gone, so a named one keeps its place even while it is unresolved.
            part.named = true;
        }
    }
    if (reader.Optional("m_numberOfItemsByRow", m_numberOfItemsByRow) &&
        m_numberOfItemsByRow <= 0) {
        reader.Error("m_numberOfItemsByRow", "must be positive");
        // The error is already reported; the value 1 keeps the grid arithmetic valid if the module
        // is used anyway.
        m_numberOfItemsByRow = 1;
    }
}

ResourceRequiredUITemplate* ResourceRequireModule::TemplateAt(size_t index) {
    // Cells gone with their objects leave the list; the template's cells come
    // first, and any the grid still lacks are made.
    std::erase_if(m_templates, [](const WidgetPart<ResourceRequiredUITemplate>& part) {
        return !part.named && part.Get() == nullptr;
    });
    // Grows the list one cell at a time up to the index: with 3 cells, asking for index 5 makes 3
    // more.
    while (m_templates.size() <= index) {
        ResourceRequiredUITemplate* made = MakeTemplate();
        if (made == nullptr)
            return nullptr;
        m_templates.emplace_back().Set(made);
    }
    // Null for a named part that did not resolve, since no cell is made in its place. Callers test
    // for it.
    return m_templates[index].Get();
}

// Builds a plain cell in code: a frame on the cell itself, with a filled and an empty view below
// it. The frame sits outside both views, so ToggleEmpty does not hide it.
ResourceRequiredUITemplate* ResourceRequireModule::MakeTemplate() {
    platform::GameObject* cellObject = platform::GameObject::Create("Resource");
    cellObject->transform()->SetParent(transform(), false);
    cellObject->AddComponent<platform::RectTransform>();
    platform::Image* frame = cellObject->AddComponent<platform::Image>();
    auto child = [cellObject](const char* name) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->transform()->SetParent(cellObject->transform(), false);
        go->AddComponent<platform::RectTransform>();
        return go;
    };
    platform::GameObject* withItem = child("With Item");
    platform::GameObject* empty = child("Empty");
    // Matches the filled state, so a new cell does not show both views at once.
    empty->SetActive(false);
    platform::GameObject* iconObject = child("Icon");
    // The helper hangs each child on the cell, so the icon, and the quantity below, are moved
    // under the filled view. Hiding that view then hides both.
    iconObject->transform()->SetParent(withItem->transform(), false);
    platform::GameObject* valueObject = child("Quantity");
    valueObject->transform()->SetParent(withItem->transform(), false);
    auto* cell = cellObject->AddComponent<ResourceRequiredUITemplate>();
    cell->SetParts(frame, iconObject->AddComponent<platform::Image>(),
                   valueObject->AddComponent<platform::Text>(), withItem, empty);
    return cell;
}

}  // namespace game
