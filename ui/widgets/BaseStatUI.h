// One stat row of a tooltip or panel: the stat's icon, its name and its value
// text.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BaseStatUI : public platform::Component {
public:
    // Shows the sprite (an asset key) and both texts in the row's parts that
    // exist; the texts are kept either way. Row kinds of their own draw the
    // row their way.
    virtual void Initialize(std::string_view icon, std::string_view statName,
                            std::string_view valueText);

    const std::string& IconKey() const { return m_iconKey; }
    const std::string& StatName() const { return m_statNameText; }
    const std::string& ValueText() const { return m_valueText; }

    // "m_icon", "m_statName", "m_statValue": optional paths below the row.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_statName, "m_statName");
        f(m_statValue, "m_statValue");
    }

    WidgetPart<platform::Image> m_icon;
    WidgetPart<VantorText> m_statName;
    WidgetPart<VantorText> m_statValue;
    std::string m_iconKey;
    std::string m_statNameText;
    std::string m_valueText;
};

}  // namespace game
