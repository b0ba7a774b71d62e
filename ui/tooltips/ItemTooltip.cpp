#include "ui/tooltips/ItemTooltip.h"

#include "actors/boosters/BoosterSO.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatUtils.h"
#include "city_survivors/ColorPaletteSO.h"
#include "core/timing/DateTimeUtils.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/tasks/TaskData.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/TextCase.h"

namespace game {

REGISTER_COMPONENT(ItemTooltip);
REGISTER_COMPONENT(RecipeInfoTooltip);
REGISTER_COMPONENT(RecipeInfoTooltipButton);

namespace {

template <class E, size_t N>
std::string_view NameIn(const std::pair<std::string_view, E> (&names)[N], E value) {
    for (const auto& [name, candidate] : names) {
        if (candidate == value)
            return name;
    }
    return "None";
}

std::string UpperLocalized(std::string_view key) {
    return ToUpperInvariant(VantorLocalization::Get(key));
}

// Speed and regeneration show their sign; a loss is red.
std::string BoosterValueText(BoosterTypes type, float v) {
    const std::string number = platform::Format("{0}", v);
    switch (type) {
        case BoosterTypes::Speed:
            return v >= 0.0f ? "+" + number + "%" : "<color=red>" + number + "%</color>";
        case BoosterTypes::Regeneration:
            return v >= 0.0f ? "+" + number + "/s" : "<color=red>" + number + "/s</color>";
        default:
            return number;
    }
}

}  // namespace

void ItemTooltip::SetItem(const InventoryItemData& inventoryItemData) {
    m_inventoryItemData = std::make_unique<InventoryItemData>();
    m_inventoryItemData->CopyFrom(inventoryItemData);
}

void ItemTooltip::SetItem(const InventoryItemSO* inventoryItemSO) {
    m_inventoryItemSO = inventoryItemSO;
}

void ItemTooltip::LogTargetWithoutHolder(const platform::RectTransform& target,
                                         std::string_view holderName,
                                         std::string_view tooltipName) {
    platform::Debug::LogError("[ERROR] The taget " + target.gameObject()->name() +
                              " doesn't have a " + std::string(holderName) +
                              " Component which is necessary in " + std::string(tooltipName));
}

bool ItemTooltip::CanShowStatForWeapon(WeaponType weaponType, ActorStatTypes statType) {
    switch (weaponType) {
        case WeaponType::Ranged:
        case WeaponType::Melee:
            return statType != ActorStatTypes::CriticalDamage;
        case WeaponType::Trap:
            return statType != ActorStatTypes::Durability && statType != ActorStatTypes::Timer;
        default:
            return true;
    }
}

Tooltip* ItemTooltip::Show(platform::RectTransform* target, platform::Vector2 offset,
                           TOOLTIP_POSITION toolTipPosition,
                           const std::function<void()>& doAnimation) {
    const InventoryItemSO* item = m_inventoryItemSO;
    if (item == nullptr && m_inventoryItemData != nullptr)
        item = m_inventoryItemData->ItemAndQuantity().InventoryItem();
    if (item == nullptr) {
        platform::Debug::LogError("[ERROR] You must set the item before call the Tooltip");
        return nullptr;
    }
    FillTexts(*item);
    FillCraftingInfo(*item);
    Tooltip::Show(target, offset, toolTipPosition, doAnimation);

    const int used = FillStatRows(*item);
    for (size_t i = static_cast<size_t>(used); i < m_stats.size(); ++i) {
        if (ItemTooltipStatTemplate* row = m_stats[i].Get())
            row->gameObject()->SetActive(false);
    }
    SetShown(m_statsBlock.Get(), used > 0);
    SetShown(m_statsSeparator.Get(), used > 0);
    FitContent();
    return this;
}

void ItemTooltip::FillTexts(const InventoryItemSO& item) {
    if (VantorText* name = m_itemName.Get())
        name->SetText(VantorLocalization::Get(item.NameKey()));
    if (VantorText* description = m_itemDesc.Get())
        description->SetText(VantorLocalization::Get(item.DescriptionKey()));
    if (VantorText* category = m_itemTypeText.Get()) {
        const std::string key =
            ToUpperInvariant(NameIn(kItemCategoriesNames, item.Category())) + "_NAME_KEY";
        category->SetText(UpperLocalized(key));
    }
    if (platform::Image* icon = m_itemIcon.Get())
        icon->SetSprite(item.Icon());

    ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* colors = database != nullptr ? database->GameColors() : nullptr;
    if (colors == nullptr)
        return;
    const Rarity rarity = item.Rarity();
    const platform::Color frame = colors->GetFrameItemRarityColor(rarity);
    if (platform::Image* bg = m_bg.Get())
        bg->SetColor(colors->GetTooltipBgRarityColor(rarity));
    if (platform::Image* iconFrame = m_itemIconFrame.Get())
        iconFrame->SetColor(frame);
    if (platform::Image* typeBg = m_itemTypeBg.Get())
        typeBg->SetColor(frame);
    if (platform::Image* glow = m_itemIconGlow.Get())
        glow->SetColor(colors->GetGlowItemRarityColor(rarity));
    if (ToolTipManager* manager = ToolTipManager::Instance())
        manager->TintArrow(frame);
}

void ItemTooltip::FillCraftingInfo(const InventoryItemSO& item) {
    const CraftRecipeSO* recipe = item.CraftRecipe();
    if (recipe == nullptr || !m_showCraftingInfo) {
        SetShown(m_craftingInfo.Get(), false);
        return;
    }
    SetShown(m_craftingInfo.Get(), true);
    const TaskTypes type = recipe->TaskType();
    SetShown(m_craftingPlace.Get(), type != TaskTypes::Construction &&
                                        type != TaskTypes::Technology &&
                                        type != TaskTypes::CraftingPlayer);
    if (VantorText* place = m_itemSourceText.Get())
        place->SetText(VantorLocalization::Get(recipe->RequirementNameKey()));
    if (VantorText* time = m_itemCraftingTimeText.Get())
        time->SetText(DateTimeUtils::FormatTime(recipe->TimeToCraft()));
}

ItemTooltipStatTemplate* ItemTooltip::RowOrReport(int n, std::string_view stat,
                                                  const InventoryItemSO& item) const {
    if (n >= 0 && static_cast<size_t>(n) < m_stats.size() && m_stats[n].Get() != nullptr)
        return m_stats[n].Get();
    platform::Debug::LogError(platform::Format(
        "[ERROR] Too many stats! Unable to show <b>{0}</b> for <b>{1}</b>", stat, item.name()));
    return nullptr;
}

int ItemTooltip::FillStatRows(const InventoryItemSO& item) {
    int n = 0;
    if (const auto* equipment = dynamic_cast<const EquipableItemSO*>(&item)) {
        ItemDatabase* database = ItemDatabase::Instance();
        ActorStatModule* module =
            database != nullptr ? database->GetActorStatModulePreview(*equipment) : nullptr;
        if (module == nullptr)
            return 0;
        const auto* weapon = dynamic_cast<const WeaponSO*>(&item);
        for (const auto& stat : module->GetAllActorStats()) {
            if (stat == nullptr || !stat->CanShowStatInUI())
                continue;
            if (weapon != nullptr &&
                !CanShowStatForWeapon(weapon->WeaponType(), stat->ActorStatType()))
                continue;
            const std::string type = ToString(stat->ActorStatType());
            if (ItemTooltipStatTemplate* row = RowOrReport(n, type, item)) {
                if (ActorStatUtils::CustomInitializeStatUI(&item, stat.get(), row, module, true))
                    ++n;
            }
        }
        return n;
    }
    if (const auto* consumable = dynamic_cast<const ConsumableSO*>(&item)) {
        if (consumable->LifeToAdd() >= 1) {
            if (ItemTooltipStatTemplate* row = RowOrReport(n, HEALTH_KEY, item)) {
                row->Initialize(m_lifeToAddSprite, UpperLocalized(HEALTH_KEY),
                                platform::Format("{0}", consumable->LifeToAdd()));
                ++n;
            }
        }
        for (const SerializableBooster& booster : consumable->Boosters()) {
            const BoosterSO* definition = booster.m_boosterSO;
            if (definition == nullptr)
                continue;
            const float v = booster.m_totalEffectValue / booster.m_effectDuration;
            if (ItemTooltipStatTemplate* row = RowOrReport(n, definition->m_nameKey, item)) {
                row->Initialize(definition->m_icon, UpperLocalized(definition->m_nameKey),
                                BoosterValueText(definition->m_boosterType, v));
                ++n;
            }
            if (ItemTooltipStatTemplate* row = RowOrReport(n, DURATION_KEY, item)) {
                row->Initialize(
                    definition->m_icon, UpperLocalized(DURATION_KEY),
                    DateTimeUtils::FormatTime(static_cast<int>(booster.m_effectDuration)));
                ++n;
            }
        }
        for (const VitalStateConsumable& vital : consumable->VitalsConsumable()) {
            const VitalStateTypes type = vital.m_vitalStateType;
            if (type == VitalStateTypes::Poo || type == VitalStateTypes::Pee ||
                type == VitalStateTypes::Vomit)
                continue;
            if (ItemTooltipStatTemplate* row =
                    RowOrReport(n, NameIn(kVitalStateTypesNames, type), item)) {
                row->Initialize(vital);
                ++n;
            }
        }
        return n;
    }
    if (const auto* walkie = dynamic_cast<const WalkieSO*>(&item)) {
        if (ItemTooltipStatTemplate* row = RowOrReport(n, RARITY_KEY, item)) {
            const CitySurvivorGenerationData& settings = walkie->CitySurvivorGenerationData();
            row->Initialize(m_survivorStatIcon, UpperLocalized(RARITY_KEY), settings.m_minRarity,
                            settings.m_maxRarity);
            n = 1;
        }
    }
    return n;
}

void ItemTooltip::FitContent() {
    platform::RectTransform* content = m_contentRectTransform.Get();
    platform::RectTransform* rect = MyRectTransform();
    if (content == nullptr || rect == nullptr)
        return;
    content->SetAnchoredPosition({content->anchoredPosition().x, 0.0f});
    platform::RectTransform* parent = rect->parentRectTransform();
    const float Y = rect->anchoredPosition().y;
    const float H = rect->rect().height;
    const float P = parent != nullptr ? parent->rect().height : 0.0f;
    const float C = content->rect().height;
    const float d = Y + H / 2 + P / 2 - C - BOTTOM_MARGIN_PX;
    if (d < 0)
        content->SetAnchoredPosition({content->anchoredPosition().x, -d});
}

void ItemTooltip::Awake() {
    ForEachPart(PartResolver(*this));
    for (auto& row : m_stats)
        row.Resolve(*this, "m_stats");
    Tooltip::Awake();
}

void ItemTooltip::Deserialize(platform::JsonReader& reader) {
    DeserializeTooltip(reader);
    ForEachPart(PartReader(reader));
    std::vector<std::string> rows;
    if (reader.Optional("m_stats", rows)) {
        m_stats.clear();
        for (std::string& path : rows) {
            WidgetPart<ItemTooltipStatTemplate>& row = m_stats.emplace_back();
            row.path = std::move(path);
            row.named = true;
        }
    }
    reader.Optional("m_lifeToAddSprite", m_lifeToAddSprite);
    reader.Optional("m_showCraftingInfo", m_showCraftingInfo);
    reader.Optional("m_survivorStatIcon", m_survivorStatIcon);
}

Tooltip* RecipeInfoTooltip::Show(platform::RectTransform* target, platform::Vector2 offset,
                                 TOOLTIP_POSITION toolTipPosition,
                                 const std::function<void()>& doAnimation) {
    auto* button = target != nullptr ? target->GetComponent<RecipeInfoTooltipButton>() : nullptr;
    if (button != nullptr && button->CraftRecipeSO() != nullptr)
        SetItem(button->CraftRecipeSO()->Result());
    return ItemTooltip::Show(target, offset, toolTipPosition, doAnimation);
}

}  // namespace game
