// The lower bar of the survivors management window: how many survivors the
// city holds against the most it may hold, how many beds are taken, and a
// notice once every bed is.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class GameObject;
}

namespace game {

class CityData;

class CitySurvivorsManagementLowerBarUI : public platform::Component {
public:
    // Reads the city (not owned: the player's) and refreshes both texts; a
    // missing city is logged.
    void Initialize(CityData* cityData);
    // "<survivors>/<most allowed>".
    void RefreshCitySurvivorsTotal();
    // "<active>/<beds>", and the notice while active survivors fill the beds.
    void RefreshBedsInfo();

    bool Initialized() const { return m_initialized; }
    platform::Text* SurvivorsQuantityText() const { return m_survivorsQuantityText.Get(); }
    platform::Text* AvailableBedsText() const { return m_availableBedsText.Get(); }
    platform::GameObject* LimitNotification() const { return m_limitNotification.Get(); }

    void Awake() override;
    // Paths below the bar, all optional: "m_survivorsQuantityText",
    // "m_availableBedsText", "m_limitNotification".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_survivorsQuantityText, "m_survivorsQuantityText");
        f(m_availableBedsText, "m_availableBedsText");
        f(m_limitNotification, "m_limitNotification");
    }

    WidgetPart<platform::Text> m_survivorsQuantityText;
    WidgetPart<platform::Text> m_availableBedsText;
    WidgetPart<platform::GameObject> m_limitNotification;
    CityData* m_cityData = nullptr;
    bool m_initialized = false;
    std::string m_stringBuilder;
};

}  // namespace game
