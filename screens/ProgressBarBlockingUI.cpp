#include "screens/ProgressBarBlockingUI.h"

#include <algorithm>

#include "camera_hud/HudWrites.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ProgressBarBlockingUI);

void ProgressBarBlockingUI::Initialize(platform::Color regular, platform::Color special) {
    m_regularColor = regular;
    m_specialColor = special;
}

void ProgressBarBlockingUI::SetPoints(int points, int specialPoints) {
    FindCells();
    const int regular = std::max(points, 0);
    const int filled = regular + std::max(specialPoints, 0);
    for (int i = 0; i < static_cast<int>(m_cells.size()); ++i) {
        platform::Image* cell = m_cells[static_cast<size_t>(i)].Get();
        if (cell == nullptr)
            continue;
        hud::SetColor(cell, i < regular  ? m_regularColor
                            : i < filled ? m_specialColor
                                         : EMPTY_COLOR);
    }
}

void ProgressBarBlockingUI::SetCells(const std::vector<platform::Image*>& cells) {
    m_cells.assign(cells.begin(), cells.end());
    m_cellsFound = true;
}

void ProgressBarBlockingUI::FindCells() {
    if (m_cellsFound)
        return;
    m_cellsFound = true;
    for (int i = 0; i < transform()->childCount(); ++i)
        if (auto* image = transform()->GetChild(i)->gameObject()->GetComponent<platform::Image>())
            m_cells.emplace_back(image);
}

void ProgressBarBlockingUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_regularColor", m_regularColor);
    reader.Optional("m_specialColor", m_specialColor);
}

}  // namespace game
