// The commander screen's two small read-outs: the tooltip of the building
// blueprint chosen in the bottom bar (its name, level, stats and what it
// costs against the player's stock) and the counters of the city's limits
// on walls, doors and chests.
#pragma once

#include <array>
#include <vector>

#include "city_survivors/ResourceRequireModule.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "ui/tooltips/TooltipRows.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class JsonReader;
}  // namespace platform

namespace game {

class CraftRecipeSO;

class ResourcesTooltipCommanderViewUI : public platform::Component {
public:
    // Shows the recipe's building: its icon, its name upper-cased, "LVL "
    // and its level, one stat row per preview stat (rows beyond either
    // count hidden) and the costs against the main inventory pool. A
    // recipe whose result is no building hides the tooltip instead.
    void Show(const CraftRecipeSO* recipe);
    void Hide();
    bool IsShown() const { return gameObject()->activeSelf(); }

    platform::Image* Icon() const { return m_icon.Get(); }
    VantorText* Title() const { return m_title.Get(); }
    VantorText* Level() const { return m_level.Get(); }
    ResourceRequireModule* Requirements() const { return m_resourceRequireModule.Get(); }
    const std::vector<WidgetPart<StatTooltip>>& Stats() const { return m_stats; }

    void Awake() override;
    // "m_icon", "m_title", "m_level", "m_resourceRequireModule" (paths
    // below the tooltip) and "m_stats" (a list of paths), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_title, "m_title");
        f(m_level, "m_level");
        f(m_resourceRequireModule, "m_resourceRequireModule");
    }
    void Resolve();

    WidgetPart<platform::Image> m_icon;
    WidgetPart<VantorText> m_title;
    WidgetPart<VantorText> m_level;
    WidgetPart<ResourceRequireModule> m_resourceRequireModule;
    std::vector<WidgetPart<StatTooltip>> m_stats;
};

class CityLimitsUI : public platform::Component {
public:
    enum class Row : int { Walls = 0, SmallDoors = 1, BigDoors = 2, Chests = 3 };
    static constexpr int ROW_COUNT = 4;

    // Each row "count / limit" from the shown city; a row whose count is 0
    // is hidden, and its icon and text take the error colour while no more
    // of its kind may be built. Nothing outside the city.
    void RefreshLimits();

    platform::GameObject* RowObject(Row row) const;
    VantorText* RowText(Row row) const;
    platform::Image* RowIcon(Row row) const;
    platform::Color DefaultColor() const { return m_defaultColor; }
    platform::Color ErrorColor() const { return m_errorColor; }

    void Awake() override;
    // Per row ("m_walls", "m_smallDoors", "m_bigDoors", "m_chests") an
    // object { "m_object", "m_text", "m_icon" } of paths below the widget;
    // "m_defaultColor" and "m_errorColor" ([r, g, b, a]); all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    struct LimitRow {
        WidgetPart<platform::GameObject> object;
        WidgetPart<VantorText> text;
        WidgetPart<platform::Image> icon;
    };
    void Resolve();

    std::array<LimitRow, ROW_COUNT> m_rows;
    platform::Color m_defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Color m_errorColor{1.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace game
