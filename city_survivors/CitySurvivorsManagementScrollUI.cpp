/*
 * Shows one page of a survivor list in a fixed set of row widgets and sorts the shared list in
 * place when a column button is released. Initialize stores the list, may sort it, limits the page
 * number and ends in OpenPage, which fills or clears the rows and records whether this is the
 * final page. NextPage trusts that record, so it has meaning once OpenPage has run. The column
 * handlers meet in Reorder, which sorts, corrects the arrows and redraws the same page. Widgets
 * have to be resolved before the buttons are bound, because binding skips a button it can't find.
 */
#include "city_survivors/CitySurvivorsManagementScrollUI.h"

#include <algorithm>
#include <cmath>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorElementUI.h"
#include "city_survivors/ReorderButtonUI.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorsManagementScrollUI);

// The flag goes up before the lookup, so the search runs once even when a path finds nothing. A
// row that can't be found is left out, which shortens the page: five paths with one failure give
// pages of four survivors.
void CitySurvivorsManagementScrollUI::ResolveParts() {
    if (m_partsResolved)
        return;
    m_partsResolved = true;
    ForEachPart(PartResolver(*this));
    for (const std::string& path : m_elementPaths) {
        if (auto* row =
                FindWidgetPart<CitySurvivorElementUI>(*this, path, "m_citySurvivorElementsUI"))
            m_citySurvivorElementsUI.emplace_back(row);
    }
}

void CitySurvivorsManagementScrollUI::Initialize(ICitySurvivorDataListener* listener,
                                                 CitySurvivorsList* citySurvivorsData,
                                                 SurvivorPlayer* survivorPlayer, int page,
                                                 bool autoReorder) {
    ResolveParts();
    // Awake binds too; whichever of the two comes second finds m_buttonsBound set and changes
    // nothing.
    BindButtons(true);
    m_listener = listener;
    m_citySurvivorsData = citySurvivorsData;
    m_survivorPlayer = survivorPlayer;
    if (citySurvivorsData == nullptr)
        platform::Debug::LogError("[ERROR] CitySurvivorsData can not be null.");
    else if (autoReorder)
        SortCitySurvivors::SortCitySurvivorsByActiveAndAttributesQuantity(*citySurvivorsData, true);
    // A page kept while another window was over this one may be past the
    // end once survivors have left the list meanwhile: the last page shows.
    m_page = std::min(page, GetTotalPages() - 1);
    // With 12 survivors and 5 rows there are 3 pages, so a kept page 4 becomes page 2. A negative
    // page passes the minimum unchanged and is raised to 0 in OpenPage.
    OpenPage(m_page);
}

void CitySurvivorsManagementScrollUI::OpenPage(int page) {
    ResolveParts();
    m_page = page < 0 ? 0 : page;
    const int rows = static_cast<int>(m_citySurvivorElementsUI.size());
    const int count =
        m_citySurvivorsData != nullptr ? static_cast<int>(m_citySurvivorsData->size()) : 0;
    // A null list counts as empty here. The page is marked final so that NextPage stays where it
    // is.
    if (count == 0) {
        for (const auto& row : m_citySurvivorElementsUI) {
            if (CitySurvivorElementUI* shown = row.Get())
                shown->Clear();
        }
        m_isFinalPage = true;
        return;
    }
    // Stays true when there are no rows, since the loop below then doesn't run.
    bool final = true;
    for (int i = 0; i < rows; ++i) {
        CitySurvivorElementUI* row = m_citySurvivorElementsUI[static_cast<size_t>(i)].Get();
        // Position in the whole list: with 5 rows, row 1 of page 2 shows entry 11.
        const int index = m_page * rows + i;
        CitySurvivorData* survivor =
            index < count ? (*m_citySurvivorsData)[static_cast<size_t>(index)].get() : nullptr;
        if (survivor != nullptr) {
            if (row != nullptr)
                row->Initialize(m_listener, survivor, m_survivorPlayer.Get());
            // Overwritten row by row, so the last row decides. With 7 survivors and 5 rows, page 0
            // ends at entry 4 and 5 >= 7 is false; page 1 ends on empty rows and is final.
            final = index + 1 >= count;
        } else {
            if (row != nullptr)
                row->Clear();
            final = true;
        }
    }
    m_isFinalPage = final;
}

void CitySurvivorsManagementScrollUI::NextPage() {
    if (m_isFinalPage)
        return;
    OpenPage(m_page + 1);
}

void CitySurvivorsManagementScrollUI::PreviousPage() {
    if (m_page >= 1)
        OpenPage(m_page - 1);
    else
        m_page = 0;
}

// The division is done in floats and rounded up, so a part-filled page counts: 11 survivors on 5
// rows give 2.2 and thus 3 pages. Without rows it returns before dividing by zero, and an empty
// list gives 1 instead of 0.
int CitySurvivorsManagementScrollUI::GetTotalPages() const {
    const size_t rows = m_citySurvivorElementsUI.size();
    const size_t count = m_citySurvivorsData != nullptr ? m_citySurvivorsData->size() : 0;
    if (rows == 0)
        return 1;
    const int pages =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(rows)));
    return pages == 0 ? 1 : pages;
}

