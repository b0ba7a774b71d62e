#include "city_survivors/CommanderModeUIWidgets.h"

#include <string>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatUtils.h"
#include "city/CityData.h"
#include "city/CityLimitsSO.h"
#include "city/CityManager.h"
#include "city_survivors/ResourceRequireModule.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/InventoryPool.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/tooltips/TooltipRows.h"
#include "ui/widgets/TextCase.h"
#include "ui/widgets/VantorText.h"

namespace game {

REGISTER_COMPONENT(ResourcesTooltipCommanderViewUI);
REGISTER_COMPONENT(CityLimitsUI);

void ResourcesTooltipCommanderViewUI::Resolve() {
    ForEachPart(PartResolver(*this));
    for (auto& row : m_stats)
        row.Resolve(*this, "m_stats");
}

void ResourcesTooltipCommanderViewUI::Show(const CraftRecipeSO* recipe) {
    const auto* building =
        recipe != nullptr ? dynamic_cast<const BuildingSO*>(recipe->Result()) : nullptr;
    if (building == nullptr) {
        Hide();
        return;
    }
    Resolve();
    if (platform::Image* icon = m_icon.Get())
        icon->SetSprite(building->Icon());
    gameObject()->SetActive(true);
    if (VantorText* title = m_title.Get())
        title->SetText(ToUpperInvariant(VantorLocalization::Get(building->NameKey())));
    if (VantorText* level = m_level.Get())
        level->SetText("LVL " + std::to_string(building->Level()));

    ItemDatabase* database = ItemDatabase::Instance();
    ActorStatModule* module =
        database != nullptr ? database->GetActorStatModulePreview(*building) : nullptr;
    const auto* stats = module != nullptr ? &module->GetAllActorStats() : nullptr;
    const size_t statCount = stats != nullptr ? stats->size() : 0;
    for (size_t i = 0; i < m_stats.size(); ++i) {
        StatTooltip* row = m_stats[i].Get();
        if (row == nullptr)
            continue;
        if (i < statCount) {
            row->gameObject()->SetActive(true);
            ActorStatUtils::CustomInitializeStatUI(building, (*stats)[i].get(), row, module, false);
        } else {
            row->gameObject()->SetActive(false);
        }
    }
    if (ResourceRequireModule* requirements = m_resourceRequireModule.Get())
        requirements->Initialize(recipe->Ingredients(), InventoryPool::GetMainInventoryPool());
}

void ResourcesTooltipCommanderViewUI::Hide() {
    gameObject()->SetActive(false);
}

void ResourcesTooltipCommanderViewUI::Awake() {
    Resolve();
}

void ResourcesTooltipCommanderViewUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    std::vector<std::string> rows;
    if (reader.Optional("m_stats", rows)) {
        m_stats.clear();
        for (std::string& path : rows) {
            WidgetPart<StatTooltip>& row = m_stats.emplace_back();
            row.path = std::move(path);
            row.named = true;
        }
    }
}

namespace {

constexpr const char* kCityLimitsRowFields[CityLimitsUI::ROW_COUNT] = {"m_walls", "m_smallDoors",
                                                                       "m_bigDoors", "m_chests"};

}  // namespace

void CityLimitsUI::Resolve() {
    for (int i = 0; i < ROW_COUNT; ++i) {
        LimitRow& row = m_rows[static_cast<size_t>(i)];
        row.object.Resolve(*this, kCityLimitsRowFields[i]);
        row.text.Resolve(*this, kCityLimitsRowFields[i]);
        row.icon.Resolve(*this, kCityLimitsRowFields[i]);
    }
}

void CityLimitsUI::RefreshLimits() {
    const CityManager* city = CityManager::Instance();
    const CityData* data = city != nullptr ? city->CityData() : nullptr;
    if (data == nullptr)
        return;
    Resolve();
    static const CityLimitsSO defaults;
    const CityLimitsSO& limits = city->CityLimits() != nullptr ? *city->CityLimits() : defaults;
    const int counts[ROW_COUNT] = {data->GetWallsCount(), data->GetFenceSmallDoorCount(),
                                   data->GetFenceBigDoorCount(), data->GetChestCount()};
    const int caps[ROW_COUNT] = {limits.WallsLimit(), limits.SmallDoorLimit(),
                                 limits.BigDoorLimit(),
                                 limits.GetAnchorableLimit(AnchorableType::Chest)};
    const bool allowed[ROW_COUNT] = {city->CanBuildWallByLimit(), city->CanBuildSmallDoorByLimit(),
                                     city->CanBuildBigDoorByLimit(), city->CanBuildChest()};
    for (int i = 0; i < ROW_COUNT; ++i) {
        LimitRow& row = m_rows[static_cast<size_t>(i)];
        if (platform::GameObject* object = row.object.Get())
            object->SetActive(counts[i] != 0);
        const platform::Color color = allowed[i] ? m_defaultColor : m_errorColor;
        if (VantorText* text = row.text.Get()) {
            text->SetText(platform::Format("{0} / {1}", counts[i], caps[i]));
            text->SetColor(color);
        }
        if (platform::Image* icon = row.icon.Get())
            icon->SetColor(color);
    }
}

platform::GameObject* CityLimitsUI::RowObject(Row row) const {
    return m_rows[static_cast<size_t>(row)].object.Get();
}

VantorText* CityLimitsUI::RowText(Row row) const {
    return m_rows[static_cast<size_t>(row)].text.Get();
}

platform::Image* CityLimitsUI::RowIcon(Row row) const {
    return m_rows[static_cast<size_t>(row)].icon.Get();
}

void CityLimitsUI::Awake() {
    Resolve();
}

void CityLimitsUI::Deserialize(platform::JsonReader& reader) {
    for (int i = 0; i < ROW_COUNT; ++i) {
        LimitRow& row = m_rows[static_cast<size_t>(i)];
        reader.Object(
            kCityLimitsRowFields[i],
            [&row](platform::JsonReader& rowReader) {
                row.object.Read(rowReader, "m_object");
                row.text.Read(rowReader, "m_text");
                row.icon.Read(rowReader, "m_icon");
            },
            false);
    }
    reader.Optional("m_defaultColor", m_defaultColor);
    reader.Optional("m_errorColor", m_errorColor);
}

}  // namespace game
