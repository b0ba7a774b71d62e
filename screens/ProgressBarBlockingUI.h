// A bar of point cells, such as a skill's levels: the first cells are
// filled in the regular colour, the next ones in the special colour, and the
// rest stay empty.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"

namespace game {

class ProgressBarBlockingUI : public platform::Component {
public:
    // The colour of a cell that is not filled.
    static constexpr platform::Color EMPTY_COLOR{1.0f, 1.0f, 1.0f, 0.2f};

    void Initialize(platform::Color regular, platform::Color special);
    // Cells [0, points) regular, [points, points + specialPoints) special,
    // the rest empty. Negative counts count as 0; counts beyond the cells
    // fill every cell.
    void SetPoints(int points, int specialPoints);

    // The cells: the images of the bar's children, in order, unless set in
    // code.
    const std::vector<platform::Ref<platform::Image>>& Cells() const { return m_cells; }
    void SetCells(const std::vector<platform::Image*>& cells);

    // Fields "m_regularColor" and "m_specialColor" ([r, g, b, a]), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void FindCells();

    std::vector<platform::Ref<platform::Image>> m_cells;
    bool m_cellsFound = false;
    platform::Color m_regularColor = platform::Color::white();
    platform::Color m_specialColor{1.0f, 0.8f, 0.2f, 1.0f};
};

}  // namespace game
