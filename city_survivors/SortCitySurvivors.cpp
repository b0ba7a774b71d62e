/*
 * Sorts the city's survivor list in place by one column at a time, and flips the direction when
 * the same column is sorted again. Each column method passes its comparison and its own flag to
 * SortByColumn, which sorts, clears the flags of all columns and sets this one for the next call.
 * The flags are shared static state, so they belong to no particular list. A comparison returns a
 * negative number when its first survivor goes first; those on numbers put the greater value
 * first.
 */
#include "city_survivors/SortCitySurvivors.h"

#include <algorithm>
#include <compare>
#include <string>

#include "city_survivors/CitySurvivorData.h"
#include "platform/core/RunState.h"

namespace game {

namespace {

// -1, 0 or 1 from a three-way comparison.
template <class T>
int SortCitySurvivorsSign(const T& a, const T& b) {
    // Comparing instead of subtracting keeps the sign right even for numbers so far apart that
    // their difference would overflow an int.
    const auto order = a <=> b;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int SortCitySurvivorsPointsSum(const CitySurvivorData& survivor) {
    int sum = 0;
    for (const AttributePoints& points : survivor.AttributePointsList())
        sum += points.Points();
    return sum;
}

int CompareSurvivorsByActive(const CitySurvivorData& a, const CitySurvivorData& b) {
    // The arguments are swapped to sort downwards: with a active and b not, b's value is the
    // smaller one, the result is -1 and a goes first.
    return SortCitySurvivorsSign(b.Active(), a.Active());
}

int CompareSurvivorsByActiveAndPoints(const CitySurvivorData& a, const CitySurvivorData& b) {
    // Points only decide between survivors with equal activity. For two active ones with 12 and 9
    // points in total, the signs of 9 against 12 give -1, so the one with 12 leads.
    if (const int byActive = CompareSurvivorsByActive(a, b); byActive != 0)
        return byActive;
    return SortCitySurvivorsSign(SortCitySurvivorsPointsSum(b), SortCitySurvivorsPointsSum(a));
}

int CompareSurvivorsByName(const CitySurvivorData& a, const CitySurvivorData& b) {
    // Byte by byte as unsigned values: the character codes, with no culture
    // rules, so "Zed" comes before "amy".
    const std::string& x = a.Name();
    const std::string& y = b.Name();
    // Plain char may be signed, which would put bytes from 0x80 up, as in accented UTF-8 letters,
    // before the ASCII ones.
    const auto less = [](char c, char d) {
        return static_cast<unsigned char>(c) < static_cast<unsigned char>(d);
    };
    // A name that is the start of another counts as less, so "Ann" comes before "Anna". If neither
    // is less, the names are equal.
    if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), less))
        return -1;
    if (std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), less))
        return 1;
    return 0;
}

int CompareSurvivorsByStars(const CitySurvivorData& a, const CitySurvivorData& b) {
    return SortCitySurvivorsSign(static_cast<int>(b.Rarity()), static_cast<int>(a.Rarity()));
}

// The attribute is a template argument, so each one gets a plain function with the two-survivor
// signature that a Comparison takes.
template <CitySurvivorAttributeTypes Type>
int CompareSurvivorsByAttribute(const CitySurvivorData& a, const CitySurvivorData& b) {
    return SortCitySurvivorsSign(b.GetAttributesPoints(Type), a.GetAttributesPoints(Type));
}

}  // namespace

// The flags are static and would otherwise carry over, so the callback handed to RunState sets all
// seven back to false. Registration happens while this constant is initialised.
const bool SortCitySurvivors::s_runStateReset = platform::RunState::Register(
    [] { SetSortStates(false, false, false, false, false, false, false); });

void SortCitySurvivors::Sort(CitySurvivorsList& citySurvivorsData, Comparison comparison,
                             bool reversed) {
    // The city's list never holds null; a null entry would go last.
    std::stable_sort(citySurvivorsData.begin(), citySurvivorsData.end(),
                     [comparison, reversed](const std::unique_ptr<CitySurvivorData>& a,
                                            const std::unique_ptr<CitySurvivorData>& b) {
                         // Two nulls compare as equal, as the sort's strict ordering demands. This
                         // test ignores reversed, so nulls stay last in both directions.
                         if (a == nullptr || b == nullptr)
                             return a != nullptr && b == nullptr;
                         const int order = comparison(*a, *b);
                         // Reversing tests for > 0 instead of negating the result of < 0, which
                         // would make equal survivors each come before the other and break the
                         // sort.
                         return reversed ? order > 0 : order < 0;
                     });
}

