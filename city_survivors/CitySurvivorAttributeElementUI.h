// One attribute's points on the survivor screens (configuration window,
// presentation passport, commander tooltip, shop products): the value in the
// palette's regular or special attribute colour, the type code "N" or "S",
// an optional bar of point cells, and a cleared look for no points.
#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "screens/ProgressBarBlockingUI.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CitySurvivorAttributeElementUI : public platform::Component {
public:
    // Shows the points as regular or special points (a survivor's first
    // attribute is its special one); a shop product shows 0 points inactive.
    virtual void Initialize(int points, bool isSpecial);
    // "-" and every part in the inactive colour, the bar empty, the type
    // point hidden.
    virtual void Clear();

    platform::Image* Icon() const { return m_icon.Get(); }
    platform::Text* TitleText() const { return m_titleText.Get(); }
    platform::Text* ValueText() const { return m_valueText.Get(); }
    ProgressBarBlockingUI* PointsBar() const { return m_pointsBar.Get(); }
    platform::Image* TypePoint() const { return m_typePoint.Get(); }
    platform::Text* TypeCodeText() const { return m_typeCodeText.Get(); }
    struct Parts {
        platform::Image* icon = nullptr;
        platform::Text* titleText = nullptr;
        platform::Text* valueText = nullptr;
        ProgressBarBlockingUI* pointsBar = nullptr;
        platform::Image* typePoint = nullptr;
        platform::Text* typeCodeText = nullptr;
    };
    // Parts set in code win over the template's paths.
    void SetParts(const Parts& parts);

    void SetIsShopProduct(bool value) { m_isShopProduct = value; }
    void SetSpecialColorForInactiveBar(bool value) { m_specialColorForInactiveBar = value; }
    platform::Color InactiveColor() const { return m_inactiveColor; }
    platform::Color NormalTextColor() const { return m_normalTextColor; }
    platform::Color TypeCodeTextColor() const { return m_typeCodeTextColor; }
    platform::Color IconRegularColor() const { return m_iconRegularColor; }
    platform::Color IconSpecialColor() const { return m_iconSpecialColor; }
    platform::Color BarInactiveColor() const { return m_barInactiveColor; }
    struct Colors {
        platform::Color normalText = platform::Color::white();
        platform::Color typeCodeText = platform::Color::white();
        platform::Color inactive = platform::Color::magenta();
        platform::Color iconRegular = platform::Color::white();
        platform::Color iconSpecial = platform::Color::white();
        platform::Color barInactive = platform::Color::black();
    };
    void SetColors(const Colors& colors);

    void Awake() override;
    // Part paths "m_icon", "m_titleText", "m_valueText", "m_pointsBar",
    // "m_typePoint", "m_typeCodeText"; "m_specialCode", "m_normalCode";
    // colours "m_normalTextColor", "m_typeCodeTextColor", "m_inactiveColor",
    // "m_iconRegularColor", "m_iconSpecialColor", "m_barInactiveColor";
    // flags "m_specialColorForInactiveBar", "m_isShopProduct". All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_titleText, "m_titleText");
        f(m_valueText, "m_valueText");
        f(m_pointsBar, "m_pointsBar");
        f(m_typePoint, "m_typePoint");
        f(m_typeCodeText, "m_typeCodeText");
    }

    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Text> m_titleText;
    WidgetPart<platform::Text> m_valueText;
    WidgetPart<ProgressBarBlockingUI> m_pointsBar;
    WidgetPart<platform::Image> m_typePoint;
    WidgetPart<platform::Text> m_typeCodeText;
    std::string m_specialCode = "S";
    std::string m_normalCode = "N";
    platform::Color m_normalTextColor = platform::Color::white();
    platform::Color m_typeCodeTextColor = platform::Color::white();
    platform::Color m_inactiveColor = platform::Color::magenta();
    platform::Color m_iconRegularColor = platform::Color::white();
    platform::Color m_iconSpecialColor = platform::Color::white();
    platform::Color m_barInactiveColor = platform::Color::black();
    bool m_specialColorForInactiveBar = false;
    bool m_isShopProduct = false;
};

}  // namespace game