// Sorts the shared list itself and then shows the same page number, which may now hold other
// survivors. The sort reports its direction through `reversed`, which picks the arrow of the
// pressed button; the other buttons lose theirs, as their order no longer holds.
void CitySurvivorsManagementScrollUI::Reorder(ColumnSort sort, ReorderButtonUI* pressed) {
    if (m_citySurvivorsData == nullptr)
        return;
    bool reversed = false;
    sort(*m_citySurvivorsData, reversed, false);
    for (ReorderButtonUI* button :
         {m_reorderByActive.Get(), m_reorderByName.Get(), m_reorderByStars.Get(),
          m_reorderByCraft.Get(), m_reorderByMilitary.Get(), m_reorderByIntelligence.Get(),
          m_reorderBySurvival.Get()}) {
        if (button != nullptr && button != pressed)
            button->DisableArrow();
    }
    if (pressed != nullptr) {
        if (reversed)
            pressed->SetArrowDown();
        else
            pressed->SetArrowUp();
    }
    OpenPage(m_page);
}

// Without a player or an active survivor it returns before Reorder, so the list and the arrows
// stay as they were.
void CitySurvivorsManagementScrollUI::ReorderByActive(platform::GameObject* /*source*/) {
    SurvivorPlayer* player = m_survivorPlayer.Get();
    if (player == nullptr || !player->CityData().AnyCitySurvivorsActive())
        return;
    Reorder(&SortCitySurvivors::SortCitySurvivorsByActive, m_reorderByActive.Get());
}

void CitySurvivorsManagementScrollUI::ReorderByName(platform::GameObject* /*source*/) {
    Reorder(&SortCitySurvivors::SortCitySurvivorsByName, m_reorderByName.Get());
}

void CitySurvivorsManagementScrollUI::ReorderByStars(platform::GameObject* /*source*/) {
    Reorder(&SortCitySurvivors::SortCitySurvivorsByStars, m_reorderByStars.Get());
}

void CitySurvivorsManagementScrollUI::ReorderByCraftPoints(platform::GameObject* /*source*/) {
    Reorder(&SortCitySurvivors::SortCitySurvivorsByCraftAttribute, m_reorderByCraft.Get());
}

void CitySurvivorsManagementScrollUI::ReorderByMilitaryPoints(platform::GameObject* /*source*/) {
    Reorder(&SortCitySurvivors::SortCitySurvivorsByMilitaryAttribute, m_reorderByMilitary.Get());
}

void CitySurvivorsManagementScrollUI::ReorderByIntelligencePoints(
    platform::GameObject* /*source*/) {
    Reorder(&SortCitySurvivors::SortCitySurvivorsByIntelligenceAttribute,
            m_reorderByIntelligence.Get());
}

void CitySurvivorsManagementScrollUI::ReorderBySurvivalPoints(platform::GameObject* /*source*/) {
    Reorder(&SortCitySurvivors::SortCitySurvivorsBySurvivalAttribute, m_reorderBySurvival.Get());
}

// The state flag keeps a repeated call from subscribing a handler twice, which would sort twice
// for one press.
void CitySurvivorsManagementScrollUI::BindButtons(bool bind) {
    if (bind == m_buttonsBound)
        return;
    m_buttonsBound = bind;
    using Handler = void (CitySurvivorsManagementScrollUI::*)(platform::GameObject*);
    // One table serves both directions, so the handler taken off a button is the same one that was
    // put on it.
    const std::pair<WidgetPart<ReorderButtonUI>*, Handler> bindings[] = {
        {&m_reorderByActive, &CitySurvivorsManagementScrollUI::ReorderByActive},
        {&m_reorderByName, &CitySurvivorsManagementScrollUI::ReorderByName},
        {&m_reorderByStars, &CitySurvivorsManagementScrollUI::ReorderByStars},
        {&m_reorderByCraft, &CitySurvivorsManagementScrollUI::ReorderByCraftPoints},
        {&m_reorderByMilitary, &CitySurvivorsManagementScrollUI::ReorderByMilitaryPoints},
        {&m_reorderByIntelligence, &CitySurvivorsManagementScrollUI::ReorderByIntelligencePoints},
        {&m_reorderBySurvival, &CitySurvivorsManagementScrollUI::ReorderBySurvivalPoints},
    };
    for (const auto& [part, handler] : bindings) {
        ReorderButtonUI* button = part->Get();
        if (button == nullptr)
            continue;
        if (bind)
            button->OnPointerUpEvent.Subscribe(this, handler);
        else
            button->OnPointerUpEvent.Unsubscribe(this, handler);
    }
}

void CitySurvivorsManagementScrollUI::Awake() {
    ResolveParts();
    BindButtons(true);
}

// Takes the handlers off, so a button that outlives this component doesn't call into it.
void CitySurvivorsManagementScrollUI::OnDestroy() {
    BindButtons(false);
}

// The row paths are kept as text until ResolveParts looks them up. They must be read before its
// first call, since later calls return at once.
void CitySurvivorsManagementScrollUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_citySurvivorElementsUI", m_elementPaths);
}

}  // namespace game