void SortCitySurvivors::SortByColumn(CitySurvivorsList& citySurvivorsData, Comparison comparison,
                                     bool& flag, bool& reverseOrder, bool forceFirst) {
    // The flag says whether this sort is reversed. Forcing the first order clears it, so the
    // column starts in its normal direction whatever was sorted before.
    if (forceFirst)
        flag = false;
    Sort(citySurvivorsData, comparison, flag);
    // The flag is a reference to one of the statics that SetSortStates clears, so its value must
    // be saved first.
    const bool own = flag;
    SetSortStates(false, false, false, false, false, false, false);
    reverseOrder = own;
    // With the flag at false, the first call sorts normally, reports false and leaves true; the
    // second sorts in reverse, reports true and leaves false. A sort by another column in between
    // clears it, so this one starts normally again.
    flag = !own;
}

void SortCitySurvivors::SortCitySurvivorsByActiveAndAttributesQuantity(
    CitySurvivorsList& citySurvivorsData, bool forceFirst) {
    if (forceFirst)
        m_sortActive = false;
    // This order is never reversed and leaves all flags false, so whichever column is sorted next
    // starts in its normal direction.
    Sort(citySurvivorsData, &CompareSurvivorsByActiveAndPoints, false);
    SetSortStates(false, false, false, false, false, false, false);
}

void SortCitySurvivors::SortCitySurvivorsByActive(CitySurvivorsList& citySurvivorsData,
                                                  bool& reverseOrder, bool forceFirst) {
    SortByColumn(citySurvivorsData, &CompareSurvivorsByActive, m_sortActive, reverseOrder,
                 forceFirst);
}

void SortCitySurvivors::SortCitySurvivorsByName(CitySurvivorsList& citySurvivorsData,
                                                bool& reverseOrder, bool forceFirst) {
    SortByColumn(citySurvivorsData, &CompareSurvivorsByName, m_sortName, reverseOrder, forceFirst);
}

void SortCitySurvivors::SortCitySurvivorsByStars(CitySurvivorsList& citySurvivorsData,
                                                 bool& reverseOrder, bool forceFirst) {
    SortByColumn(citySurvivorsData, &CompareSurvivorsByStars, m_sortStars, reverseOrder,
                 forceFirst);
}

void SortCitySurvivors::SortCitySurvivorsBySurvivalAttribute(CitySurvivorsList& citySurvivorsData,
                                                             bool& reverseOrder, bool forceFirst) {
    SortByColumn(citySurvivorsData,
                 &CompareSurvivorsByAttribute<CitySurvivorAttributeTypes::Survival>,
                 m_sortSurvivalAttribute, reverseOrder, forceFirst);
}

void SortCitySurvivors::SortCitySurvivorsByMilitaryAttribute(CitySurvivorsList& citySurvivorsData,
                                                             bool& reverseOrder, bool forceFirst) {
    SortByColumn(citySurvivorsData,
                 &CompareSurvivorsByAttribute<CitySurvivorAttributeTypes::Military>,
                 m_sortMilitaryAttribute, reverseOrder, forceFirst);
}

void SortCitySurvivors::SortCitySurvivorsByIntelligenceAttribute(
    CitySurvivorsList& citySurvivorsData, bool& reverseOrder, bool forceFirst) {
    SortByColumn(citySurvivorsData,
                 &CompareSurvivorsByAttribute<CitySurvivorAttributeTypes::Intelligence>,
                 m_sortIntelligenceAttribute, reverseOrder, forceFirst);
}

void SortCitySurvivors::SortCitySurvivorsByCraftAttribute(CitySurvivorsList& citySurvivorsData,
                                                          bool& reverseOrder, bool forceFirst) {
    SortByColumn(citySurvivorsData,
                 &CompareSurvivorsByAttribute<CitySurvivorAttributeTypes::Crafting>,
                 m_sortCraftAttribute, reverseOrder, forceFirst);
}

void SortCitySurvivors::SetSortStates(bool sortActive, bool sortName, bool sortStars,
                                      bool sortSurvivalAttribute, bool sortMilitaryAttribute,
                                      bool sortIntelligenceAttribute, bool sortCraftAttribute) {
    m_sortActive = sortActive;
    m_sortName = sortName;
    m_sortStars = sortStars;
    m_sortSurvivalAttribute = sortSurvivalAttribute;
    m_sortMilitaryAttribute = sortMilitaryAttribute;
    m_sortIntelligenceAttribute = sortIntelligenceAttribute;
    m_sortCraftAttribute = sortCraftAttribute;
}

}  // namespace game
