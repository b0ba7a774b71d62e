// Orders the city's survivor list for the survivors management window: the
// default order the window opens with, and the seven column orders behind
// its sort buttons. Pressing a column again reverses it; pressing another
// column starts that one in its default direction. The directions are
// remembered class-wide for the game run, and the list is sorted in place,
// so the city keeps (and saves) the order the player chose.
#pragma once

#include <memory>
#include <vector>

namespace game {

class CitySurvivorData;

class SortCitySurvivors {
public:
    // The city's own list; its records keep their addresses.
    using CitySurvivorsList = std::vector<std::unique_ptr<CitySurvivorData>>;

    // Active survivors first, then the larger sum of attribute points
    // first. Every direction is reset afterwards.
    static void SortCitySurvivorsByActiveAndAttributesQuantity(CitySurvivorsList& citySurvivorsData,
                                                               bool forceFirst);

    // Each column sort runs in its default direction while its flag is
    // false and reversed while it is true (`forceFirst` clears the flag
    // first), then clears the other six flags, reports in `reverseOrder`
    // whether this press ran reversed and toggles its own flag.
    //
    // Active first.
    static void SortCitySurvivorsByActive(CitySurvivorsList& citySurvivorsData, bool& reverseOrder,
                                          bool forceFirst);
    // Ascending by the names' character codes (upper case before lower).
    static void SortCitySurvivorsByName(CitySurvivorsList& citySurvivorsData, bool& reverseOrder,
                                        bool forceFirst);
    // Highest rarity first.
    static void SortCitySurvivorsByStars(CitySurvivorsList& citySurvivorsData, bool& reverseOrder,
                                         bool forceFirst);
    // Most points in the attribute first; a survivor without it counts 0.
    static void SortCitySurvivorsBySurvivalAttribute(CitySurvivorsList& citySurvivorsData,
                                                     bool& reverseOrder, bool forceFirst);
    static void SortCitySurvivorsByMilitaryAttribute(CitySurvivorsList& citySurvivorsData,
                                                     bool& reverseOrder, bool forceFirst);
    static void SortCitySurvivorsByIntelligenceAttribute(CitySurvivorsList& citySurvivorsData,
                                                         bool& reverseOrder, bool forceFirst);
    static void SortCitySurvivorsByCraftAttribute(CitySurvivorsList& citySurvivorsData,
                                                  bool& reverseOrder, bool forceFirst);

    static void SetSortStates(bool sortActive, bool sortName, bool sortStars,
                              bool sortSurvivalAttribute, bool sortMilitaryAttribute,
                              bool sortIntelligenceAttribute, bool sortCraftAttribute);

private:
    // Negative when `a` goes before `b` in the default direction.
    using Comparison = int (*)(const CitySurvivorData& a, const CitySurvivorData& b);

    static void SortByColumn(CitySurvivorsList& citySurvivorsData, Comparison comparison,
                             bool& flag, bool& reverseOrder, bool forceFirst);
    static void Sort(CitySurvivorsList& citySurvivorsData, Comparison comparison, bool reversed);

    static inline bool m_sortActive = false;
    static inline bool m_sortName = false;
    static inline bool m_sortStars = false;
    static inline bool m_sortSurvivalAttribute = false;
    static inline bool m_sortMilitaryAttribute = false;
    static inline bool m_sortIntelligenceAttribute = false;
    static inline bool m_sortCraftAttribute = false;
    // Clears the directions when a new run starts (registered with
    // RunState, run by Engine::Reset).
    static const bool s_runStateReset;
};

}  // namespace game
