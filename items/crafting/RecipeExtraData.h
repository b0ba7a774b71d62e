// The crafting context of one recipe on a crafting screen: whether the window
// lifts the checks, whether the city's survivors can make it, and the benches
// that can make it with the one the player picked.
#pragma once

#include <utility>
#include <vector>

namespace game {

class CityItemData;

class RecipeExtraData {
public:
    RecipeExtraData() = default;
    // The benches are not owned: they belong to the player's city record.
    RecipeExtraData(bool unrestrictedMode, bool canCraftByAttributes, int selectedBuildingIndex,
                    bool isOutSideBench, std::vector<CityItemData*> buildingsOfBenchType)
        : m_unrestrictedMode(unrestrictedMode),
          m_canCraftByAttributes(canCraftByAttributes),
          m_selectedBuildingIndex(selectedBuildingIndex),
          m_isOutSideBench(isOutSideBench),
          m_buildingsOfBenchType(std::move(buildingsOfBenchType)) {}

    // Lifts the attribute and room checks.
    bool UnrestrictedMode() const { return m_unrestrictedMode; }
    bool CanCraftByAttributes() const { return m_canCraftByAttributes; }
    // Index into BuildingsOfBenchType.
    int SelectedBuildingIndex() const { return m_selectedBuildingIndex; }
    bool IsOutSideBench() const { return m_isOutSideBench; }
    const std::vector<CityItemData*>& BuildingsOfBenchType() const {
        return m_buildingsOfBenchType;
    }

    // False and null when the selected index names no bench of the list.
    bool GetSelectedBuildingOfBenchType(CityItemData*& cityItemData) const {
        cityItemData = nullptr;
        if (m_selectedBuildingIndex < 0 ||
            m_selectedBuildingIndex >= static_cast<int>(m_buildingsOfBenchType.size()))
            return false;
        cityItemData = m_buildingsOfBenchType[static_cast<size_t>(m_selectedBuildingIndex)];
        return cityItemData != nullptr;
    }

private:
    bool m_unrestrictedMode = false;
    bool m_canCraftByAttributes = false;
    int m_selectedBuildingIndex = 0;
    bool m_isOutSideBench = false;
    std::vector<CityItemData*> m_buildingsOfBenchType;
};

}  // namespace game
