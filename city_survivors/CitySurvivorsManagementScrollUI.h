// The paged list of the survivors management window: a fixed set of rows
// showing one page of the city's survivor list, and the seven column
// buttons that sort that list in place (so the city keeps the order).
#pragma once

#include <string>
#include <vector>

#include "city_survivors/CitySurvivorElementUI.h"
#include "city_survivors/ReorderButtonUI.h"
#include "city_survivors/SortCitySurvivors.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class GameObject;
}

namespace game {

class SurvivorPlayer;

class CitySurvivorsManagementScrollUI : public platform::Component {
public:
    using CitySurvivorsList = SortCitySurvivors::CitySurvivorsList;

    // Shows `page` of the list (the city's own, not owned), or its last page
    // when the list has become shorter. With `autoReorder` the list is first
    // put in its default order with every column direction reset. A missing
    // list is logged and shows an empty page.
    void Initialize(ICitySurvivorDataListener* listener, CitySurvivorsList* citySurvivorsData,
                    SurvivorPlayer* survivorPlayer, int page, bool autoReorder);
    // A negative page counts as page 0.
    void OpenPage(int page);
    // The next page, unless this one is the last.
    void NextPage();
    // The page before; on the first page it only stays there.
    void PreviousPage();
    // At least 1.
    int GetTotalPages() const;

    int CurrentPage() const { return m_page; }
    bool IsFirstPage() const { return m_page < 1; }
    bool IsFinalPage() const { return m_isFinalPage; }
    const std::vector<platform::Ref<CitySurvivorElementUI>>& CitySurvivorElementsUI() const {
        return m_citySurvivorElementsUI;
    }

    // The column buttons.
    void ReorderByActive(platform::GameObject* source);
    void ReorderByName(platform::GameObject* source);
    void ReorderByStars(platform::GameObject* source);
    void ReorderByCraftPoints(platform::GameObject* source);
    void ReorderByMilitaryPoints(platform::GameObject* source);
    void ReorderByIntelligencePoints(platform::GameObject* source);
    void ReorderBySurvivalPoints(platform::GameObject* source);

    ReorderButtonUI* ReorderByActiveButton() const { return m_reorderByActive.Get(); }
    ReorderButtonUI* ReorderByNameButton() const { return m_reorderByName.Get(); }
    ReorderButtonUI* ReorderByStarsButton() const { return m_reorderByStars.Get(); }
    ReorderButtonUI* ReorderByCraftButton() const { return m_reorderByCraft.Get(); }
    ReorderButtonUI* ReorderByMilitaryButton() const { return m_reorderByMilitary.Get(); }
    ReorderButtonUI* ReorderByIntelligenceButton() const { return m_reorderByIntelligence.Get(); }
    ReorderButtonUI* ReorderBySurvivalButton() const { return m_reorderBySurvival.Get(); }

    // Binds the column buttons' pointer-up.
    void Awake() override;
    void OnDestroy() override;
    // Paths below the list, all optional: "m_citySurvivorElementsUI" (the
    // rows, one page), "m_reorderByActive", "m_reorderByName",
    // "m_reorderByStars", "m_reorderByCraft", "m_reorderByMilitary",
    // "m_reorderByIntelligence", "m_reorderBySurvival".
    void Deserialize(platform::JsonReader& reader) override;

private:
    using ColumnSort = void (*)(CitySurvivorsList&, bool&, bool);

    template <class F>
    void ForEachPart(F&& f) {
        f(m_reorderByActive, "m_reorderByActive");
        f(m_reorderByName, "m_reorderByName");
        f(m_reorderByStars, "m_reorderByStars");
        f(m_reorderByCraft, "m_reorderByCraft");
        f(m_reorderByMilitary, "m_reorderByMilitary");
        f(m_reorderByIntelligence, "m_reorderByIntelligence");
        f(m_reorderBySurvival, "m_reorderBySurvival");
    }
    void ResolveParts();
    void BindButtons(bool bind);
    void Reorder(ColumnSort sort, ReorderButtonUI* pressed);

    WidgetPart<ReorderButtonUI> m_reorderByActive;
    WidgetPart<ReorderButtonUI> m_reorderByName;
    WidgetPart<ReorderButtonUI> m_reorderByStars;
    WidgetPart<ReorderButtonUI> m_reorderByCraft;
    WidgetPart<ReorderButtonUI> m_reorderByMilitary;
    WidgetPart<ReorderButtonUI> m_reorderByIntelligence;
    WidgetPart<ReorderButtonUI> m_reorderBySurvival;
    std::vector<std::string> m_elementPaths;
    std::vector<platform::Ref<CitySurvivorElementUI>> m_citySurvivorElementsUI;
    bool m_partsResolved = false;
    bool m_buttonsBound = false;

    // The window that holds the list.
    ICitySurvivorDataListener* m_listener = nullptr;
    // The city's own list; the player's city outlives the window's use of it.
    CitySurvivorsList* m_citySurvivorsData = nullptr;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    int m_page = 0;
    bool m_isFinalPage = false;
};

}  // namespace game
