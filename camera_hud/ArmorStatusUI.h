// The HUD's armour figure: head, chest, legs and feet of the main local
// player's worn armour, shown only while some part is close to breaking,
// with the damaged parts in red and the others as shadows.
#pragma once

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class ArmorStatusUI : public platform::Component {
public:
    // Re-reads the worn armour's durability; nothing without a main local
    // player. Called after armour durability drops and after the survivor's
    // look is rebuilt.
    void Refresh();
    bool AnyDamaged() const { return m_anyDamaged; }

    void SetParts(platform::Image* head, platform::Image* chest, platform::Image* legs,
                  platform::Image* feet);
    void SetCriticalThresh(float value) { m_criticalThresh = value; }
    platform::Color DamagedColor() const { return m_damagedColor; }
    platform::Color ShadowColor() const { return m_shadowColor; }

    void Awake() override;
    // Paths "m_head", "m_chest", "m_legs", "m_feet"; "m_criticalThresh",
    // "m_damagedColor", "m_shadowColor". All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_head, "m_head");
        f(m_chest, "m_chest");
        f(m_legs, "m_legs");
        f(m_feet, "m_feet");
    }

    WidgetPart<platform::Image> m_head;
    WidgetPart<platform::Image> m_chest;
    WidgetPart<platform::Image> m_legs;
    WidgetPart<platform::Image> m_feet;
    float m_criticalThresh = 0.25f;
    platform::Color m_damagedColor = platform::Color::red();
    platform::Color m_shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    bool m_anyDamaged = false;
};

}  // namespace game
